#include "commands/carte.h"

#include <cerrno>

#include "commands/refus.h"
#include "screen/screen.h"
#include "tool/ports.h"

namespace quilbex {
namespace {

constexpr const char* ATTENTE = " RESET 1200 BD : ATTENTE DE LA CARTE ";
constexpr const char* PAS_REVENUE = " LA CARTE NE REVIENT PAS ";
constexpr int LIGNE = 21, COLONNE = 20;

void efface_ligne() { sendung(NOIR, LIGNE, COLONNE, std::string(SCREEN_COLS - COLONNE, ' ').c_str()); }

// The reason of a port that cannot be opened, in the words of a refused save.
std::string inaccessible(int erreur) {
  if (erreur == ENOENT || erreur == ENOTDIR) return " PORT INACCESSIBLE : PORT ABSENT ";
  std::string raison = raison_du_refus(erreur, "");
  return " PORT INACCESSIBLE :" + raison;
}

}  // namespace

bool port_du_run(Cible& c) {
  if (!c.reset) return true;
  sendung(BLEU, LIGNE, COLONNE, ATTENTE);
  const Reset r = reset_1200(c.port);
  efface_ligne();
  if (r.port) {
    c.port = *r.port;
    return true;
  }
  sendung(ROUGE, LIGNE, COLONNE, r.erreur != 0 ? inaccessible(r.erreur).c_str() : PAS_REVENUE);
  // What was typed during the wait must not pass the message by.
  oublie_les_touches();
  touche_plein_ecran();
  efface_ligne();
  return false;
}

}  // namespace quilbex

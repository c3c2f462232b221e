// Creating a named project and loading one as the current project.
#include "commands/commands.h"
#include "form/form.h"
#include "screen/screen.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

constexpr const char* AIDE_NOUVEAU = " <F1> SAUVEGARDE  <F8>SORTIE ";
constexpr const char* NOM_INVALIDE = " NOM DE PROJET INVALIDE ";
constexpr const char* ECHEC_ECRITURE = " ECHEC : PROJET NON ENREGISTRE ";
constexpr const char* AIDE_CHARGE = " <F1>=VALID ";
constexpr const char* INEXISTANT = " PROJET INEXISTANT ";

void avertit(const char* message) {
  sendung(ROUGE, 12, 40, message);
  lire_touche();
}

void enregistre_projet() {
  const std::string nom = nom_projet(p.values);
  if (!nom_valide(nom)) return avertit(NOM_INVALIDE);
  if (ecrit_projet(ouvre_donnees(), nom, fait_record(p.values)) != 0) avertit(ECHEC_ECRITURE);
}

}  // namespace

void nouv_projet() {
  sendung(BLEU, 23, 26, AIDE_NOUVEAU);
  init(60, ' ');
  m1();
  masque();
  if (verif() == 0) enregistre_projet();
  endscreen();
}

void charge_proj() {
  const Donnees d = ouvre_donnees();
  init(20, ' ');
  m2();
  masque();
  sendung(CYAN, 20, 34, AIDE_CHARGE);
  if (verif() != 0) return;
  const std::string nom = nom_projet(p.values);
  const Copie copie = nom_valide(nom) ? cpfich(d, nom) : Copie::source_illisible;
  if (copie == Copie::faite)
    sendung_projet(d);
  else
    sendung(ROUGE, 5, 30, copie == Copie::echec_ecriture ? ECHEC_ECRITURE : INEXISTANT);
  lire_touche();
}

}  // namespace quilbex

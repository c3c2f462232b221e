// Writing the flash, reading the EEPROM and verifying it: one family that
// differs only by its prompt and its memory operation.
#include <string>

#include "commands/commands.h"
#include "commands/manquant.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "tool/tool.h"

namespace quilbex {
namespace {

struct CommandeMemoire {
  const char* invite;
  const char* operation;  // followed by the project's .HEX file
  char format;            // written out only after a name with a colon
};

// Auto-detection when avrdude reads the file; raw, its default for output,
// when it writes it (auto-detection would guess from the file it replaces).
constexpr CommandeMemoire ecriture_flash = {" <F1> ECRIRE  <AUTRE> ABANDON ", "flash:w:", 'a'};
constexpr CommandeMemoire lecture_eeprom = {" <F1> LIRE  <AUTRE> ABANDON ", "eeprom:r:", 'r'};
constexpr CommandeMemoire verification_eeprom = {" <F1> VERIF  <AUTRE> ABANDON ", "eeprom:v:", 'a'};

void commande_memoire(const CommandeMemoire& c) {
  const Reglages r = entete_complet(ouvre_donnees());
  if (!reglages_presents(r, true, 20, 20)) return;
  sendung(ROUGE, 20, 20, c.invite);
  if (!est_valide(touche_plein_ecran())) return;
  const std::string hex = texte_projet(r, Slot::hex_file);
  if (!hex_dans_le_repertoire(hex)) {
    sendung(ROUGE, 20, 20, HEX_HORS_REPERTOIRE);
    touche_plein_ecran();
    return;
  }
  const Vecteur v = vecteur(r, mot_memoire(c.operation, hex, c.format));
  sendung(ROUGE, 1, 1, ligne_affichee(v).c_str());
  sendung(ROUGE, 20, 20, "         HIT A KEY           ");
  touche_plein_ecran();
  passe_la_main(v, false);
}

}  // namespace

void ecrit_hex() { commande_memoire(ecriture_flash); }
void lit_hex() { commande_memoire(lecture_eeprom); }
void verif_hex() { commande_memoire(verification_eeprom); }

}  // namespace quilbex

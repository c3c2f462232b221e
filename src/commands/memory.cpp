// Writing the flash, reading the EEPROM and verifying it: one family that
// differs only by its prompt and its memory operation.
#include <string>

#include "commands/commands.h"
#include "commands/entete.h"
#include "commands/manquant.h"
#include "commands/passage.h"
#include "parts/parts.h"
#include "screen/screen.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

struct CommandeMemoire {
  const char* invite;
  const char* operation;  // followed by the project's .HEX file
  char format;            // written out only after a name with a colon
  bool remplace;          // avrdude writes the .HEX file: a copy is kept first
  bool eeprom;            // acts on the EEPROM, which some parts lack
};

// Auto-detection when avrdude reads the file; raw, its default for output,
// when it writes it (auto-detection would guess from the file it replaces).
constexpr CommandeMemoire ecriture_flash = {" <F1> ECRIRE  <AUTRE> ABANDON ", "flash:w:", 'a', false, false};
constexpr CommandeMemoire lecture_eeprom = {" <F1> LIRE  <AUTRE> ABANDON ", "eeprom:r:", 'r', true, true};
constexpr CommandeMemoire verification_eeprom = {" <F1> VERIF  <AUTRE> ABANDON ", "eeprom:v:", 'a', false, true};

constexpr const char* TAPEZ = "         HIT A KEY           ";
constexpr const char* COPIE_IMPOSSIBLE = " COPIE IMPOSSIBLE : RIEN N'EST LU ";
constexpr const char* SANS_EEPROM = " PAS D'EEPROM SUR CETTE PUCE ";
constexpr int LIGNE_COPIE = 21, COLONNE_COPIE = 20, LARGEUR_COPIE = 42;

// A message at the prompt's place, read before the command ends.
void refuse(int row, int col, const char* message) {
  sendung(ROUGE, row, col, message);
  touche_plein_ecran();
}

// A part avrdude knows to have no EEPROM; any other may have one.
bool sans_eeprom(const std::string& uc) {
  const Partie* p = partie_avrdude(uc);
  return p != nullptr && !p->eeprom;
}

void commande_memoire(const CommandeMemoire& c) {
  const Reglages r = lit_reglages(ouvre_donnees());
  dessine_entete_complet(r);
  if (!reglages_presents(r, true, 20, 20)) return;
  const std::string hex = texte_projet(r, Slot::hex_file);
  const bool dans_le_repertoire = hex_dans_le_repertoire(hex);
  const bool a_garder = c.remplace && dans_le_repertoire && fichier_ordinaire(hex);
  sendung(ROUGE, 20, 20, c.invite);
  if (a_garder) sendung(ROUGE, LIGNE_COPIE, COLONNE_COPIE, (" ATTENTION : " + hex + " SERA REMPLACE ").c_str());
  if (!est_valide(touche_plein_ecran())) return;
  if (c.eeprom && sans_eeprom(texte_projet(r, Slot::uc))) return refuse(20, 20, SANS_EEPROM);
  if (!dans_le_repertoire) return refuse(20, 20, HEX_HORS_REPERTOIRE);
  const Vecteur v = vecteur(r, mot_memoire(c.operation, hex, c.format));
  sendung(ROUGE, 1, 1, ligne_affichee(v).c_str());
  sendung(ROUGE, 20, 20, TAPEZ);
  // The last chance to refuse a run.
  if (touche_plein_ecran().action == Action::annule) return;
  if (c.remplace && fichier_ordinaire(hex) && copie_numerotee(hex) != 0) {
    sendung(NOIR, LIGNE_COPIE, COLONNE_COPIE, std::string(LARGEUR_COPIE, ' ').c_str());
    return refuse(LIGNE_COPIE, COLONNE_COPIE, COPIE_IMPOSSIBLE);
  }
  lance_outil(v, false);
}

}  // namespace

void ecrit_hex() { commande_memoire(ecriture_flash); }
void lit_hex() { commande_memoire(lecture_eeprom); }
void verif_hex() { commande_memoire(verification_eeprom); }

}  // namespace quilbex

// Writing the flash, reading the EEPROM and verifying it: one family that
// differs only by its prompt and its memory operation.
#include <string>
#include <string_view>

#include "commands/carte.h"
#include "commands/commands.h"
#include "commands/entete.h"
#include "commands/manquant.h"
#include "commands/passage.h"
#include "parts/parts.h"
#include "screen/screen.h"
#include "settings/fichier_sur.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

struct CommandeMemoire {
  const char* invite;
  std::string (*mot)(std::string_view hex);  // the operation on the project's .HEX file
  // avrdude reads the EEPROM and the program writes the .HEX file from
  // what it read, a copy of the file kept first.
  bool lit;
  bool eeprom;          // acts on the EEPROM, which some parts lack
  const char* journal;  // the operation's name in the journal
};

// avrdude reads the file with auto-detection; the EEPROM it reads comes
// back raw on its standard output, and never goes to a path of its own.
constexpr CommandeMemoire ecriture_flash = {" <F1> ECRIRE  <AUTRE> ABANDON ",
                                            [](std::string_view hex) { return mot_memoire("flash:w:", hex); }, false,
                                            false, "ECRIRE FLASH"};
constexpr CommandeMemoire lecture_eeprom = {
    " <F1> LIRE  <AUTRE> ABANDON ", [](std::string_view) { return mot_eeprom_lu(); }, true, true, "LIRE EEPROM"};
constexpr CommandeMemoire verification_eeprom = {" <F1> VERIF  <AUTRE> ABANDON ",
                                                 [](std::string_view hex) { return mot_memoire("eeprom:v:", hex); },
                                                 false, true, "VERIFIER EEPROM"};

constexpr const char* TAPEZ = "         HIT A KEY           ";
constexpr const char* COPIE_IMPOSSIBLE = " COPIE IMPOSSIBLE : RIEN N'EST LU ";
constexpr const char* SANS_EEPROM = " PAS D'EEPROM SUR CETTE PUCE ";
constexpr const char* HEX_REFUSE = " .HEX REFUSE : LIEN, EXECUTABLE OU FICHIER SPECIAL ";
constexpr const char* HEX_TROP_GRAND = " .HEX TROP GRAND (PLUS DE 16 MIO) ";
constexpr int LIGNE_COPIE = 21, COLONNE_COPIE = 20, LARGEUR_COPIE = 42;

// A part avrdude knows to have no EEPROM; any other may have one.
bool sans_eeprom(const std::string& uc) {
  const Partie* p = partie_avrdude(uc);
  return p != nullptr && !p->eeprom;
}

// What the name reaches when it runs, judged after F1 and again once the
// last key is taken: nullptr when the command may go on.
const char* refus_du_fichier(const CommandeMemoire& c, const Hex& h) {
  if (h.nature == Nature::refuse) return HEX_REFUSE;
  if (c.lit && h.nature == Nature::ordinaire && h.st.st_size > TAILLE_HEX_MAX) return HEX_TROP_GRAND;
  return nullptr;
}

// The file refused: the line about the file replaced goes with it.
void refuse_le_fichier(const char* message) {
  sendung(NOIR, LIGNE_COPIE, COLONNE_COPIE, std::string(LARGEUR_COPIE, ' ').c_str());
  refuse(20, 20, message);
}

void commande_memoire(const CommandeMemoire& c) {
  const Donnees d = ouvre_donnees();
  const Reglages r = lit_reglages(d);
  dessine_entete_complet(r);
  if (!reglages_presents(r, true, 20, 20) || !reglages_surs(r)) return;
  const std::string hex = texte_projet(r, Slot::hex_file);
  const bool dans_le_repertoire = hex_dans_le_repertoire(hex);
  sendung(ROUGE, 20, 20, c.invite);
  if (c.lit && dans_le_repertoire) {
    const Hex h = ouvre_hex(hex);
    if (h.nature == Nature::ordinaire && refus_du_fichier(c, h) == nullptr)
      sendung(ROUGE, LIGNE_COPIE, COLONNE_COPIE, (" ATTENTION : " + hex + " SERA REMPLACE ").c_str());
  }
  if (!est_valide(touche_plein_ecran())) return;
  if (c.eeprom && sans_eeprom(texte_projet(r, Slot::uc))) return refuse(20, 20, SANS_EEPROM);
  if (!dans_le_repertoire) return refuse(20, 20, HEX_HORS_REPERTOIRE);
  if (const char* refus = refus_du_fichier(c, ouvre_hex(hex))) return refuse_le_fichier(refus);
  const std::string mot = c.mot(hex);
  Cible cible_du_run = cible(r);
  sendung(ROUGE, 1, 1, ligne_affichee(vecteur(cible_du_run, mot)).c_str());
  sendung(ROUGE, 20, 20, TAPEZ);
  // The last chance to refuse a run.
  if (refuse_le_lancement(touche_plein_ecran())) return;
  // What may have been put at the name meanwhile.
  const Hex h = ouvre_hex(hex);
  if (const char* refus = refus_du_fichier(c, h)) return refuse_le_fichier(refus);
  if (c.lit && copie_numerotee(h) != 0) {
    sendung(NOIR, LIGNE_COPIE, COLONNE_COPIE, std::string(LARGEUR_COPIE, ' ').c_str());
    return refuse(LIGNE_COPIE, COLONNE_COPIE, COPIE_IMPOSSIBLE);
  }
  // Right before the run: a bootloader waits only a few seconds.
  if (!port_du_run(cible_du_run)) return;
  const Vecteur v = vecteur(cible_du_run, mot);
  if (!c.lit) return lance_outil(v, false, {d.racine, c.journal, hex});
  lit_eeprom(v, [&h](std::string_view octets) { return remplace_hex(h, octets) == 0; }, {d.racine, c.journal, hex});
}

}  // namespace

void ecrit_hex() { commande_memoire(ecriture_flash); }
void lit_hex() { commande_memoire(lecture_eeprom); }
void verif_hex() { commande_memoire(verification_eeprom); }

}  // namespace quilbex

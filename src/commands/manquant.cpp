/*
 * Decides whether a device command may go on with the settings it read, and shows the refusal when
 * it may not. Two tests each yield a message or nothing, one for settings missing or invalid, the
 * other for files someone else wrote, and a wrapper around each turns a message into a red line, a
 * wait for one key and false.
 */
#include "commands/manquant.h"

#include <string>

#include "screen/screen.h"

namespace quilbex {

const char* reglage_manquant(const Reglages& r, bool avec_hex) {
  // The first failure wins, so without a programmer the project is not looked at, and options are
  // judged only once the project's required fields are filled.
  if (id_programmateur(r).empty()) return PAS_DE_PROGRAMMATEUR;
  const bool incomplet = texte_projet(r, Slot::port).empty() || texte_projet(r, Slot::uc).empty() ||
                         (avec_hex && texte_projet(r, Slot::hex_file).empty());
  if (incomplet) return " PAS DE PROJET CHARGE : MENU CHARGE  PRJ ";
  // Anyone in the group may have written them: none reaches avrdude.
  if (!options_reglages(r)) return " OPTION DU PROJET INVALIDE ";
  return nullptr;
}

void refuse(int row, int col, const char* message) {
  sendung(ROUGE, row, col, message);
  touche_plein_ecran();
}

bool reglages_presents(const Reglages& r, bool avec_hex, int row, int col) {
  const char* manque = reglage_manquant(r, avec_hex);
  if (manque == nullptr) return true;
  refuse(row, col, manque);
  return false;
}

std::optional<std::string> refus_etranger(const Reglages& r) {
  const std::optional<Etranger> e = reglage_etranger(r);
  if (!e) return std::nullopt;
  const std::string uid = std::to_string(e->uid);
  // Whatever file is not the programmer's is reported as the project.
  return e->fichier == Fichier::programmateur ? " PROGRAMMATEUR ECRIT PAR UID " + uid + " : LE CHOISIR A NOUVEAU "
                                              : " PROJET ECRIT PAR UID " + uid + " : LE RECHARGER PAR CHARGE PRJ ";
}

bool reglages_surs(const Reglages& r) {
  const std::optional<std::string> ligne = refus_etranger(r);
  if (!ligne) return true;
  // Cut at the last column, whatever the length of the uid.
  sendung_n(ROUGE, 20, 20, ligne->c_str(), SCREEN_COLS - 20);
  touche_plein_ecran();
  return false;
}

}  // namespace quilbex

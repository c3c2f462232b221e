// F2 in the main menu: the last runs of the journal, newest first, and
// today's count of successes and failures.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "journal/journal.h"
#include "processus/message.h"
#include "screen/screen.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

constexpr const char* TITRE = " JOURNAL DES OPERATIONS ";
constexpr const char* AUCUNE = " AUCUNE OPERATION ENREGISTREE ";
constexpr const char* ILLISIBLE = " LIGNE ILLISIBLE ";
constexpr int PREMIERE_LIGNE = 4;
constexpr int LIGNES = 18;

enum Champ { DATE = 0, OPERATION = 2, PUCE = 5, FICHIER = 6, OCTET = 8, RESULTAT = 10 };

// Where each text of a run stands and how much of it: the operation stops
// short of the part's column, so that a blank always parts them.
struct Colonne {
  int col;
  std::size_t largeur;
};
constexpr Colonne HEURE = {2, 11}, OPERATION_ = {15, 18}, PUCE_ = {34, 11}, OCTET_ = {46, 15}, RESULTAT_ = {62, 17};

using Lignes = std::vector<std::string>;

std::string aujourdhui() {
  const std::time_t maintenant = std::time(nullptr);
  return date_iso(maintenant).substr(0, 10);
}

// Any member of the group may edit the file: none of its bytes moves the
// cursor or takes more than its cell.
void ecrit(int pair, int row, const Colonne& c, const std::string& texte) {
  sendung(pair, row, c.col, montrable(texte).substr(0, c.largeur).c_str());
}

void dessine_execution(int row, const std::string& ligne) {
  sendung(NOIR, row, 0, std::string(SCREEN_COLS, ' ').c_str());
  const auto champs = champs_journal(ligne);
  if (!champs) return sendung(NOIR, row, 2, ILLISIBLE);
  const std::string& date = (*champs)[DATE];
  ecrit(NOIR, row, HEURE, date.substr(5, 5) + " " + date.substr(11, 5));
  ecrit(NOIR, row, OPERATION_, (*champs)[OPERATION]);
  ecrit(NOIR, row, PUCE_, (*champs)[PUCE]);
  ecrit(NOIR, row, OCTET_, (*champs)[OCTET].empty() ? (*champs)[FICHIER] : (*champs)[OCTET]);
  const std::string& resultat = (*champs)[RESULTAT];
  ecrit(resultat == resultat_reussi() ? BLEU : ROUGE, row, RESULTAT_, resultat);
}

// Run `haut` from the newest on row 4, and the older ones under it.
void dessine_page(const Lignes& lignes, std::size_t haut) {
  for (int k = 0; k < LIGNES; ++k) {
    const std::size_t n = haut + static_cast<std::size_t>(k);
    if (n < lignes.size())
      dessine_execution(PREMIERE_LIGNE + k, lignes[lignes.size() - 1 - n]);
    else
      sendung(NOIR, PREMIERE_LIGNE + k, 0, std::string(SCREEN_COLS, ' ').c_str());
  }
}

void dessine_compteurs(const Lignes& lignes) {
  const std::string jour = aujourdhui();
  int reussis = 0, echecs = 0;
  for (const std::string& ligne : lignes) {
    const auto champs = champs_journal(ligne);
    if (!champs || (*champs)[DATE].compare(0, jour.size(), jour) != 0) continue;
    ++((*champs)[RESULTAT] == resultat_reussi() ? reussis : echecs);
  }
  const std::string texte =
      " REUSSIS : " + std::to_string(reussis) + "  ECHECS : " + std::to_string(echecs) + "  (AUJOURD'HUI) ";
  sendung(CYAN, 23, 2, texte.c_str());
}

}  // namespace

void journal() {
  const Lignes lignes = lignes_du_journal(ouvre_donnees().racine);
  clrscr();
  sendung(CYAN, 2, 24, TITRE);
  if (lignes.empty()) {
    sendung(NOIR, PREMIERE_LIGNE, 2, AUCUNE);
    position(ligne_de_repos(), SCREEN_COLS - 1);
    touche_plein_ecran();
    return;
  }
  dessine_compteurs(lignes);
  std::size_t haut = 0;
  const std::size_t dernier_haut = lignes.size() > LIGNES ? lignes.size() - LIGNES : 0;
  dessine_page(lignes, haut);
  for (;;) {
    position(ligne_de_repos(), SCREEN_COLS - 1);
    const Action a = touche_plein_ecran().action;
    if (a == Action::bas && haut < dernier_haut) {
      dessine_page(lignes, ++haut);
    } else if (a == Action::haut && haut > 0) {
      dessine_page(lignes, --haut);
    } else if (a != Action::bas && a != Action::haut) {
      return;
    }
  }
}

}  // namespace quilbex

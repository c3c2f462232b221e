// The context headers: the settings a command has read, shown from row 4,
// column 45, in pair 2.
#include "commands/entete.h"

#include <array>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace quilbex {
namespace {

struct LigneEntete {
  int row;
  const char* label;
  int value_col;
  Slot slot;
};

constexpr int COLONNE = 45;

constexpr std::array<LigneEntete, 3> lignes_completes = {{
    {5, " FICHIER .HEX : ", 61, Slot::hex_file},
    {6, " PORT : ", 53, Slot::port},
    {7, " uc : ", 51, Slot::uc},
}};

// " UC: " ends at column 49 and its value starts at 51: column 50 is left as it is.
constexpr std::array<LigneEntete, 2> lignes_courtes = {{
    {5, " PORT : ", 53, Slot::port},
    {6, " UC: ", 51, Slot::uc},
}};

template <std::size_t N>
void dessine(const Reglages& r, const std::array<LigneEntete, N>& lignes) {
  sendung(NOIR, 4, COLONNE, "PROGRAMMATEUR : ");
  sendung(NOIR, 4, 61, id_programmateur(r).c_str());
  for (const LigneEntete& l : lignes) {
    sendung(NOIR, l.row, COLONNE, l.label);
    sendung(NOIR, l.row, l.value_col, texte_projet(r, l.slot).c_str());
  }
}

// The options as avrdude is given them, then the reset: each group goes on
// the next row when it would pass the last column.
void dessine_options(const Reglages& r) {
  const std::optional<OptionsProjet> o = options_reglages(r);
  if (!o) return;
  std::vector<std::string> groupes;
  if (!o->bauds.empty()) groupes.push_back("-b " + o->bauds);
  if (!o->horloge.empty()) groupes.push_back("-B " + o->horloge);
  if (o->reset) groupes.emplace_back("RESET 1200 BD");
  if (groupes.empty()) return;
  constexpr int LIGNE = 8, VALEUR = 55;
  sendung(NOIR, LIGNE, COLONNE, " OPTIONS: ");
  int ligne = LIGNE, col = VALEUR;
  for (const std::string& g : groupes) {
    if (col > VALEUR && col + 1 + static_cast<int>(g.size()) > SCREEN_COLS) {
      ++ligne;
      col = VALEUR;
    }
    if (col > VALEUR) ++col;
    sendung(NOIR, ligne, col, g.c_str());
    col += static_cast<int>(g.size());
  }
}

}  // namespace

void dessine_entete_complet(const Reglages& r) {
  dessine(r, lignes_completes);
  dessine_options(r);
}
void dessine_entete_court(const Reglages& r) { dessine(r, lignes_courtes); }

}  // namespace quilbex

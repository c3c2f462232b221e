// The context headers: the settings a command has read, shown from row 4,
// column 45, in pair 2.
#include "commands/entete.h"

#include <array>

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

}  // namespace

void dessine_entete_complet(const Reglages& r) { dessine(r, lignes_completes); }
void dessine_entete_court(const Reglages& r) { dessine(r, lignes_courtes); }

}  // namespace quilbex

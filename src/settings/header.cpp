// The context headers: stored settings shown from row 4, column 45, in pair 2.
#include <array>

#include "screen/screen.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

// `value_col` is kept beside the label rather than computed, and must follow it by hand when the
// label changes: 16 characters from column 45 put the .HEX value at 61.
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

void dessine_programmateur(const Reglages& r) {
  sendung(NOIR, 4, COLONNE, "PROGRAMMATEUR : ");
  sendung(NOIR, 4, 61, id_programmateur(r).c_str());
}

// N is deduced from the table, so the three-line and two-line headers share this loop. A missing
// project still gets its labels, with empty values.
template <std::size_t N>
void dessine_projet(const Reglages& r, const std::array<LigneEntete, N>& lignes) {
  for (const LigneEntete& l : lignes) {
    sendung(NOIR, l.row, COLONNE, l.label);
    sendung(NOIR, l.row, l.value_col, texte_projet(r, l.slot).c_str());
  }
}

// Each file is read just before its lines are drawn. The author fields of the result keep their
// defaults here; lit_reglages is what fills them.
template <std::size_t N>
Reglages entete(const Donnees& d, const std::array<LigneEntete, N>& lignes) {
  Reglages r;
  r.programmateur = lit_programmateur(d);
  dessine_programmateur(r);
  r.projet = lit_projet(d);
  dessine_projet(r, lignes);
  return r;
}

}  // namespace

Reglages entete_complet(const Donnees& d) { return entete(d, lignes_completes); }
Reglages entete_court(const Donnees& d) { return entete(d, lignes_courtes); }
void sendung_projet(const Donnees& d) { entete_complet(d); }

// Draws from the settings in hand and reads no file, so a change on disk since then doesn't show.
void redessine_entete_court(const Reglages& r) {
  dessine_programmateur(r);
  dessine_projet(r, lignes_courtes);
}

}  // namespace quilbex

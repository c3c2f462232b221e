// A list to choose one row from, drawn over the whole screen, which comes
// back as it was once the choice is made or given up.
#pragma once

#include <string>
#include <vector>

namespace quilbex {

// A row: its three texts at columns 4, 20 and 31.
struct LigneListe {
  std::string valeur;  // what Enter chooses
  std::string au_20;
  std::string au_31;
};

// The rows that fit, from row 4 to row 19.
inline constexpr int LIGNES_LISTE = 16;

// The index of the row chosen by Enter, or -1 for F8 or Escape. `note`,
// when given, is said at (20, 25); a row whose value is longer than
// `longueur` is refused by Enter, with `trop_long` there when given.
int choisit(const std::string& titre, const std::vector<LigneListe>& lignes, const char* note, std::size_t longueur,
            const char* trop_long);

}  // namespace quilbex

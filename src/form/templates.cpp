// The six forms of the system and the byte behind a fuse form.
#include <array>
#include <cstring>

#include "form/form.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

struct Champ {
  int row;
  int label_col;
  int width;
};

template <std::size_t N>
void charge_modele(const char* texte, const std::array<Champ, N>& champs, int value_pair, int label_pair) {
  std::strcpy(p.mask, texte);
  for (std::size_t k = 0; k < N; ++k) {
    p.row[k] = champs[k].row;
    p.label_col[k] = champs[k].label_col;
    p.width[k] = champs[k].width;
  }
  p.value_pair = value_pair;
  p.label_pair = label_pair;
}

// The bit names beside the fields are the part's, drawn by the fuse
// command: the three forms are one.
void modele_fusible() {
  std::array<Champ, 8> champs{};
  for (int k = 0; k < 8; ++k) champs[k] = {4 + k, 32, 1};
  charge_modele(" 1 1 1 1 1 1 1 1", champs, ROUGE, CYAN);
}

}  // namespace

// The options' fields may stay blank: their rules are the command's. The
// last label holds digits that the template language reads as types, so
// its place is held by blanks and the command draws it (LABEL_1200_BD).
void m1() {
  constexpr std::array<Champ, 7> champs = {
      {{4, 40, 14}, {6, 40, 14}, {8, 40, 14}, {10, 40, 14}, {14, 40, 7}, {16, 40, 8}, {18, 40, 1}}};
  charge_modele(" PROJET : 3 .HEX   : 3 PORT   : 3 UC     : 3 BAUDS  : 0 ISP -B : 0          0", champs, CYAN, BLEU);
}

void m2() {
  constexpr std::array<Champ, 1> champs = {{{6, 20, 14}}};
  charge_modele(" PROJET : 3", champs, CYAN, BLEU);
}

// Any programmer id of the installed avrdude, over the programmer menu's
// hint row.
void m6() {
  constexpr std::array<Champ, 1> champs = {{{21, 20, 13}}};
  charge_modele(" ID AVRDUDE : 3", champs, CYAN, BLEU);
}

void m3() { modele_fusible(); }
void m4() { modele_fusible(); }
void m5() { modele_fusible(); }

std::int32_t bintoint(const char* bits) {
  std::int32_t octet = 0;
  for (int k = 0; k < 8; ++k)
    if (bits[k] == '1') octet |= 1 << (7 - k);
  return octet;
}

}  // namespace quilbex

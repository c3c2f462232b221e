// The template language: labels followed by one type digit each; the
// character after a type digit always opens the next label.
#include <cstring>

#include "form/form.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

bool est_type(char c) { return c >= '0' && c <= '3'; }

}  // namespace

void calculmq() {
  const int longueur = static_cast<int>(std::strlen(p.mask));
  p.field_count = 0;
  p.label_start[0] = 0;
  int compteur = 0;
  // The tables hold CHAMPS_MAX fields: a longer template ends there, and
  // the label start after the last field has no place to go.
  for (int i = 0; i < longueur && p.field_count < CHAMPS_MAX;) {
    if (!est_type(p.mask[i])) {
      ++compteur;
      ++i;
      continue;
    }
    p.field_type[p.field_count] = p.mask[i] - '0';
    p.label_len[p.field_count] = compteur;
    ++p.field_count;
    if (p.field_count < CHAMPS_MAX) p.label_start[p.field_count] = i + 1;
    compteur = 1;
    i += 2;
  }
  int somme = 0;
  for (int k = 0; k < p.field_count; ++k) {
    p.value_col[k] = p.label_col[k] + p.label_len[k];
    p.value_start[k] = somme;
    somme += p.width[k];
    p.value_end[k] = somme;
  }
}

void masque() {
  calculmq();
  for (int k = 0; k < p.field_count; ++k)
    sendung_n(p.value_pair, p.row[k], p.value_col[k], p.values + p.value_start[k], p.width[k]);
  for (int k = 0; k < p.field_count; ++k)
    sendung_n(p.label_pair, p.row[k], p.label_col[k], p.mask + p.label_start[k], p.label_len[k]);
}

}  // namespace quilbex

// Form engine: the one global form record, the template language, the field
// editor with validation, and the five form templates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/touche.h"

namespace quilbex {

inline constexpr int TAILLE_TAMPON = 250;
inline constexpr int CHAMPS_MAX = 30;

// Sizes, order and indices are behaviour: menus, templates and commands all
// address this record directly.
struct FormRecord {
  char values[TAILLE_TAMPON];
  char mask[TAILLE_TAMPON];
  std::int32_t field_count;
  std::int32_t label_start[CHAMPS_MAX];
  std::int32_t label_len[CHAMPS_MAX];
  std::int32_t width[CHAMPS_MAX];
  std::int32_t label_col[CHAMPS_MAX];
  std::int32_t row[CHAMPS_MAX];
  std::int32_t value_col[CHAMPS_MAX];
  std::int32_t value_start[CHAMPS_MAX];
  std::int32_t value_end[CHAMPS_MAX];
  std::int32_t field_type[CHAMPS_MAX];
  std::int32_t value_pair;
  std::int32_t label_pair;
};

static_assert(sizeof(FormRecord) == 2 * TAILLE_TAMPON + 4 + 9 * CHAMPS_MAX * 4 + 4 + 4, "the record's fixed layout");
static_assert(offsetof(FormRecord, mask) == TAILLE_TAMPON && offsetof(FormRecord, field_count) == 2 * TAILLE_TAMPON &&
                  offsetof(FormRecord, label_pair) == sizeof(FormRecord) - 4,
              "the record's fields in their order");

extern FormRecord p;

void init(std::int32_t count, char fill);

// Writes items of exactly `Largeur` characters back to back into p.mask,
// followed by a NUL.
template <int Largeur, std::size_t N>
void charge_menu(const std::array<const char*, N>& items) {
  static_assert(N * Largeur < TAILLE_TAMPON, "the table and its NUL fit in mask");
  int i = 0;
  for (const char* item : items)
    for (int c = 0; c < Largeur; ++c) p.mask[i++] = item[c];
  p.mask[i] = '\0';
}

void calculmq();
void masque();

// Results of the editor and of validation.
inline constexpr int VALIDE = 67;
inline constexpr int ABANDON = -1;
// In a form that gives them a meaning (a fuse form), F2 and F3 end editing
// with results of their own; elsewhere they are keys without meaning.
inline constexpr int LIRE_PUCE = 2;
inline constexpr int VALEUR_USINE = 3;
struct TouchesEnPlus {
  bool lire_puce = false;
  bool valeur_usine = false;
};

// Editor state during one call of lirecla.
struct Editeur {
  int n;    // current field
  int col;  // cursor column
  int pos;  // index in p.values under the cursor
};

// What one key asks the screen to show, in this order: the whole current
// field redrawn, the cursor placed, one character drawn at the cursor.
struct Effet {
  bool redessine = false;
  int ligne = -1;  // cursor placed at (ligne, colonne) when ligne >= 0
  int colonne = 0;
  int caractere = -1;  // drawn at the cursor in value_pair when >= 0
  int resultat = 0;    // VALIDE or ABANDON ends editing
};

// Applies one key to the editor state and the record's values; draws nothing.
Effet pas_editeur(FormRecord& f, Editeur& e, Touche t, TouchesEnPlus en_plus = {});

std::int32_t lirecla(std::int32_t field, std::int32_t col, std::int32_t pos, std::int32_t row, std::int32_t start_col,
                     TouchesEnPlus en_plus = {});
// A rule of the caller's own for a field, beside its type: true when the
// field's value is refused.
using RegleChamp = bool (*)(int champ);
// 0 once validated, ABANDON for F8, or the result of a key `en_plus` lets
// end editing, at once and with no field tested. Editing starts on the
// first character of field `premier`.
std::int32_t verif(TouchesEnPlus en_plus = {}, int premier = 0, RegleChamp refuse = nullptr);

// Index of the lowest-numbered field failing its type or `refuse`, or -1.
int premier_champ_invalide(RegleChamp refuse = nullptr);

void m1();
// Drawn over the blanks of m1's last label, in its label pair.
inline constexpr const char* LABEL_1200_BD = " 1200 BD: ";
void m2();
void m3();
void m4();
void m5();
void m6();
std::int32_t bintoint(const char* bits);

}  // namespace quilbex

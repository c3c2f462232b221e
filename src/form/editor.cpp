// The field editor: one pure step per key, and the thin loop that reads keys
// and shows what each step asks for.
#include <curses.h>

#include <array>
#include <cstring>

#include "form/form.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

void va_au_champ(Editeur& e, int m, Effet& fx) {
  e.n = m;
  e.pos = p.value_start[m];
  e.col = p.value_col[m];
  fx.ligne = p.row[m];
  fx.colonne = e.col;
}

void replace_curseur(const Editeur& e, Effet& fx) {
  fx.ligne = p.row[e.n];
  fx.colonne = e.col;
}

bool avant_dernier_caractere(const Editeur& e) { return e.pos < p.value_end[e.n] - 1; }

void insere_blanc(Editeur& e, Effet& fx) {
  const int dernier = p.value_end[e.n] - 1;
  if (!avant_dernier_caractere(e) || p.values[dernier] != ' ') return;
  std::memmove(p.values + e.pos + 1, p.values + e.pos, static_cast<std::size_t>(dernier - e.pos));
  p.values[e.pos] = ' ';
  fx.redessine = true;
  replace_curseur(e, fx);
}

void efface(Editeur& e, Effet& fx) {
  const int dernier = p.value_end[e.n] - 1;
  if (!avant_dernier_caractere(e)) return;
  std::memmove(p.values + e.pos, p.values + e.pos + 1, static_cast<std::size_t>(dernier - e.pos));
  p.values[dernier] = ' ';
  fx.redessine = true;
  replace_curseur(e, fx);
}

void tape(Editeur& e, int key, Effet& fx) {
  const bool dernier_champ = e.n == p.field_count - 1;
  if (e.pos == p.value_end[e.n] && !dernier_champ) va_au_champ(e, e.n + 1, fx);
  if (e.pos == p.value_end[e.n]) return;
  fx.caractere = key;
  p.values[e.pos] = static_cast<char>(key);
  ++e.pos;
  ++e.col;
}

}  // namespace

Effet pas_editeur(Editeur& e, int key) {
  Effet fx;
  const bool dernier_champ = e.n == p.field_count - 1;
  if (key == KEY_DOWN && dernier_champ) key = KEY_F(1);

  if (key == KEY_UP) {
    if (e.n > 0) va_au_champ(e, e.n - 1, fx);
  } else if (key == KEY_LEFT) {
    if (e.pos != p.value_start[e.n]) {
      --e.pos;
      --e.col;
      replace_curseur(e, fx);
    }
  } else if (key == KEY_RIGHT) {
    if (e.pos != p.value_end[e.n]) {
      ++e.pos;
      ++e.col;
      replace_curseur(e, fx);
    }
  } else if (key == KEY_DOWN) {
    va_au_champ(e, e.n + 1, fx);
  } else if (key == KEY_IC) {
    insere_blanc(e, fx);
  } else if (key == KEY_DC) {
    efface(e, fx);
  } else if (key >= 32 && key <= 126) {
    tape(e, key, fx);
  } else if (key == KEY_F(1)) {
    fx.resultat = VALIDE;
  } else if (key == KEY_F(8)) {
    fx.resultat = ABANDON;
  }
  return fx;
}

namespace {

void redessine_champ(int n) {
  std::array<char, 80> copie{};
  const int largeur = p.value_end[n] - p.value_start[n];
  std::memcpy(copie.data(), p.values + p.value_start[n], static_cast<std::size_t>(largeur));
  copie[largeur] = '\0';
  sendung(p.value_pair, p.row[n], p.value_col[n], copie.data());
}

}  // namespace

std::int32_t lirecla(std::int32_t field, std::int32_t col, std::int32_t pos, std::int32_t row,
                     std::int32_t start_col) {
  position(row, start_col);
  Editeur e{field, col, pos};
  for (;;) {
    const Effet fx = pas_editeur(e, lire_touche());
    if (fx.redessine) redessine_champ(e.n);
    if (fx.ligne >= 0) position(fx.ligne, fx.colonne);
    if (fx.caractere >= 0) affiche(p.value_pair, fx.caractere);
    if (fx.resultat != 0) return fx.resultat;
  }
}

int premier_champ_invalide() {
  int courant = -1;
  for (int k = p.field_count - 1; k >= 0; --k) {
    const unsigned char premier = static_cast<unsigned char>(p.values[p.value_start[k]]);
    const bool echoue = (p.field_type[k] == 1 && premier != '0' && premier != '1') ||
                        (p.field_type[k] == 3 && premier <= 32);
    if (echoue) courant = k;
  }
  return courant;
}

std::int32_t verif() {
  int courant = 0;
  for (;;) {
    const int r = lirecla(courant, p.value_col[courant], p.value_start[courant], p.row[courant],
                          p.value_col[courant]);
    if (r == ABANDON) return ABANDON;
    courant = premier_champ_invalide();
    if (courant < 0) return 0;
  }
}

}  // namespace quilbex

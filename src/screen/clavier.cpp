// The key vocabulary: what each key the program knows asks for.
#include <curses.h>

#include <array>
#include <cstdio>

#include "screen/interne.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

struct Liaison {
  int code;
  Action action;
};

// Every key the program knows, and what it asks for: one row a binding.
constexpr std::array<Liaison, 9> liaisons = {{
    {KEY_UP, Action::haut},
    {KEY_DOWN, Action::bas},
    {KEY_LEFT, Action::gauche},
    {KEY_RIGHT, Action::droite},
    {KEY_IC, Action::insere},
    {KEY_DC, Action::efface},
    {KEY_F(1), Action::valide},
    {KEY_F(8), Action::annule},
    {'\n', Action::entree},
}};

Touche traduit(int code) {
  for (const Liaison& l : liaisons)
    if (l.code == code) return {l.action};
  if (code >= 32 && code <= 126) return {Action::caractere, static_cast<char>(code)};
  return {};
}

}  // namespace

Touche lire_touche() { return traduit(code_plein_ecran()); }

void enseigne_touches() {
  // PuTTY and rxvt send F1 to F4 as ESC [ 11 ~ to ESC [ 14 ~ whatever
  // TERM says; taught only where terminfo gives those bytes no meaning.
  for (int n = 1; n <= 4; ++n) {
    char sequence[8];
    std::snprintf(sequence, sizeof sequence, "\033[1%d~", n);
    if (key_defined(sequence) == 0) define_key(sequence, KEY_F(n));
  }
}

}  // namespace quilbex

// The key vocabulary: what each key the program knows asks for.
#include <curses.h>

#include <array>
#include <cstdlib>

#include "screen/interne.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

struct Liaison {
  int code;
  Action action;
};

// Every key the program knows, and what it asks for: one row a binding.
constexpr std::array<Liaison, 17> liaisons = {{
    {KEY_UP, Action::haut},
    {KEY_DOWN, Action::bas},
    {KEY_LEFT, Action::gauche},
    {KEY_RIGHT, Action::droite},
    {KEY_HOME, Action::debut},
    {KEY_END, Action::fin},
    {KEY_IC, Action::insere},
    {KEY_DC, Action::efface},
    {KEY_BACKSPACE, Action::recule},
    {127, Action::recule},  // where terminfo does not map Backspace
    {8, Action::recule},
    {KEY_F(1), Action::valide},
    {KEY_F(8), Action::annule},
    {KEY_F(2), Action::autre_choix},
    {KEY_F(3), Action::valeur_usine},
    {'\n', Action::entree},
    {'\t', Action::tabulation},
}};

// The next byte that curses already holds, or ERR: never a wait, since
// curses reads without waiting in full-screen mode.
int octet_en_attente() { return wgetch(stdscr); }

// The same for the rest of a key; a resize there is left for the wait that
// comes next.
int suite_tenue() {
  const int k = octet_en_attente();
  if (k == KEY_RESIZE) ungetch(KEY_RESIZE);
  return k == ERR || k == KEY_RESIZE ? -1 : k;
}

// A 27 that curses could not read as a key: alone, the Escape key; followed
// by more, a key that terminfo does not know, dropped whole so that none of
// it is typed into a field.
Action echappement() { return reste_de_sequence(suite_tenue) == Echappement::seule ? Action::annule : Action::autre; }

// Whether the bytes of a key that curses read whole began with Escape: a
// key code with no binding of another form is taken as one that did.
bool commence_par_echappement(int code) {
  if (code < KEY_MIN) return false;
  bool autre_forme = false;
  for (int n = 0;; ++n) {
    char* liaison = keybound(code, n);
    if (liaison == nullptr) break;
    const bool par_echappement = liaison[0] == ECHAPPEMENT;
    std::free(liaison);
    if (par_echappement) return true;
    autre_forme = true;
  }
  return !autre_forme;
}

Touche traduit(int code) {
  if (code == ECHAPPEMENT) return {echappement(), 0, true};
  Touche t;
  for (const Liaison& l : liaisons)
    if (l.code == code) t.action = l.action;
  if (code >= 32 && code <= 126) t = {Action::caractere, static_cast<char>(code)};
  t.echappement = commence_par_echappement(code);
  return t;
}

struct FormeAutre {
  const char* sequence;
  int code;
};

// What PuTTY and rxvt send whatever TERM says: F1 to F4, Home and End.
constexpr std::array<FormeAutre, 8> formes_putty = {{
    {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)},
    {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)},
    {"\033[1~", KEY_HOME},
    {"\033[4~", KEY_END},
    {"\033[7~", KEY_HOME},
    {"\033[8~", KEY_END},
}};

}  // namespace

Touche touche_plein_ecran() { return traduit(code_plein_ecran()); }

std::optional<Touche> touche_tapee() {
  const int code = suite_tenue();
  if (code < 0) return std::nullopt;
  return traduit(code);
}

void enseigne_touches() {
  // Taught only where terminfo gives those bytes no meaning.
  for (const FormeAutre& f : formes_putty)
    if (key_defined(f.sequence) == 0) define_key(f.sequence, f.code);
}

}  // namespace quilbex

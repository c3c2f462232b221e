// Terminal screen: the one owner of the terminal. Full-screen mode, the four
// colour pairs, the drawing primitives, the key vocabulary and both key
// waits, and the selection menu.
#pragma once

#include <functional>
#include <optional>

#include "screen/touche.h"

namespace quilbex {

// Colour pairs, named by number only everywhere else.
inline constexpr int BLEU = 1;   // white on blue
inline constexpr int NOIR = 2;   // white on black
inline constexpr int ROUGE = 3;  // white on red
inline constexpr int CYAN = 4;   // black on cyan

// The screens are laid out on 25 rows by 80 columns, and every text lies in
// rows 0 to 23: 24 rows are enough.
inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;
inline constexpr int ROWS_MIN = 24;

// Where a selection menu parks the cursor: the bottom-right cell of the
// 25 rows, or of 24 where there are no more.
int ligne_de_repos();

void newscreen();
void endscreen();
void clrscr();
// The screen as it stands kept while `dessus` draws on the cleared screen
// (a list to choose from), then put back as it was, cursor included.
void par_dessus(const std::function<void()>& dessus);
void makepal();
void sendung(int pair, int row, int col, const char* text);
// At most n characters of text, fewer when it ends before.
void sendung_n(int pair, int row, int col, const char* text, int n);
void affiche(int pair, int ch);
void position(int row, int col);

// The only way the program reads a key in full-screen mode. A resize is
// absorbed: the screen comes back as it was, after the notice of a
// terminal too small if it was made so. An interrupted read is retried,
// and a terminal that can give no more keys ends the program.
Touche touche_plein_ecran();
inline bool est_valide(Touche t) { return t.action == Action::valide; }
// At the last chance before a run, every key that begins with Escape
// refuses, whole or cut short, known or not (its other bytes dropped with
// it), and F8 in any form: only a plain key runs.
inline bool refuse_le_lancement(Touche t) { return t.echappement || t.action == Action::annule; }
// A key already typed, or nothing: never a wait. A resize is left for the
// next key wait to absorb.
std::optional<Touche> touche_tapee();

// Whether the pairs are drawn in colour: the terminal has colours and
// NO_COLOR does not ask for none.
bool en_couleurs();

// Drops what was typed and not yet read, as during a wait for another
// program.
void oublie_les_touches();

// Ends the program at once when no more keys can come: the terminal is given
// back and the status is 0, as after the last menu entry.
[[noreturn]] void fin_terminal();

// Vertical selection menu over `items`: item_count items of item_width
// characters back to back, read again at every draw. The item chosen, -1
// for F8 or Escape, and AUTRE_CHOIX for F2 where `avec_f2` lets it.
inline constexpr int AUTRE_CHOIX = -2;
int fenetre(const char* items, int item_count, int item_width, int menu_col, int menu_row, bool avec_f2 = false);

}  // namespace quilbex

// Terminal screen: full-screen mode, the four colour pairs, the drawing
// primitives, the one key reader and the selection menu.
#pragma once

namespace quilbex {

// Colour pairs, named by number only everywhere else.
inline constexpr int BLEU = 1;   // white on blue
inline constexpr int NOIR = 2;   // white on black
inline constexpr int ROUGE = 3;  // white on red
inline constexpr int CYAN = 4;   // black on cyan

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;

void newscreen();
void endscreen();
void clrscr();
void makepal();
void sendung(int pair, int row, int col, const char* text);
void affiche(int pair, int ch);
void position(int row, int col);

// The only way the program reads a key in full-screen mode. A resize is
// absorbed (the screen is repainted), an interrupted read is retried, and a
// terminal that can give no more keys ends the program.
int lire_touche();

// Ends the program at once when no more keys can come: the terminal is given
// back and the status is 0, as after the last menu entry.
[[noreturn]] void fin_terminal();

// Vertical selection menu over the item table in p.mask.
int fenetre(int item_count, int item_width, int menu_col, int menu_row);

}  // namespace quilbex

// Terminal screen: the one owner of the terminal. Full-screen mode, the four
// colour pairs, the drawing primitives, the key vocabulary and both key
// waits, and the selection menu.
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
// At most n characters of text, fewer when it ends before.
void sendung_n(int pair, int row, int col, const char* text, int n);
void affiche(int pair, int ch);
void position(int row, int col);

// The few things a key can ask of the program.
enum class Action { haut, bas, gauche, droite, insere, efface, valide, annule, entree, caractere, autre };

struct Touche {
  Action action = Action::autre;
  char caractere = 0;  // for Action::caractere: 32 to 126
};

// The only way the program reads a key in full-screen mode. A resize is
// absorbed: the screen comes back as it was, after the notice of a
// terminal too small if it was made so. An interrupted read is retried,
// and a terminal that can give no more keys ends the program.
Touche lire_touche();
inline bool est_valide(Touche t) { return t.action == Action::valide; }

// Whether the pairs are drawn in colour: the terminal has colours and
// NO_COLOR does not ask for none.
bool en_couleurs();

// Ends the program at once when no more keys can come: the terminal is given
// back and the status is 0, as after the last menu entry.
[[noreturn]] void fin_terminal();

// Vertical selection menu over the item table in p.mask.
int fenetre(int item_count, int item_width, int menu_col, int menu_row);

}  // namespace quilbex

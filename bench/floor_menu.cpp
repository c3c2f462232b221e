// The floor of the benchmark: the same main menu drawn once, with one
// refresh, by the plainest ncurses program; then a key ends it.
#include <curses.h>

int main() {
  static const char* const items[] = {"NOUV PROJET   ", "CHARGE  PRJ   ", "ECRIRE .HEX   ", "LIRE   .HEX   ",
                                      "VERIF  .HEX   ", "LOW BYTE      ", "HIGHT BYTE    ", "EXT. BYTE     ",
                                      "PROGRAMMATEUR ", "LIRE FUSIBLES ", "QUITTER       "};
  initscr();
  start_color();
  init_pair(2, COLOR_WHITE, COLOR_BLACK);
  init_pair(3, COLOR_WHITE, COLOR_RED);
  init_pair(4, COLOR_BLACK, COLOR_CYAN);
  noecho();
  cbreak();
  keypad(stdscr, TRUE);
  bkgdset(' ' | COLOR_PAIR(2));
  erase();
  attrset(COLOR_PAIR(4));
  mvaddstr(4, 4, "                ");
  for (int j = 0; j < 11; ++j) {
    attrset(COLOR_PAIR(4));
    mvaddstr(5 + j, 4, " ");
    attrset(COLOR_PAIR(j == 0 ? 3 : 4));
    addstr(items[j]);
    attrset(COLOR_PAIR(4));
    addstr(" ");
  }
  mvaddstr(16, 4, "                ");
  move(24, 79);
  refresh();
  getch();
  endwin();
  return 0;
}

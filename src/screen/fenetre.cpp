// The vertical selection menu shared by the main menu and the programmer menu.
#include "screen/screen.h"

namespace quilbex {
namespace {

// Items are read from the caller's table on every draw, never kept.
void dessine_item(const char* items, int pair, int numero, int item_width, int menu_col, int menu_row) {
  // Items carry no separator, so `numero`, counted from 1, gives the offset: with a width of 20,
  // item 3 starts at byte 40 and lands on row menu_row + 3, just below the top border.
  sendung_n(pair, menu_row + numero, menu_col + 1, items + (numero - 1) * item_width, item_width);
}

// The two extra cells are the side borders: items 20 wide make a frame 22 wide.
void dessine_bord(int row, int item_width, int menu_col) {
  for (int c = 0; c < item_width + 2; ++c) sendung(CYAN, row, menu_col + c, " ");
}

}  // namespace

int fenetre(const char* items, int item_count, int item_width, int menu_col, int menu_row, bool avec_f2) {
  dessine_bord(menu_row, item_width, menu_col);
  for (int j = 0; j < item_count; ++j) {
    sendung(CYAN, menu_row + j + 1, menu_col, " ");
    dessine_item(items, j == 0 ? ROUGE : CYAN, j + 1, item_width, menu_col, menu_row);
    sendung(CYAN, menu_row + j + 1, menu_col + 1 + item_width, " ");
  }
  dessine_bord(menu_row + item_count + 1, item_width, menu_col);

  int selection = 1;
  for (;;) {
    // Each draw leaves the cursor after its text, so it is parked again before every wait.
    position(ligne_de_repos(), SCREEN_COLS - 1);
    const Action a = touche_plein_ecran().action;
    // No wrap-around: at either end the key matches no branch and the loop waits again.
    if (a == Action::bas && selection < item_count) {
      // The old row must lose its highlight before `selection` moves; only these two rows are
      // redrawn.
      dessine_item(items, CYAN, selection, item_width, menu_col, menu_row);
      ++selection;
      dessine_item(items, ROUGE, selection, item_width, menu_col, menu_row);
    } else if (a == Action::haut && selection > 1) {
      dessine_item(items, CYAN, selection, item_width, menu_col, menu_row);
      --selection;
      dessine_item(items, ROUGE, selection, item_width, menu_col, menu_row);
    } else if (a == Action::entree) {
      // Counted from 1, so it never collides with the negative results.
      return selection;
    } else if (a == Action::annule) {
      return -1;
    } else if (a == Action::autre_choix && avec_f2) {
      return AUTRE_CHOIX;
    }
  }
}

}  // namespace quilbex

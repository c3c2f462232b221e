// What the screen tests share about quilbex itself: its main screen, its
// records, and the way to reach a menu entry.
#pragma once

#include <string>

#include "harness/terminal.h"

namespace harness {

inline const char* const kMainItems[] = {
    "NOUV PROJET   ", "CHARGE  PRJ   ", "ECRIRE .HEX   ", "LIRE   .HEX   ",
    "VERIF  .HEX   ", "LOW BYTE      ", "HIGHT BYTE    ", "EXT. BYTE     ",
    "PROGRAMMATEUR ", "LIRE FUSIBLES ", "QUITTER       "};

// A selection menu's frame and items as drawn, item `selected` highlighted.
inline void put_menu(Grid& g, const char* const* items, int count, int width, int col, int row,
                     int selected) {
  g.put(row, col, std::string(width + 2, ' '), '4');
  for (int j = 0; j < count; ++j) {
    g.put(row + j + 1, col, " ", '4');
    g.put(row + j + 1, col + 1, items[j], j + 1 == selected ? '3' : '4');
    g.put(row + j + 1, col + 1 + width, " ", '4');
  }
  g.put(row + count + 1, col, std::string(width + 2, ' '), '4');
}

inline Grid main_screen(int selected = 1) {
  Grid g = Grid::blank('2');
  put_menu(g, kMainItems, 11, 14, 4, 4, selected);
  return g;
}

// A 45-byte project record with the three slot texts.
inline std::string record(const std::string& hex, const std::string& port, const std::string& uc) {
  std::string r(45, '\0');
  r.replace(0, hex.size(), hex);
  r.replace(15, port.size(), port);
  r.replace(30, uc.size(), uc);
  return r;
}

// From the start screen, highlight entry n and choose it.
inline void choose(Terminal& t, int n) {
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  t.key("kcud1", n - 1);
  EXPECT_TRUE(t.screen_is(main_screen(n)));
  t.key("enter");
}

}  // namespace harness

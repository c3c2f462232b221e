// The palette and the drawing primitives: every text on screen goes through
// here, named by its colour pair.
#include <curses.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "screen/interne.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

bool couleurs = true;

struct Couleur {
  short avant;
  short fond;
  attr_t monochrome;  // what stands for the pair where colours cannot
};

// Pairs 1 to 4. Without colours each pair becomes a video attribute, chosen
// so that what colour alone told apart (highlight, prompts, typed values)
// stays visible.
constexpr std::array<Couleur, 4> palette = {{
    {COLOR_WHITE, COLOR_BLUE, A_BOLD},       // 1: confirmations, key hints, project-form labels
    {COLOR_WHITE, COLOR_BLACK, A_NORMAL},    // 2: cleared screen, context header
    {COLOR_WHITE, COLOR_RED, A_REVERSE},     // 3: highlight, prompts, messages, fuse values
    {COLOR_BLACK, COLOR_CYAN, A_UNDERLINE},  // 4: menu frame, titles, project-form values
}};

attr_t attribut(int pair) {
  if (pair < 1 || pair > static_cast<int>(palette.size())) return A_NORMAL;
  return couleurs ? COLOR_PAIR(pair) : palette[static_cast<std::size_t>(pair - 1)].monochrome;
}

// NO_COLOR asks every program for its colourless form.
bool couleurs_voulues() {
  const char* sans = std::getenv("NO_COLOR");
  return has_colors() && (sans == nullptr || *sans == '\0');
}

}  // namespace

void prepare_couleurs() {
  couleurs = couleurs_voulues();
  if (!couleurs) return;
  start_color();
  // Colour 0 stays the terminal's own, so that curses' reset after each
  // refresh is the plain one: every refresh is a write to the terminal.
  use_default_colors();
  makepal();
}

bool en_couleurs() { return couleurs; }

void makepal() {
  for (std::size_t i = 0; i < palette.size(); ++i)
    init_pair(static_cast<short>(i + 1), palette[i].avant, palette[i].fond);
}

void clrscr() {
  // Blanks in pair 2 are also the window's background, so that curses may
  // clear the terminal with one erase instead of writing every cell.
  wbkgdset(stdscr, ' ' | attribut(NOIR));
  wattrset(stdscr, attribut(NOIR));
  wmove(stdscr, 0, 0);
  for (int r = 0; r < LINES; ++r)
    for (int c = 0; c < COLS; ++c) mvwaddch(stdscr, r, c, ' ');
  wmove(stdscr, 0, 0);
  wrefresh(stdscr);
}

void sendung_n(int pair, int row, int col, const char* text, int n) {
  wattr_on(stdscr, attribut(pair), nullptr);
  wmove(stdscr, row, col);
  waddnstr(stdscr, text, n);
  wrefresh(stdscr);
  wattr_off(stdscr, attribut(pair), nullptr);
  wrefresh(stdscr);
}

void sendung(int pair, int row, int col, const char* text) { sendung_n(pair, row, col, text, -1); }

void affiche(int pair, int ch) {
  wattr_on(stdscr, attribut(pair), nullptr);
  waddch(stdscr, static_cast<chtype>(static_cast<unsigned char>(ch)));
  wattr_off(stdscr, attribut(pair), nullptr);
  wrefresh(stdscr);
}

void position(int row, int col) {
  wmove(stdscr, row, col);
  wrefresh(stdscr);
}

int ligne_de_repos() { return std::min(LINES, SCREEN_ROWS) - 1; }

}  // namespace quilbex

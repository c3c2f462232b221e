// The one place that owns the terminal: the check that it can show the
// screens, curses set-up and tear-down, the palette, the drawing
// primitives, the full-screen key read and what a resize needs.
#include "screen/screen.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/interne.h"
#include "screen/message.h"
#include "screen/signaux.h"

namespace quilbex {
namespace {

enum class Etat { pas_entre, actif, quitte };
Etat etat = Etat::pas_entre;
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

// The terminal's own strings that leave full-screen mode, for a fatal
// signal, which may not call curses.
void prepare_sequence_de_sortie() {
  std::string sortie;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* s = tigetstr(const_cast<char*>(cap));
    if (s != nullptr && s != reinterpret_cast<char*>(-1)) sortie += s;
  }
  retient_sortie_plein_ecran(sortie.data(), sortie.size());
}

// Curses would draw the screens in one row on a terminal that cannot place
// the cursor, and end the program in English on one that terminfo does not
// know: both are refused before anything is written to them.
void verifie_terminal() {
  int erreur = 0;
  bool utilisable = setupterm(nullptr, STDOUT_FILENO, &erreur) == OK;
  if (utilisable) {
    const char* cup = tigetstr(const_cast<char*>("cup"));
    utilisable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
  }
  if (utilisable) return;
  const char* nom = std::getenv("TERM");
  dit_erreur("terminal «\u00a0" + montrable(nom != nullptr ? nom : "") +
             "\u00a0» inutilisable : il faut un terminal plein écran (variable TERM)");
  std::exit(1);
}

void entre_curses() {
  verifie_terminal();
  for (int fd : {STDIN_FILENO, STDOUT_FILENO})
    if (isatty(fd)) {
      retient_modes_initiaux(fd);
      break;
    }
  installe_signaux_fatals();
  // The screens are drawn byte for byte, whatever the operator's locale;
  // it served the messages before this point.
  std::setlocale(LC_ALL, "C");
  if (newterm(nullptr, stdout, stdin) == nullptr) std::exit(1);
  // Long enough for arrow and function keys to arrive whole, short enough
  // for a lone Escape to be answered at once; ESCDELAY, when set, decides.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(200);
  prepare_sequence_de_sortie();
  enseigne_touches();
}

bool assez_grand() { return LINES >= ROWS_MIN && COLS >= SCREEN_COLS; }

// A resize signalled just before curses blocks in its read goes unseen by
// curses until the next key: the size is asked of the terminal itself.
bool synchronise_taille() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  resizeterm(ws.ws_row, ws.ws_col);
  return true;
}

// End of input or a hang-up: no key can come any more.
bool terminal_perdu() {
  struct pollfd pfd {STDIN_FILENO, POLLIN, 0};
  if (poll(&pfd, 1, 0) <= 0) return false;
  if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  // Readable with nothing to read: the end of the input.
  int en_attente = 0;
  return (pfd.revents & POLLIN) != 0 && (ioctl(STDIN_FILENO, FIONREAD, &en_attente) != 0 || en_attente == 0);
}

// Curses reads with a timeout (set in newscreen), so that the wait looks at
// the terminal's size a few times a second.
int touche_brute() {
  for (;;) {
    errno = 0;
    const int k = wgetch(stdscr);
    if (k != ERR) return k;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      remet_bloquant();
      continue;
    }
    if (terminal_perdu()) fin_terminal();
    if (synchronise_taille()) return KEY_RESIZE;
  }
}

// The notice fits any size: no line wraps onto the next, and rows past the
// last are not drawn.
void dessine_avis() {
  clrscr();
  char taille[64];
  std::snprintf(taille, sizeof taille, "TAILLE ACTUELLE : %d x %d", LINES, COLS);
  if (static_cast<int>(std::strlen(taille)) > COLS) std::snprintf(taille, sizeof taille, "%d x %d", LINES, COLS);
  const std::array<const char*, 4> lignes = {"TERMINAL TROP PETIT", "IL FAUT 24 LIGNES x 80 COLONNES", taille,
                                             "AGRANDIR OU <F8> POUR QUITTER"};
  for (int r = 0; r < static_cast<int>(lignes.size()) && r < LINES; ++r) sendung_n(NOIR, r, 0, lignes[r], COLS);
}

// Nothing is drawn on a terminal that cannot hold the screens: the operator
// sees why, and either enlarges it or leaves with F8.
void attend_taille() {
  while (!assez_grand()) {
    // Curses may take in a resize while it draws the notice: the size is
    // the one the notice was drawn for, taken before.
    const int lignes = LINES, colonnes = COLS;
    dessine_avis();
    while (LINES == lignes && COLS == colonnes) {
      if (touche_brute() == KEY_F(8)) {
        endscreen();
        std::exit(0);
      }
    }
  }
  // Keys typed at the notice were not meant for the screen it covered,
  // even one curses has already read ahead.
  flushinp();
}

// The screen as it stood before a key wait, cursor included: curses keeps
// nothing of what a shrink cut off, so this copy is what comes back.
WINDOW* copie = nullptr;
int copie_ligne = 0, copie_colonne = 0;

void retient_ecran() {
  if (!assez_grand()) return;
  if (copie == nullptr || getmaxy(copie) != LINES || getmaxx(copie) != COLS) {
    if (copie != nullptr) delwin(copie);
    copie = newpad(LINES, COLS);
    if (copie == nullptr) return;
  }
  copywin(stdscr, copie, 0, 0, 0, 0, LINES - 1, COLS - 1, FALSE);
  getyx(stdscr, copie_ligne, copie_colonne);
}

void rend_ecran() {
  if (copie != nullptr) {
    const int lignes = std::min(getmaxy(copie), LINES), colonnes = std::min(getmaxx(copie), COLS);
    copywin(copie, stdscr, 0, 0, 0, 0, lignes - 1, colonnes - 1, FALSE);
    wmove(stdscr, std::min(copie_ligne, LINES - 1), std::min(copie_colonne, COLS - 1));
  }
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

}  // namespace

int code_plein_ecran() {
  for (;;) {
    retient_ecran();
    const int k = touche_brute();
    if (k != KEY_RESIZE) return k;
    if (!assez_grand()) attend_taille();
    rend_ecran();
  }
}

void remet_bloquant() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    const int etat_fd = fcntl(fd, F_GETFL);
    if (etat_fd >= 0 && (etat_fd & O_NONBLOCK) != 0 && isatty(fd)) fcntl(fd, F_SETFL, etat_fd & ~O_NONBLOCK);
  }
}

void makepal() {
  for (std::size_t i = 0; i < palette.size(); ++i)
    init_pair(static_cast<short>(i + 1), palette[i].avant, palette[i].fond);
}

void newscreen() {
  if (etat == Etat::pas_entre) entre_curses();
  remet_bloquant();
  couleurs = couleurs_voulues();
  if (couleurs) {
    start_color();
    // Colour 0 stays the terminal's own, so that curses' reset after each
    // refresh is the plain one: every refresh is a write to the terminal.
    use_default_colors();
    makepal();
  }
  noecho();
  cbreak();
  keypad(stdscr, TRUE);
  wtimeout(stdscr, 250);
  // Another program wrote on the terminal meanwhile: curses must not trust
  // its picture of the screen.
  if (etat == Etat::quitte) clearok(curscr, TRUE);
  etat = Etat::actif;
  plein_ecran_en_cours(true);
  // The terminal may have changed size while a tool ran.
  synchronise_taille();
  clrscr();
  if (!assez_grand()) {
    attend_taille();
    clrscr();
  }
}

void endscreen() {
  clrscr();
  plein_ecran_en_cours(false);
  endwin();
  etat = Etat::quitte;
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

bool en_couleurs() { return couleurs; }

void oublie_les_touches() { flushinp(); }

int ligne_de_repos() { return std::min(LINES, SCREEN_ROWS) - 1; }

void fin_terminal() {
  if (etat == Etat::actif) {
    plein_ecran_en_cours(false);
    endwin();
  }
  std::exit(0);
}

}  // namespace quilbex

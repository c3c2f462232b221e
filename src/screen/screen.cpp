// The one place that owns the terminal: curses set-up and tear-down, the
// palette, the drawing primitives and the key reader.
#include "screen/screen.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quilbex {
namespace {

enum class Etat { pas_entre, actif, quitte };
Etat etat = Etat::pas_entre;
bool couleurs = true;

// Without colours each pair becomes a video attribute, chosen so that what
// colour alone told apart (highlight, prompts, typed values) stays visible.
constexpr std::array<attr_t, 5> attributs_monochromes = {
    A_NORMAL,     // unused
    A_BOLD,       // 1: confirmations, key hints, project-form labels
    A_NORMAL,     // 2: cleared screen, context header
    A_REVERSE,    // 3: highlight, prompts, messages, fuse values
    A_UNDERLINE,  // 4: menu frame, titles, project-form values
};

attr_t attribut(int pair) {
  if (couleurs) return COLOR_PAIR(pair);
  if (pair < 0 || pair >= static_cast<int>(attributs_monochromes.size())) return A_NORMAL;
  return attributs_monochromes[pair];
}

// What a fatal signal needs to give the terminal back without calling curses,
// which is not safe inside a handler: the modes from before start and the
// terminal's own strings that leave full-screen mode, all prepared ahead.
struct termios modes_initiaux;
int fd_terminal = STDIN_FILENO;
bool modes_connus = false;
std::array<char, 256> sortie_plein_ecran{};
std::size_t sortie_longueur = 0;
volatile sig_atomic_t plein_ecran_actif = 0;

void ajoute_capacite(const char* nom) {
  char* s = tigetstr(const_cast<char*>(nom));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  std::size_t n = std::strlen(s);
  if (sortie_longueur + n > sortie_plein_ecran.size()) return;
  std::memcpy(sortie_plein_ecran.data() + sortie_longueur, s, n);
  sortie_longueur += n;
}

extern "C" void signal_fatal(int sig) {
  if (plein_ecran_actif && sortie_longueur > 0) {
    ssize_t ignore = write(STDOUT_FILENO, sortie_plein_ecran.data(), sortie_longueur);
    (void)ignore;
  }
  if (modes_connus) tcsetattr(fd_terminal, TCSANOW, &modes_initiaux);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void prepare_sortie() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    if (tcgetattr(fd, &modes_initiaux) == 0) {
      fd_terminal = fd;
      modes_connus = true;
      break;
    }
  }
  struct sigaction sa {};
  sa.sa_handler = signal_fatal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    struct sigaction avant {};
    sigaction(sig, nullptr, &avant);
    // A signal ignored by whoever started us (nohup) stays ignored.
    if (avant.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
  }
}

void prepare_sequence_de_sortie() {
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) ajoute_capacite(cap);
}

int touche_brute() {
  for (;;) {
    errno = 0;
    int k = wgetch(stdscr);
    if (k != ERR) return k;
    if (errno == EINTR) continue;
    fin_terminal();
  }
}

bool assez_grand() { return LINES >= SCREEN_ROWS && COLS >= SCREEN_COLS; }

// A resize signalled while curses was not waiting can go unseen: ask the
// terminal itself.
void synchronise_taille() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row != LINES || ws.ws_col != COLS) resizeterm(ws.ws_row, ws.ws_col);
}

void dessine_avis() {
  clrscr();
  char taille[64];
  std::snprintf(taille, sizeof taille, "TAILLE ACTUELLE : %d x %d", LINES, COLS);
  sendung(NOIR, 0, 0, "TERMINAL TROP PETIT");
  sendung(NOIR, 1, 0, "IL FAUT 25 LIGNES x 80 COLONNES");
  sendung(NOIR, 2, 0, taille);
  sendung(NOIR, 3, 0, "AGRANDIR OU <F8> POUR QUITTER");
}

// A key is waiting, or the terminal is gone, within the delay.
bool touche_prete(int delai_ms) {
  struct pollfd pfd {STDIN_FILENO, POLLIN, 0};
  return poll(&pfd, 1, delai_ms) > 0;
}

// Nothing is drawn on a terminal that cannot hold the screens: the operator
// sees why, and either enlarges it or leaves with F8. The wait wakes a few
// times a second to look at the size itself, since a resize signalled just
// before a read blocks would otherwise be seen only at the next key.
void attend_taille() {
  while (!assez_grand()) {
    dessine_avis();
    const int lignes = LINES, colonnes = COLS;
    while (LINES == lignes && COLS == colonnes) {
      if (touche_prete(250) && touche_brute() == KEY_F(8)) {
        endscreen();
        std::exit(0);
      }
      synchronise_taille();
    }
  }
  clrscr();
}

}  // namespace

void makepal() {
  init_pair(BLEU, COLOR_WHITE, COLOR_BLUE);
  init_pair(NOIR, COLOR_WHITE, COLOR_BLACK);
  init_pair(ROUGE, COLOR_WHITE, COLOR_RED);
  init_pair(CYAN, COLOR_BLACK, COLOR_CYAN);
}

void newscreen() {
  if (etat == Etat::pas_entre) {
    prepare_sortie();
    initscr();
    prepare_sequence_de_sortie();
  }
  couleurs = has_colors();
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
  // Another program wrote on the terminal meanwhile: curses must not trust
  // its picture of the screen.
  if (etat == Etat::quitte) clearok(curscr, TRUE);
  etat = Etat::actif;
  plein_ecran_actif = 1;
  clrscr();
  if (!assez_grand()) attend_taille();
}

void endscreen() {
  clrscr();
  plein_ecran_actif = 0;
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

void sendung(int pair, int row, int col, const char* text) {
  wattr_on(stdscr, attribut(pair), nullptr);
  wmove(stdscr, row, col);
  waddnstr(stdscr, text, -1);
  wrefresh(stdscr);
  wattr_off(stdscr, attribut(pair), nullptr);
  wrefresh(stdscr);
}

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

int lire_touche() {
  for (;;) {
    int k = touche_brute();
    if (k != KEY_RESIZE) return k;
    clearok(curscr, TRUE);
    wrefresh(stdscr);
  }
}

void fin_terminal() {
  if (etat == Etat::actif) {
    plein_ecran_actif = 0;
    endwin();
  }
  std::exit(0);
}

}  // namespace quilbex

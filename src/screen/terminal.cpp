// The one place that owns the terminal: the check that it can show the
// screens, curses set-up and tear-down, the full-screen key wait, and what
// a resize needs.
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

#include "processus/message.h"
#include "processus/signaux.h"
#include "screen/interne.h"

namespace quilbex {
namespace {

enum class Etat { pas_entre, actif, quitte };
Etat etat = Etat::pas_entre;

// The terminal's own strings that leave full-screen mode, for a fatal
// signal, which may not call curses.
void prepare_sequence_de_sortie() {
  std::string sortie;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"})
    if (const char* s = chaine_terminfo(cap)) sortie += s;
  retient_sortie_plein_ecran(sortie.data(), sortie.size());
}

// Curses would draw the screens in one row on a terminal that cannot place
// the cursor, and end the program in English on one that terminfo does not
// know: both are refused before anything is written to them.
void verifie_terminal() {
  int erreur = 0;
  bool utilisable = setupterm(nullptr, STDOUT_FILENO, &erreur) == OK;
  if (utilisable) {
    utilisable = chaine_terminfo("cup") != nullptr;
    del_curterm(cur_term);
  }
  if (utilisable) return;
  const char* nom = std::getenv("TERM");
  dit_erreur("terminal «\u00a0" + montrable(nom != nullptr ? nom : "") +
             "\u00a0» inutilisable : il faut un terminal plein écran (variable TERM)");
  std::exit(1);
}

// A resize wakes the key wait through this pipe, so that the wait can block
// with no timeout and still never miss one.
std::array<int, 2> tube_taille = {-1, -1};
struct sigaction taille_curses;

extern "C" void signal_taille(int sig) {
  const int errno_avant = errno;
  if (taille_curses.sa_handler != SIG_DFL && taille_curses.sa_handler != SIG_IGN) taille_curses.sa_handler(sig);
  const char octet = 0;
  ecrit_tout(tube_taille[1], &octet, 1);
  errno = errno_avant;
}

// After curses, whose own handler it calls first.
void installe_signal_taille() {
  if (pipe2(tube_taille.data(), O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = signal_taille;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &taille_curses);
}

// The order matters: the fatal-signal handlers before newterm, because
// curses takes over only signals still at their default; the resize
// handler after it, to chain to curses' own.
void entre_curses() {
  verifie_terminal();
  retient_modes_initiaux(isatty(STDIN_FILENO) ? STDIN_FILENO : isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1);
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
  installe_signal_taille();
}

// Ctrl-S and Ctrl-Q are keys, not a freeze of every screen until the
// next Ctrl-Q; curses takes the modes as its own, and endwin gives back
// the terminal's.
void sans_controle_de_flux() {
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

bool assez_grand() { return LINES >= ROWS_MIN && COLS >= SCREEN_COLS; }

// The size asked of the terminal itself, which a resize while a tool ran
// or before curses looked has changed.
bool synchronise_taille() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  resizeterm(ws.ws_row, ws.ws_col);
  return true;
}

// End of input or a hang-up: no key can come any more.
bool terminal_perdu() {
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  if (poll(&pfd, 1, 0) <= 0) return false;
  if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  // Readable with nothing to read: the end of the input.
  int en_attente = 0;
  return (pfd.revents & POLLIN) != 0 && (ioctl(STDIN_FILENO, FIONREAD, &en_attente) != 0 || en_attente == 0);
}

void vide_tube_taille() {
  char octets[64];
  while (read(tube_taille[0], octets, sizeof octets) > 0) {
  }
}

// The full-screen key wait. Curses reads without waiting (it may hold bytes
// it has read ahead); only when it has nothing does the wait block, with no
// timeout, until the terminal has input or the terminal's size changes.
int attend_code() {
  for (;;) {
    const int k = wgetch(stdscr);
    if (k != ERR) return k;
    if (synchronise_taille()) return KEY_RESIZE;
    if (terminal_perdu()) fin_terminal();
    std::array<struct pollfd, 2> attente = {{{STDIN_FILENO, POLLIN, 0}, {tube_taille[0], POLLIN, 0}}};
    if (poll(attente.data(), tube_taille[0] >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) fin_terminal();
    if ((attente[1].revents & POLLIN) != 0) vide_tube_taille();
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
      if (attend_code() == KEY_F(8)) {
        endscreen();
        std::exit(0);
      }
    }
  }
  // Keys typed at the notice were not meant for the screen it covered,
  // even one curses has already read ahead.
  flushinp();
}

// A copy of the screen, cursor included: curses keeps nothing of what a
// shrink cut off, nor of what a tool wrote over, so a copy is what comes
// back.
struct Copie {
  WINDOW* pad = nullptr;
  int ligne = 0, colonne = 0;
};

void copie_ecran(Copie& c) {
  if (c.pad == nullptr || getmaxy(c.pad) != LINES || getmaxx(c.pad) != COLS) {
    if (c.pad != nullptr) delwin(c.pad);
    c.pad = newpad(LINES, COLS);
    if (c.pad == nullptr) return;
  }
  copywin(stdscr, c.pad, 0, 0, 0, 0, LINES - 1, COLS - 1, FALSE);
  getyx(stdscr, c.ligne, c.colonne);
}

// As much of the copy as the screen holds now.
void colle_ecran(const Copie& c) {
  if (c.pad == nullptr) return;
  const int lignes = std::min(getmaxy(c.pad), LINES), colonnes = std::min(getmaxx(c.pad), COLS);
  copywin(c.pad, stdscr, 0, 0, 0, 0, lignes - 1, colonnes - 1, FALSE);
  wmove(stdscr, std::min(c.ligne, LINES - 1), std::min(c.colonne, COLS - 1));
}

// The screen as it stood before a key wait; apart from it, the one kept
// while a tool has the terminal.
Copie avant_la_touche, avant_l_outil;

void retient_ecran() {
  if (assez_grand()) copie_ecran(avant_la_touche);
}

void rend_ecran() {
  colle_ecran(avant_la_touche);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

}  // namespace

const char* chaine_terminfo(const char* nom) {
  const char* s = tigetstr(const_cast<char*>(nom));
  return s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

int code_plein_ecran() {
  for (;;) {
    retient_ecran();
    const int k = attend_code();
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

void newscreen() {
  if (etat == Etat::pas_entre) entre_curses();
  remet_bloquant();
  prepare_couleurs();
  noecho();
  cbreak();
  sans_controle_de_flux();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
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

bool en_plein_ecran() { return etat == Etat::actif; }

void garde_ecran() { copie_ecran(avant_l_outil); }

void par_dessus(const std::function<void()>& dessus) {
  garde_ecran();
  clrscr();
  dessus();
  rend_ecran_garde();
}

void rend_ecran_garde() {
  newscreen();
  colle_ecran(avant_l_outil);
  wrefresh(stdscr);
}

void oublie_les_touches() { flushinp(); }

void fin_terminal() {
  if (etat == Etat::actif) {
    plein_ecran_en_cours(false);
    endwin();
  }
  std::exit(0);
}

}  // namespace quilbex

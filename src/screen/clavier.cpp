// The key vocabulary, and the key wait used while full-screen mode is off.
#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "screen/interne.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

struct Liaison {
  int code;
  Action action;
};

// Every key the program knows, and what it asks for: one row a binding.
constexpr std::array<Liaison, 9> liaisons = {{
    {KEY_UP, Action::haut},
    {KEY_DOWN, Action::bas},
    {KEY_LEFT, Action::gauche},
    {KEY_RIGHT, Action::droite},
    {KEY_IC, Action::insere},
    {KEY_DC, Action::efface},
    {KEY_F(1), Action::valide},
    {KEY_F(8), Action::annule},
    {'\n', Action::entree},
}};

Touche traduit(int code) {
  for (const Liaison& l : liaisons)
    if (l.code == code) return {l.action};
  if (code >= 32 && code <= 126) return {Action::caractere, static_cast<char>(code)};
  return {};
}

constexpr unsigned char ESC = 0x1b;

// The modes one key wait needs while full-screen mode is off (no line
// buffering, no echo, no signal keys), and those it found, put back on
// every path.
struct ModesAttente {
  struct termios avant {};
  struct termios brut {};
  bool terminal;

  ModesAttente() : terminal(tcgetattr(STDIN_FILENO, &avant) == 0) {
    if (!terminal) return;
    brut = avant;
    brut.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    regle(1, 0);
  }
  ~ModesAttente() {
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &avant);
  }
  ModesAttente(const ModesAttente&) = delete;
  ModesAttente& operator=(const ModesAttente&) = delete;

  void regle(cc_t min, cc_t temps) {
    brut.c_cc[VMIN] = min;
    brut.c_cc[VTIME] = temps;
    tcsetattr(STDIN_FILENO, TCSANOW, &brut);
  }

  // One byte; with `suite`, only one that follows within a tenth of a
  // second, as the bytes of one key do. -1 when none comes.
  int octet(bool suite) {
    if (terminal) suite ? regle(0, 1) : regle(1, 0);
    unsigned char c = 0;
    for (;;) {
      const ssize_t n = read(STDIN_FILENO, &c, 1);
      if (n == 1) return c;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        remet_bloquant();
        continue;
      }
      return -1;
    }
  }

  // The rest of a key that began with Escape, and nothing after it: a
  // control sequence up to its final byte, an SS3 key, or the key that an
  // Alt-modified Escape prefixes.
  void reste_de_sequence() {
    int c = octet(true);
    for (int n = 0; c == ESC && n < 4; ++n) c = octet(true);
    if (c == 'O') {
      octet(true);
    } else if (c == '[') {
      int d = octet(true);
      if (d == '[') d = octet(true);  // the Linux console's F1 to F5: ESC [ [ A
      for (int n = 0; d >= 0 && !(d >= 0x40 && d <= 0x7e) && n < 16; ++n) d = octet(true);
    }
  }
};

// False when no key can come any more.
bool lit_une_touche() {
  ModesAttente modes;
  // What was typed while the tool ran was not meant for this wait.
  tcflush(STDIN_FILENO, TCIFLUSH);
  const int c = modes.octet(false);
  if (c < 0) return false;
  if (c == ESC) modes.reste_de_sequence();
  return true;
}

}  // namespace

Touche lire_touche() { return traduit(code_plein_ecran()); }

void touche_hors_ecran() {
  remet_bloquant();
  if (!lit_une_touche()) fin_terminal();
}

void enseigne_touches() {
  // PuTTY and rxvt send F1 to F4 as ESC [ 11 ~ to ESC [ 14 ~ whatever
  // TERM says; taught only where terminfo gives those bytes no meaning.
  for (int n = 1; n <= 4; ++n) {
    char sequence[8];
    std::snprintf(sequence, sizeof sequence, "\033[1%d~", n);
    if (key_defined(sequence) == 0) define_key(sequence, KEY_F(n));
  }
}

}  // namespace quilbex

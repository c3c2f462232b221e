// The terminal handed to a tool and back, with full-screen mode left: the
// modes while the tool runs, the verdict after it, the key that tells the
// operator has read its output, and job control all along.
#pragma once

#include <termios.h>

#include <string_view>

namespace quilbex {

// For the life of this guard, Ctrl-Z stops the program as a plain command
// would (curses' own handler is put back after), and a continue puts back
// the modes of the moment with nothing of the full screen.
struct Passation {
  Passation();
  ~Passation();
  Passation(const Passation&) = delete;
  Passation& operator=(const Passation&) = delete;
};

// The two phases of the hand-off. While the tool runs: canonical, no echo,
// signal keys on, so that typed keys do not mix with its output and Ctrl-C
// stops it. At the key wait after it: one byte at a time, no echo, no
// signal keys and no flow control, so that Ctrl-C and Ctrl-S are keys.
enum class Phase { outil, attente };

// The modes of a phase for the life of the guard, those before put back
// after it; a continue meanwhile puts back the phase's modes.
struct ModesPassation {
  explicit ModesPassation(Phase phase);
  ~ModesPassation();
  ModesPassation(const ModesPassation&) = delete;
  ModesPassation& operator=(const ModesPassation&) = delete;

 private:
  struct termios avant_ {};
  bool terminal_ = false;
};

// How a verdict is shown: in the colours of confirmations, of errors, or
// as a plain line.
enum class Ton { reussite, echec, simple };

// The verdict on a line of its own, the cursor left after it; written
// again if the program is continued at the key wait that follows.
void annonce(std::string_view texte, Ton ton);

// The key that tells the operator has read a tool's output. What was typed
// while the tool ran is dropped first, and Ctrl-C or Ctrl-\ there is a key
// like any other.
void touche_hors_ecran();
// The same wait, and whether that key asks to stop: F8 (the terminal's kf8
// bytes) or a lone Escape.
bool touche_hors_ecran_arret();

}  // namespace quilbex

// The one hand-off of the terminal to a tool and back: full-screen mode
// left, the tool's step run on the plain terminal, its verdict, the key
// that tells the operator has read its output, and the way back.
#pragma once

#include <functional>
#include <string>

namespace quilbex {

// How a verdict is shown: in the colours of confirmations, of errors, or
// as a plain line.
enum class Ton { reussite, echec, simple };
struct Verdict {
  std::string texte;
  Ton ton;
  std::string refus = {};  // said right after it in the colours of errors
  // A line in the colours of errors at the start of the next row, the
  // cursor after it; none when empty.
  std::string suite = {};
};

// What a tool step does on the plain terminal, and what it says of its end.
using Etape = std::function<Verdict()>;

// How the screen comes back: as it stood, cursor included, in full-screen
// mode entered again; or left, for the next newscreen to draw afresh.
enum class Retour { garde, quitte };

// Leaves full-screen mode where it is active and runs `etape` with the
// terminal canonical, no echo and signal keys on, so that typed keys do
// not mix with the tool's output and Ctrl-C stops it. Then the verdict on
// a line of its own, and one key read with signal keys and flow control
// off (Ctrl-C, Ctrl-S are keys), what was typed meanwhile dropped first;
// the verdict is written once those modes are in place and output is
// resumed, so that a Ctrl-S typed during the run cannot hold the program.
// All along Ctrl-Z stops the program as a plain command would, and `fg`
// puts back the modes of the moment and the verdict, with nothing of the
// full screen. Whether that key asks to stop: F8 or a lone Escape.
bool passe_la_main(const Etape& etape, Retour retour);

}  // namespace quilbex

// The commands' runs of avrdude, each through the screen's one hand-off,
// and the verdict that follows each.
#pragma once

#include <cstddef>
#include <string>

#include "screen/relais.h"
#include "tool/tool.h"

namespace quilbex {

// A run that acts on the chip, `clear` first when `efface` asks it; the
// screen is left after it, for the menu loop to draw afresh.
void lance_outil(const Vecteur& v, bool efface);

// A fuse read after `clear`, its output through a pipe, the screen coming
// back as `retour` asks.
struct Lecture {
  bool reussie;        // avrdude ended with status 0
  std::string sortie;  // the first SORTIE_GARDEE bytes of its standard output
  std::size_t octets;  // how many bytes it wrote there in all
  bool arret;          // the key after it was F8 or a lone Escape
};
Lecture lit_par_avrdude(const Vecteur& v, Retour retour);

}  // namespace quilbex

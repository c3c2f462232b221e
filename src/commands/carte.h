// The 1200-baud reset a project may ask for before each run, with what the
// operator sees of it.
#pragma once

#include "tool/mots.h"

namespace quilbex {

// The port a run goes to: the target's own without a reset; with one, where
// the board came back, put into the target. False, after the reason and one
// key, when the port cannot be opened or the board does not come back: the
// run is not made.
bool port_du_run(Cible& c);

}  // namespace quilbex

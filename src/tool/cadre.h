// The framed run on the plain terminal: optionally `clear`, the line that
// runs as a shell would take it, then the tool with no shell.
#pragma once

#include "tool/enfant.h"
#include "tool/mots.h"

namespace quilbex {

// With `capture`, avrdude's standard output goes through a pipe, copied to
// the terminal as it comes, until avrdude has ended and the pipe holds
// nothing more (a child of avrdude that keeps it open does not hold the
// run); as many of its first bytes are kept as the capture asks.
Fin execute(const Vecteur& v, bool efface, Capture* capture = nullptr);

}  // namespace quilbex

// The framed run on the plain terminal: optionally `clear`, the line that
// runs as a shell would take it, then the tool with no shell.
#pragma once

#include <cstddef>

#include "tool/enfant.h"
#include "tool/mots.h"

namespace quilbex {

// How much of a fuse read's output is kept.
inline constexpr std::size_t SORTIE_GARDEE = 64;

// With `capture`, avrdude's standard output goes through a pipe, copied to
// the terminal as it comes, until avrdude has ended and the pipe holds
// nothing more (a child of avrdude that keeps it open does not hold the
// run); its first SORTIE_GARDEE bytes are kept, or as many as the capture
// asks to keep.
Fin execute(const Vecteur& v, bool efface, Capture* capture = nullptr);

}  // namespace quilbex

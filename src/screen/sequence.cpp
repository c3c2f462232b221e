// The bytes of a key that begins with Escape, wherever they are read from.
#include "screen/interne.h"

namespace quilbex {
namespace {

// Terminals that send Alt as an Escape prefix send Alt-Escape as two; a
// few more are taken as the same key, and no more, so that a stuck key
// cannot hold the wait.
constexpr int PREFIXES_MAX = 4;

// The byte that ends a control sequence, after its parameter and
// intermediate bytes.
bool finale(int c) { return c >= 0x40 && c <= 0x7e; }

}  // namespace

Echappement reste_de_sequence(const SourceOctets& suivant) {
  int c = suivant();
  if (c < 0) return Echappement::seule;
  for (int n = 0; c == ECHAPPEMENT && n < PREFIXES_MAX; ++n) c = suivant();
  if (c == 'O') {
    suivant();
  } else if (c == '[') {
    int d = suivant();
    if (d == '[') d = suivant();  // the Linux console's F1 to F5: ESC [ [ A
    for (int n = 1; d >= 0 && !finale(d) && n < SEQUENCE_MAX; ++n) d = suivant();
  }
  return Echappement::sequence;
}

}  // namespace quilbex

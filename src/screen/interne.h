// What the files of the screen layer share, and nothing outside it sees.
#pragma once

#include <functional>

namespace quilbex {

// The curses code of the next key in full-screen mode, a resize absorbed:
// the screen comes back as it was.
int code_plein_ecran();
// Teaches curses the function keys that some terminals send in another form
// than their terminfo entry says.
void enseigne_touches();
// Colours started and the palette defined, or the monochrome mapping chosen.
void prepare_couleurs();
// The terminfo string of a capability, or nullptr when the terminal has
// none.
const char* chaine_terminfo(const char* nom);
// A terminal left non-blocking (by a tool, or from the start) blocks again.
void remet_bloquant();

// The next byte of a key, or -1 when none follows in time. A curses key
// code (above 255) after the Escape is a key whole: Alt and that key.
using SourceOctets = std::function<int()>;
// The most bytes a control sequence takes after its ESC [, final byte
// included: the longest a terminal sends for a key, with room to spare.
constexpr int SEQUENCE_MAX = 32;
enum class Echappement { seule, sequence };
// The rest of a key whose Escape has been read, and nothing after it: a
// control sequence up to its final byte, an SS3 key, or the key that an
// Alt-modified Escape prefixes. Whether the Escape came alone.
Echappement reste_de_sequence(const SourceOctets& suivant);

}  // namespace quilbex

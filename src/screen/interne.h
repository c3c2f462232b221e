// What the files of the screen layer share, and nothing outside it sees.
#pragma once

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

}  // namespace quilbex

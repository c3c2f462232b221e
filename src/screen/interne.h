// What the files of the screen layer share, and nothing outside it sees.
#pragma once

#include <cstddef>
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
// What a fatal signal gives back: the terminal's modes from before start
// (of `fd`, -1 for none), and the bytes that leave full-screen mode while it is
// active.
void retient_modes_initiaux(int fd);
void retient_sortie_plein_ecran(const char* octets, std::size_t longueur);
void plein_ecran_en_cours(bool actif);

// Whether full-screen mode is active.
bool en_plein_ecran();
// The screen as it stands kept, and drawn again, cursor included, in
// full-screen mode entered again once a tool has had the terminal.
void garde_ecran();
void rend_ecran_garde();

// A terminal left non-blocking (by a tool, or from the start) blocks again.
void remet_bloquant();

// The byte that the Escape key sends, and that begins every control
// sequence a terminal sends for a key.
constexpr int ECHAPPEMENT = 0x1b;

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

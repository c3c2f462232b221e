// The commands' runs of avrdude, each through the screen's one hand-off,
// recorded in the journal once it has ended, and the verdict that follows.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/relais.h"
#include "settings/fichier_sur.h"
#include "tool/tool.h"

namespace quilbex {

// What the journal records of a run besides its words and its end.
struct Trace {
  const Dossier& racine;   // the command's data directory, where the journal is
  std::string operation;   // ECRIRE FLASH, LIRE FUSIBLE BAS...
  std::string fichier;     // the .HEX file, empty for fuses
  std::string octet = {};  // the fuse byte written
  bool octet_lu = false;   // a fuse read: the byte avrdude wrote, as the screen shows it
};

// A run that acts on the chip, `clear` first when `efface` asks it; the
// screen is left after it, for the menu loop to draw afresh.
void lance_outil(const Vecteur& v, bool efface, const Trace& trace);

// A fuse read after `clear`, its output through a pipe, the screen coming
// back as `retour` asks; the journal records the byte it gave.
struct Lecture {
  bool reussie;        // avrdude ended with status 0
  std::string sortie;  // the first SORTIE_GARDEE bytes of its standard output
  std::size_t octets;  // how many bytes it wrote there in all
  bool arret;          // the key after it was F8 or a lone Escape
};
Lecture lit_par_avrdude(const Vecteur& v, Retour retour, const Trace& trace);

// LIRE .HEX: avrdude writes the EEPROM's bytes on its standard output,
// which goes through a pipe and is never shown (its standard error stays
// on the terminal). When it ends with status 0 having written 1 to
// EEPROM_MAX bytes, `ecrit` is given them and says whether it wrote them;
// on any other end, or when it did not, the verdict is followed by
// " RIEN N'EST ECRIT ". The screen is left after it.
inline constexpr std::size_t EEPROM_MAX = 64 * 1024;  // more than any AVR's EEPROM
void lit_eeprom(const Vecteur& v, const std::function<bool(std::string_view octets)>& ecrit, const Trace& trace);

// The `n` bytes a read wrote on standard output, as avrdude writes them
// with :h (0x62, or 0x1e,0x95,0xf), blanks and line ends after them; none
// after a failed run or an output cut short.
std::optional<std::vector<int>> octets_lus(const Lecture& l, std::size_t n);

}  // namespace quilbex

// Every part avrdude knows: its id, name and signature, its fuse memories
// and EEPROM, the name of every fuse bit and each byte's factory value (from
// avr-libc, corrected by scripts/fuse-errata), and the rules that read a fuse
// byte. The table itself is generated (scripts/fuse-table) and holds no
// pointer, so that it lies in read-only memory as it is in the file. Nothing
// here draws or reads a file: the warnings' lines are handed to the fuse
// command, which draws them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilbex {

// The bytes in avrdude's order: lfuse, hfuse, efuse.
inline constexpr int OCTET_BAS = 0;
inline constexpr int OCTET_HAUT = 1;
inline constexpr int OCTET_ETENDU = 2;

// How avrdude names a part's fuse memories: lfuse, hfuse and efuse (some of
// them); a single `fuse`, which stands for the low byte; or none of those
// (fuse0... on UPDI and XMEGA parts, or no fuse at all).
enum class Memoires : unsigned char { octets, fuse, aucune };

struct OctetFusible {
  char noms[8][12];  // bit n's name; empty where none is known
  short usine;       // the factory value, or -1 where none is known
};

struct Partie {
  char id[12];   // avrdude's: m328p
  char nom[28];  // avr-libc's where it describes the part (ATmega328P), else avrdude's desc
  std::array<unsigned char, 3> signature;
  Memoires memoires;
  std::array<bool, 3> a;  // the low, high and extended bytes it has
  bool eeprom;
  bool inconnue;                  // avrdude knows it, no source names its fuses: an unknown part
  unsigned flash;                 // bytes; 0 where avrdude gives none
  unsigned char sections_amorce;  // avrdude's n_boot_sections
  unsigned short taille_amorce;   // avrdude's boot_section_size: the smallest, in bytes
  signed char octet_horloge;      // the byte of the clock-select bits (CKSELn), or -1
  unsigned char masque_horloge;   // those bits in it
  std::array<OctetFusible, 3> fusibles;
};

struct Parties {
  const Partie* premiere;
  std::size_t nombre;
  const Partie* begin() const { return premiere; }
  const Partie* end() const { return premiere + nombre; }
};

// The generated table, in the order of avrdude's configuration.
Parties parties();

// The part of avrdude's configuration that uc names, by avrdude's id or its
// name, without regard to case; nullptr where none does.
const Partie* partie_avrdude(std::string_view uc);

// Every part of that signature, in the order of avrdude's configuration.
std::vector<const Partie*> parties_de_signature(std::array<unsigned char, 3> signature);

// The part whose fuses the fuse screens know: nullptr for a part avrdude
// does not know or that no source names (an unknown part).
const Partie* partie(std::string_view uc);

// Whether a part has that byte; an unknown part may have any.
bool a_l_octet(const Partie* partie, int octet);

// avrdude's memory for that byte: lfuse, hfuse, efuse, or fuse.
const char* memoire_fusible(const Partie* partie, int octet);

// Bit n's name in that byte; empty where none is known.
std::string_view nom_du_bit(const OctetFusible& octet, int n);

// The position of the bit of that name in that byte, or -1.
int bit_nomme(const OctetFusible& octet, std::string_view nom);

// The warning lines for writing `valeur` to that byte of the part, in the
// order they are drawn: a bit that leaves the chip out of the programmer's
// reach, then an external clock needed.
std::vector<std::string> avertissements(const Partie& partie, int octet, int valeur);

// The boot section that `valeur` selects, where that byte holds BOOTSZ1 and
// BOOTSZ0 and avrdude gives the part's boot sections and flash: its size and
// first address, in bytes.
struct Amorce {
  unsigned taille;
  unsigned adresse;
};
std::optional<Amorce> amorce(const Partie& partie, int octet, int valeur);

}  // namespace quilbex

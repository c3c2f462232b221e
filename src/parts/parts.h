// The parts whose fuse bytes the program knows: for each, the name of every
// fuse bit and each byte's factory value, as Debian's avr-libc gives them,
// joined to avrdude's part id. The table itself is generated
// (scripts/fuse-table); nothing here knows screens or files.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quilbex {

// The bytes in avrdude's order: lfuse, hfuse, efuse.
inline constexpr int OCTET_BAS = 0;
inline constexpr int OCTET_HAUT = 1;
inline constexpr int OCTET_ETENDU = 2;

struct OctetFusible {
  std::array<std::string_view, 8> noms;  // bit n's name; empty where avr-libc names none
  int usine;                             // the factory value, or -1 where avr-libc gives none
};

struct Partie {
  std::string_view id;   // avrdude's: m328p
  std::string_view nom;  // avr-libc's: ATmega328P
  int octets;            // 2 (low and high) or 3
  std::array<OctetFusible, 3> fusibles;
};

struct Parties {
  const Partie* premiere;
  std::size_t nombre;
  const Partie* begin() const { return premiere; }
  const Partie* end() const { return premiere + nombre; }
};

// The generated table, in the order of avr-libc's avr/io.h.
Parties parties();

// The part a project's uc names, by avrdude's id or avr-libc's name, without
// regard to case; nullptr for a part the table does not hold.
const Partie* partie(std::string_view uc);

// Whether a part has that byte; a part the table does not hold may have any.
bool a_l_octet(const Partie* partie, int octet);

// The position of the bit of that name in that byte, or -1.
int bit_nomme(const OctetFusible& octet, std::string_view nom);

}  // namespace quilbex

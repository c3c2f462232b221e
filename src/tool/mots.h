// The words of the avrdude runs: the argument vectors, the lines that show
// them, and the words of each operation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace quilbex {

// avrdude -c id -P port -p uc [-b bauds] [-B clock] [-F] -U word: each
// stored setting is one argument.
using Vecteur = std::vector<std::string>;

// What a run reaches and how.
struct Cible {
  std::string programmateur;
  std::string port;
  std::string uc;
  std::string bauds;    // -b, when not empty
  std::string horloge;  // -B, when not empty
  bool force = false;   // -F: a part that may not be the chip's, for a read that only reads
  bool reset = false;   // the 1200-baud reset before the run: no word of its own
};
// The settings' target, with the project's options when they are all valid.
Cible cible(const Reglages& reglages);
Vecteur vecteur(const Cible& cible, std::string_view operation);
// A memory operation on a file that avrdude reads: flash:w:prog.hex. A name
// that holds a colon is followed by the format avrdude would take anyway
// (a, auto-detection), so that no part of the name is read as one.
std::string mot_memoire(std::string_view operation, std::string_view fichier);
// The EEPROM's raw bytes to standard output: avrdude writes no file.
std::string mot_eeprom_lu();  // eeprom:r:-:r
// The words of a vector joined by single blanks.
std::string ligne_affichee(const Vecteur& v);

// 0x followed by lower-case hexadecimal without leading zeros.
std::string octet_hexa(int octet);
std::string mot_fusible_ecrit(std::string_view memoire, int octet);  // lfuse:w:0x80:m
// Written to standard output in hexadecimal, so the operator sees the byte
// and no file is made in the working directory.
std::string mot_fusible_lu(std::string_view memoire);  // lfuse:r:-:h

// The displayed line as a shell would take it: a word holding anything but
// A-Z a-z 0-9 _ . / : = @ % + , - is put in single quotes.
std::string ligne_shell(const Vecteur& v);

}  // namespace quilbex

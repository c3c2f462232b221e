// The programmer tool: argument vectors of the avrdude runs and the hand-off
// of the terminal to the tool and back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace quilbex {

// avrdude -c id -P port -p uc -U word: each stored setting is one argument.
using Vecteur = std::array<std::string, 9>;

Vecteur vecteur(const Reglages& reglages, std::string_view operation);
// A memory operation on a file: flash:w:prog.hex. A name that holds a colon
// is followed by `format`, the one avrdude would take anyway (a for
// auto-detection, r for raw), so that no part of the name is read as one.
std::string mot_memoire(std::string_view operation, std::string_view fichier, char format);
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

// How long avrdude may take to list its programmers (`avrdude -c ?`); past
// it, or past 1 MiB of list, avrdude's process group is killed.
inline constexpr int LIMITE_AVRDUDE_MS = QUILBEX_AVRDUDE_LIMITE_MS;

// Whether an id may be stored as the programmer: printable bytes, at most
// 13, and known to the installed avrdude without regard to case (as avrdude
// itself compares them). A known id comes back in avrdude's own spelling.
enum class Examen { connu, vide, invalide, trop_long, inconnu, introuvable, muet, bavard, interrompu, abandonne };
struct Identification {
  Examen examen;
  std::string id;
  int signal = 0;  // for Examen::interrompu: the one that ended avrdude
};
// What the operator may do while avrdude is asked: when `fd` has input,
// `abandonne` reads it and says whether the question is given up.
struct Veille {
  int fd;
  bool (*abandonne)();
};
// The answer is what avrdude wrote before it exited or closed its output,
// whichever comes first; then, at the time limit or once given up, its
// whole process group is killed and reaped.
Identification identifie_programmateur(std::string_view id, const Veille* veille = nullptr);

// Full-screen mode is already left: optionally clear, show the line that
// runs, run the tool with no shell, say how it ended, and wait for the key
// that tells the operator has read its output. Ctrl-C reaches the tool, not
// the front-end.
void execute(const Vecteur& v, bool efface);
// Leaves full-screen mode first.
void passe_la_main(const Vecteur& v, bool efface);

// A fuse read, full-screen mode already left, framed as `execute` frames a
// run after clear: avrdude's standard output goes through a pipe, copied to
// the terminal as it comes, until avrdude has ended and the pipe holds
// nothing more (a child of avrdude that keeps it open does not hold the
// run). The first SORTIE_GARDEE bytes of it are kept.
inline constexpr std::size_t SORTIE_GARDEE = 64;
struct Lecture {
  bool reussie;        // avrdude ended with status 0
  std::string sortie;  // the first SORTIE_GARDEE bytes of its standard output
  std::size_t octets;  // how many bytes it wrote there in all
  bool arret;          // the key after it was F8 or a lone Escape
};
Lecture lit_par_avrdude(const Vecteur& v);

}  // namespace quilbex

// Asking the installed avrdude which programmers it knows, within a time
// limit and a bound, and giving the question up at the operator's word.
#pragma once

#include <string>
#include <string_view>

namespace quilbex {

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

}  // namespace quilbex

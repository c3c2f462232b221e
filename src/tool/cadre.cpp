/*
 * Prints the command as a shell line, then hands the same words to lance as separate arguments, so
 * the quotes shown never reach the tool.
 */
#include "tool/cadre.h"

#include <cstdio>
#include <vector>

namespace quilbex {
namespace {

void lance_clear() {
  const char* const argv[] = {"clear", nullptr};
  if (lance(argv).genre == Fin::Genre::introuvable) {
    std::fputs("PROGRAMME clear INTROUVABLE : IL FAUT L'INSTALLER\n", stdout);
    std::fflush(stdout);
  }
}

}  // namespace

Fin execute(const Vecteur& v, bool efface, Capture* capture) {
  if (efface) lance_clear();
  const std::string ligne = "$ " + ligne_shell(v) + "\n";
  std::fputs(ligne.c_str(), stdout);
  // Flushed first, since the tool writes to the descriptor directly and its output could otherwise
  // overtake the line.
  std::fflush(stdout);
  std::vector<const char*> argv;
  for (const std::string& mot : v) argv.push_back(mot.c_str());
  argv.push_back(nullptr);
  return lance(argv.data(), capture);
}

}  // namespace quilbex

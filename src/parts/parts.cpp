#include "parts/parts.h"

#include <algorithm>
#include <cctype>

namespace quilbex {
namespace {

bool meme_nom(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const Partie* partie(std::string_view uc) {
  for (const Partie& p : parties())
    if (meme_nom(uc, p.id) || meme_nom(uc, p.nom)) return &p;
  return nullptr;
}

bool a_l_octet(const Partie* partie, int octet) { return partie == nullptr || octet < partie->octets; }

int bit_nomme(const OctetFusible& octet, std::string_view nom) {
  if (nom.empty()) return -1;
  for (int n = 0; n < 8; ++n)
    if (octet.noms[n] == nom) return n;
  return -1;
}

}  // namespace quilbex

// The SHA-256 of a .HEX file, by Debian's nettle.
#include <nettle/sha2.h>

#include <array>

#include "journal/journal.h"

namespace quilbex {

std::string empreinte_sha256(const std::string& chemin) {
  struct sha256_ctx contexte;
  sha256_init(&contexte);
  const bool lu = lit_par_blocs(chemin, [&](const char* octets, std::size_t n) {
    sha256_update(&contexte, n, reinterpret_cast<const std::uint8_t*>(octets));
  });
  if (!lu) return "";
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> empreinte{};
  sha256_digest(&contexte, empreinte.size(), empreinte.data());
  constexpr char hexa[] = "0123456789abcdef";
  std::string texte;
  for (std::uint8_t o : empreinte) {
    texte += hexa[o >> 4];
    texte += hexa[o & 0xf];
  }
  return texte;
}

}  // namespace quilbex

// The SHA-256 of a .HEX file, by Debian's nettle. The library is loaded
// when a hash is first asked for, after a run, not at every start: mapped
// and relocated by the loader, it would be some 300 KiB of the program's
// resident memory at the menu.
#include <dlfcn.h>
#include <nettle/sha2.h>

#include <array>

#include "journal/journal.h"

namespace quilbex {
namespace {

struct Sha256 {
  decltype(&nettle_sha256_init) init;
  decltype(&nettle_sha256_update) update;
  decltype(&nettle_sha256_digest) digest;
};

template <typename F>
F symbole(void* bibliotheque, const char* nom) {
  return reinterpret_cast<F>(dlsym(bibliotheque, nom));
}

// nullptr where nettle cannot be loaded: the hash is then left empty, as
// for a file that cannot be read.
const Sha256* sha256() {
  static const Sha256 fonctions = [] {
    Sha256 f{};
    if (void* b = dlopen(QUILBEX_NETTLE, RTLD_NOW | RTLD_LOCAL)) {
      f.init = symbole<decltype(f.init)>(b, "nettle_sha256_init");
      f.update = symbole<decltype(f.update)>(b, "nettle_sha256_update");
      f.digest = symbole<decltype(f.digest)>(b, "nettle_sha256_digest");
    }
    return f;
  }();
  return fonctions.init && fonctions.update && fonctions.digest ? &fonctions : nullptr;
}

}  // namespace

std::string empreinte_sha256(const std::string& chemin) {
  const Sha256* sha = sha256();
  if (sha == nullptr) return "";
  struct sha256_ctx contexte;
  sha->init(&contexte);
  const bool lu = lit_par_blocs(chemin, [&](const char* octets, std::size_t n) {
    sha->update(&contexte, n, reinterpret_cast<const std::uint8_t*>(octets));
  });
  if (!lu) return "";
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> empreinte{};
  sha->digest(&contexte, empreinte.size(), empreinte.data());
  constexpr char hexa[] = "0123456789abcdef";
  std::string texte;
  for (std::uint8_t o : empreinte) {
    texte += hexa[o >> 4];
    texte += hexa[o & 0xf];
  }
  return texte;
}

}  // namespace quilbex

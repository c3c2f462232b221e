// Safe reads and atomic replacement of one small file in a directory that a
// whole group may write: every file there, and every directory below the
// data directory, may have been planted by someone else. Everything is
// opened relative to a directory descriptor, so that no path component but
// the data directory itself is ever followed.
#pragma once

#include <sys/stat.h>
#include <cerrno>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quilbex {

// A directory descriptor, closed with it; -1 when the directory is absent,
// and then `erreur` says why.
struct Dossier {
  int fd = -1;
  int erreur = ENOENT;
  Dossier() = default;
  explicit Dossier(int f) : fd(f), erreur(f < 0 ? errno : 0) {}
  ~Dossier();
  Dossier(Dossier&& autre) noexcept : fd(autre.fd), erreur(autre.erreur) { autre.fd = -1; }
  Dossier& operator=(Dossier&& autre) noexcept;
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
};

// The directory at `path`, which may be a link (the data directory).
Dossier ouvre_dossier(const std::string& path);
// The directory `nom` inside `parent`, never through a link: a link or
// anything but a directory there counts as absent.
Dossier ouvre_sous_dossier(const Dossier& parent, const char* nom);

// Up to `max` bytes of the regular file `nom` in `dossier`, never through a
// link and never blocking on a FIFO or a device; nothing when it holds
// anything else, is missing or cannot be read.
std::optional<std::string> lit_fichier(const Dossier& dossier, const std::string& nom, std::size_t max);

// Replaces the file `nom` in `dossier` by `bytes` through a new file beside
// it renamed over it, so that a reader sees the old content or the new,
// never a part. Refused when `nom` holds anything but a regular file or
// nothing. Gives 0 when done, else the errno of the refusal; the old file is
// then untouched and no new file is left, even when a fatal signal ends the
// program during the save.
int remplace_fichier(const Dossier& dossier, const std::string& nom, std::string_view bytes);

// Each name in `dossier`, whatever it names.
void pour_chaque_nom(const Dossier& dossier, const std::function<void(const char* nom)>& f);
// Each regular file of `dossier`, by name and status, never through a link.
void pour_chaque_fichier(const Dossier& dossier,
                         const std::function<void(std::string_view nom, const struct stat& st)>& f);

// True for a name that a save of `nom` gives its temporary file.
bool est_temporaire_de(std::string_view candidat, std::string_view nom);

// Whether `chemin`, relative to the working directory and a link followed,
// names a regular file; a FIFO there is never waited on.
bool fichier_ordinaire(const std::string& chemin);

// A copy of the regular file `chemin`, its bytes and permission bits, put
// beside it as NAME.~N~ with N one more than the highest there, as GNU
// `cp --backup=numbered` names its copies. It is written as a new file and
// linked into place, never over anything (the next N when the name is
// taken meanwhile), so that no earlier copy, and nothing that a link at one
// of those names points to, is touched. Gives 0, or the errno of the
// failure, with nothing left beside the file.
int copie_numerotee(const std::string& chemin);

}  // namespace quilbex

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

// A descriptor, closed with it; -1 when nothing is open.
struct Descripteur {
  int fd = -1;
  Descripteur() = default;
  explicit Descripteur(int f) : fd(f) {}
  ~Descripteur();
  Descripteur(Descripteur&& autre) noexcept : fd(autre.fd) { autre.fd = -1; }
  Descripteur& operator=(Descripteur&& autre) noexcept;
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  int libere() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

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
// anything else, is missing or cannot be read. `st`, when given, takes the
// status of the file read.
std::optional<std::string> lit_fichier(const Dossier& dossier, const std::string& nom, std::size_t max,
                                       struct stat* st = nullptr);

// Replaces the file `nom` in `dossier` by `bytes` through a new file beside
// it renamed over it, so that a reader sees the old content or the new,
// never a part. Refused when `nom` holds anything but a regular file or
// nothing. Gives 0 when done, else the errno of the refusal; the old file is
// then untouched and no new file is left, even when a fatal signal ends the
// program during the save. Saved by root, the file is mode 0644, so that
// nobody else can change what root runs; by anyone else 0664, so that every
// member of the group can replace it; whatever the saver's umask.
int remplace_fichier(const Dossier& dossier, const std::string& nom, std::string_view bytes);

// Each name in `dossier`, whatever it names.
void pour_chaque_nom(const Dossier& dossier, const std::function<void(const char* nom)>& f);
// Each regular file of `dossier`, by name and status, never through a link.
void pour_chaque_fichier(const Dossier& dossier,
                         const std::function<void(std::string_view nom, const struct stat& st)>& f);

// True for a name that a save of `nom` gives its temporary file.
bool est_temporaire_de(std::string_view candidat, std::string_view nom);

// What a .HEX name reaches from the working directory, resolved without
// following any link (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or
// one component at a time where the kernel lacks it), never blocking on a
// FIFO and never opening anything but a regular file. Refused: a link met
// on the way, anything but a regular file or nothing, and a file with an
// execute bit, since whoever wrote the name may have planted it for
// whoever runs the command.
enum class Nature { absent, ordinaire, refuse };
struct Hex {
  Nature nature = Nature::absent;
  Dossier dossier;      // the directory it lies in, when that was reached
  std::string nom;      // its last component
  Descripteur fichier;  // a regular file, open for reading where it may be
  struct stat st {};    // of a regular file
};
Hex ouvre_hex(const std::string& chemin);

// Before a read of the EEPROM replaces the .HEX file: what a kill left of
// earlier ones (`.NAME.` and 16 hexadecimal digits, an hour old) removed,
// then a copy of the file as it stands (`h.fichier`, at most its size
// then), its bytes, owner, group and permission bits, put beside it as
// NAME.~N~ with N one more than the highest there, as GNU
// `cp --backup=numbered` names its copies. The copy is a new file, created
// for its writer alone and given its owner, group and mode before its
// first byte, then linked into place (renamed without replacing where the
// filesystem has no hard links), never over anything (the next N when the
// name is taken meanwhile), so that no earlier copy, and nothing that a
// link at one of those names points to, is touched. Gives 0, also when
// there is no file to copy, or the errno of the failure, with nothing left
// beside the file.
int copie_numerotee(const Hex& h);

// The .HEX file replaced by `octets` as a settings file is: a new file for
// its writer alone beside it, written, flushed, given the permission bits
// of the file it replaces (never set-user-ID or set-group-ID) or, for a
// new one, 0644 less the umask, renamed over it and the directory flushed.
// Refused, with the file as it was, when the name then holds anything but
// a regular file without execute bits or nothing. Gives 0 or the errno.
int remplace_hex(const Hex& h, std::string_view octets);

// The bytes of the file a .HEX name reaches, opened as ouvre_hex opens
// it, handed to `prend` block by block, never more than its size when
// opened: a file that grows meanwhile ends the read there. False when it
// is refused or cannot be read.
bool lit_par_blocs(const std::string& chemin, const std::function<void(const char* octets, std::size_t n)>& prend);

// Appends `ligne` to the regular file `nom` in `dossier` with one write,
// so that lines of two programs never mix; a file created here (mode
// `mode` whatever the umask) or found empty gets `entete` in that write
// too, once even when two programs reach it together. Never through a
// link, never to a FIFO, a device or a directory (EEXIST), never
// truncated. Gives 0, or the errno of the refusal.
int ajoute_au_fichier(const Dossier& dossier, const std::string& nom, std::string_view entete, std::string_view ligne,
                      mode_t mode);

// The last `max` bytes of the regular file `nom` in `dossier`, opened as
// lit_fichier opens, and whether their first line begins before them;
// nothing when it is missing or anything but a regular file.
struct FinDeFichier {
  std::string octets;
  bool coupee = false;
};
std::optional<FinDeFichier> lit_la_fin(const Dossier& dossier, const std::string& nom, std::size_t max);

}  // namespace quilbex

#include "settings/fichier_sur.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "processus/signaux.h"

namespace quilbex {
namespace {

constexpr int HEXA_TEMPORAIRE = 16;
// A temporary file this old was left by a kill or a power cut, never by a
// save still under way.
constexpr std::time_t AGE_ABANDON = 3600;

// Root's settings are its own: a file that the group could change would
// steer what root runs. Anyone else's are the group's to read and replace.
mode_t mode_reglage() { return ::geteuid() == 0 ? 0644 : 0664; }

// A dot file, so that no listing of projects shows it, with a random tail,
// so that a file left by a kill never stands in the way of the next save.
std::string nom_temporaire(const std::string& nom) {
  unsigned long long hasard = 0;
  if (getrandom(&hasard, sizeof hasard, 0) != static_cast<ssize_t>(sizeof hasard)) {
    static unsigned long long compteur = 0;
    hasard = (static_cast<unsigned long long>(getpid()) << 32) ^ ++compteur;
  }
  char queue[24];
  std::snprintf(queue, sizeof queue, ".%016llx", hasard);
  return "." + nom + queue;
}

// A regular file, or nothing yet: a link, a FIFO or a directory at the
// target is not ours to replace.
int remplacable(int dossier, const std::string& nom) {
  struct stat st {};
  if (::fstatat(dossier, nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    return S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
  return errno == ENOENT ? 0 : errno;
}

// Created for its writer alone, whatever the umask, until its mode is
// given; with signals held off until the handler knows its name.
int cree_temporaire(int dossier, const std::string& nom, std::string& temporaire) {
  for (int essai = 0; essai < 100; ++essai) {
    temporaire = nom_temporaire(nom);
    SignauxRetenus retenus;
    const int fd = ::openat(dossier, temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      retient_temporaire(dossier, temporaire.c_str());
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// What a kill or a power cut left of earlier saves of the same file.
void retire_abandonnes(const Dossier& dossier, const std::string& nom) {
  const std::time_t maintenant = std::time(nullptr);
  pour_chaque_fichier(dossier, [&](std::string_view candidat, const struct stat& st) {
    if (est_temporaire_de(candidat, nom) && maintenant - st.st_mtime > AGE_ABANDON)
      ::unlinkat(dossier.fd, std::string(candidat).c_str(), 0);
  });
}

}  // namespace

Descripteur::~Descripteur() {
  if (fd >= 0) ::close(fd);
}

Descripteur& Descripteur::operator=(Descripteur&& autre) noexcept {
  if (this != &autre) {
    if (fd >= 0) ::close(fd);
    fd = autre.libere();
  }
  return *this;
}

Dossier::~Dossier() {
  if (fd >= 0) ::close(fd);
}

Dossier& Dossier::operator=(Dossier&& autre) noexcept {
  if (this != &autre) {
    if (fd >= 0) ::close(fd);
    fd = autre.fd;
    erreur = autre.erreur;
    autre.fd = -1;
  }
  return *this;
}

Dossier ouvre_dossier(const std::string& path) {
  return Dossier(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Dossier ouvre_sous_dossier(const Dossier& parent, const char* nom) {
  if (parent.fd < 0) return Dossier();
  Dossier d(::openat(parent.fd, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // A link there is no directory of ours.
  if (d.fd < 0 && d.erreur == ELOOP) d.erreur = ENOTDIR;
  return d;
}

void pour_chaque_nom(const Dossier& dossier, const std::function<void(const char* nom)>& f) {
  if (dossier.fd < 0) return;
  const int lecture = ::openat(dossier.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lecture < 0) return;
  DIR* d = ::fdopendir(lecture);
  if (d == nullptr) {
    ::close(lecture);
    return;
  }
  while (const dirent* e = ::readdir(d)) f(e->d_name);
  ::closedir(d);
}

void pour_chaque_fichier(const Dossier& dossier,
                         const std::function<void(std::string_view nom, const struct stat& st)>& f) {
  pour_chaque_nom(dossier, [&](const char* nom) {
    struct stat st {};
    if (::fstatat(dossier.fd, nom, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) f(nom, st);
  });
}

bool est_temporaire_de(std::string_view candidat, std::string_view nom) {
  const std::size_t prefixe = 1 + nom.size() + 1;
  if (candidat.size() != prefixe + HEXA_TEMPORAIRE || candidat[0] != '.' || candidat.substr(1, nom.size()) != nom ||
      candidat[prefixe - 1] != '.')
    return false;
  for (char c : candidat.substr(prefixe))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

namespace {

// A regular file of `dossier`, opened without following a link, without
// waiting on a FIFO and without taking a terminal; EEXIST for anything else.
int ouvre_ordinaire(const Dossier& dossier, const std::string& nom, int drapeaux, struct stat& st) {
  // Looked at first, so that no device is ever opened; looked at again once
  // open, since anything may have been put there meanwhile.
  if (::fstatat(dossier.fd, nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    errno = EEXIST;
    return -1;
  }
  const int fd = ::openat(dossier.fd, nom.c_str(), drapeaux | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A link, a FIFO without a reader, a directory opened for writing.
    if (errno == ELOOP || errno == ENXIO || errno == EISDIR) errno = EEXIST;
    return -1;
  }
  Descripteur f(fd);
  if (::fstat(fd, &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = EEXIST;
    return -1;
  }
  return f.libere();
}

}  // namespace

std::optional<std::string> lit_fichier(const Dossier& dossier, const std::string& nom, std::size_t max,
                                       struct stat* etat) {
  if (dossier.fd < 0) return std::nullopt;
  struct stat st {};
  Descripteur f(ouvre_ordinaire(dossier, nom, O_RDONLY, st));
  if (f.fd < 0) return std::nullopt;
  if (etat != nullptr) *etat = st;
  ::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK);
  std::string contenu(max, '\0');
  std::size_t lu = 0;
  while (lu < max) {
    const ssize_t n = ::read(f.fd, contenu.data() + lu, max - lu);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    lu += static_cast<std::size_t>(n);
  }
  contenu.resize(lu);
  return contenu;
}

namespace {

// N of a name NAME.~N~, or 0.
unsigned long numero_de_copie(std::string_view candidat, std::string_view nom) {
  const std::size_t prefixe = nom.size() + 2;
  if (candidat.size() < prefixe + 2 || candidat.substr(0, nom.size()) != nom ||
      candidat.substr(nom.size(), 2) != ".~" || candidat.back() != '~')
    return 0;
  unsigned long n = 0;
  for (char c : candidat.substr(prefixe, candidat.size() - prefixe - 1)) {
    if (c < '0' || c > '9' || n > 100000000UL) return 0;
    n = n * 10 + static_cast<unsigned long>(c - '0');
  }
  return n;
}

// The highest N of the copies already there, links and all.
unsigned long derniere_copie(const Dossier& dossier, std::string_view nom) {
  unsigned long n = 0;
  pour_chaque_nom(dossier, [&](const char* candidat) { n = std::max(n, numero_de_copie(candidat, nom)); });
  return n;
}

// At most `reste` bytes, block by block, each handed to `prend` until it
// refuses one: a file that grows while it is read is read as it was judged.
bool lit_borne(int fd, off_t reste, const std::function<bool(const char* octets, std::size_t n)>& prend) {
  char bloc[65536];
  while (reste > 0) {
    const ssize_t n = ::read(fd, bloc, static_cast<std::size_t>(std::min<off_t>(sizeof bloc, reste)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!prend(bloc, static_cast<std::size_t>(n))) return false;
    reste -= n;
  }
  return true;
}

bool copie_les_octets(int source, int cible, off_t reste) {
  return lit_borne(source, reste, [cible](const char* octets, std::size_t n) { return ecrit_tout(cible, octets, n); });
}

// The copy no more open than the file: its owner, group and permission
// bits (never set-user-ID or set-group-ID, which the copier's would be);
// where the system does not let them be given, readable by the copier
// alone, since the directory's group would reach it.
void donne_les_droits(int cible, const struct stat& source) {
  const mode_t droits = source.st_mode & 0777;
  ::fchmod(cible, ::fchown(cible, source.st_uid, source.st_gid) == 0 ? droits : droits & 0700);
}

// The new file put at `place` without replacing anything: a hard link, or
// on a filesystem that has none (FAT, some network ones), a rename that
// replaces nothing, which takes its temporary name away.
int pose_sans_remplacer(int dossier, const std::string& temporaire, const std::string& place, bool& renomme) {
  if (::linkat(dossier, temporaire.c_str(), dossier, place.c_str(), 0) == 0) return 0;
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  if (::renameat2(dossier, temporaire.c_str(), dossier, place.c_str(), RENAME_NOREPLACE) != 0) return errno;
  renomme = true;
  return 0;
}

// The new file at the first free NAME.~N~ from `n` on.
int pose_a_la_premiere_place(const Hex& h, const std::string& temporaire, unsigned long n, bool& renomme) {
  for (;; ++n) {
    const int erreur = pose_sans_remplacer(h.dossier.fd, temporaire, h.nom + ".~" + std::to_string(n) + "~", renomme);
    if (erreur != EEXIST) return erreur;
  }
}

// `bytes` at `nom` through a new file beside it, written, flushed, given
// `mode` and renamed over it; nothing left beside when that fails.
int ecrit_a_la_place(int dossier, const std::string& nom, std::string_view bytes, mode_t mode) {
  std::string temporaire;
  Descripteur f(cree_temporaire(dossier, nom, temporaire));
  if (f.fd < 0) return errno;
  const bool pret = ecrit_tout(f.fd, bytes.data(), bytes.size()) && ::fsync(f.fd) == 0 && ::fchmod(f.fd, mode) == 0 &&
                    ::close(f.libere()) == 0;
  int erreur = pret ? 0 : errno;
  {
    SignauxRetenus retenus;
    if (erreur == 0 && ::renameat(dossier, temporaire.c_str(), dossier, nom.c_str()) != 0) erreur = errno;
    if (erreur != 0) ::unlinkat(dossier, temporaire.c_str(), 0);
    oublie_temporaire();
  }
  if (erreur != 0) return erreur;
  // The new file is in place: a directory that cannot be flushed does not
  // undo the save.
  ::fsync(dossier);
  return 0;
}

// The directory `chemin` below the working directory, reached without
// following a link: openat2 where the kernel has it, else one component at
// a time.
Dossier ouvre_sous_le_repertoire(const std::string& chemin) {
  if (chemin.empty()) return ouvre_dossier(".");
#ifdef SYS_openat2
  open_how comment{};
  comment.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  comment.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  const long fd = ::syscall(SYS_openat2, AT_FDCWD, chemin.c_str(), &comment, sizeof comment);
  if (fd >= 0 || errno != ENOSYS) return Dossier(static_cast<int>(fd));
#endif
  Dossier d = ouvre_dossier(".");
  std::string_view reste = chemin;
  while (!reste.empty() && d.fd >= 0) {
    const std::size_t fin = std::min(reste.find('/'), reste.size());
    if (fin > 0) d = ouvre_sous_dossier(d, std::string(reste.substr(0, fin)).c_str());
    reste.remove_prefix(std::min(fin + 1, reste.size()));
  }
  return d;
}

// What the name may reach: nothing that is there (then avrdude, or the
// write after it, fails on its own for the same user), or a refusal.
Nature faute_de_mieux(int erreur) { return erreur == ENOENT || erreur == EACCES ? Nature::absent : Nature::refuse; }

bool ordinaire_sans_execution(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & 0111) == 0; }

mode_t masque_de_creation() {
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return masque;
}

}  // namespace

Hex ouvre_hex(const std::string& chemin) {
  Hex h;
  const std::size_t barre = chemin.rfind('/');
  h.nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
  h.dossier = ouvre_sous_le_repertoire(barre == std::string::npos ? std::string() : chemin.substr(0, barre));
  if (h.dossier.fd < 0) {
    h.nature = faute_de_mieux(h.dossier.erreur);
    return h;
  }
  h.nature = Nature::refuse;
  struct stat vu {};
  if (h.nom.empty()) return h;
  if (::fstatat(h.dossier.fd, h.nom.c_str(), &vu, AT_SYMLINK_NOFOLLOW) != 0) {
    h.nature = faute_de_mieux(errno);
    return h;
  }
  if (!ordinaire_sans_execution(vu)) return h;
  h.fichier =
      Descripteur(::openat(h.dossier.fd, h.nom.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (h.fichier.fd >= 0) {
    // The file opened is the one looked at, not one put in its place since.
    if (::fstat(h.fichier.fd, &h.st) != 0 || h.st.st_dev != vu.st_dev || h.st.st_ino != vu.st_ino ||
        !ordinaire_sans_execution(h.st))
      return h;
  } else if (errno == EACCES) {
    h.st = vu;  // there, but not for this user to read: no copy can be made
  } else {
    return h;
  }
  h.nature = Nature::ordinaire;
  return h;
}

bool lit_par_blocs(const std::string& chemin, const std::function<void(const char* octets, std::size_t n)>& prend) {
  const Hex h = ouvre_hex(chemin);
  if (h.nature != Nature::ordinaire || h.fichier.fd < 0) return false;
  return lit_borne(h.fichier.fd, h.st.st_size, [&prend](const char* octets, std::size_t n) {
    prend(octets, n);
    return true;
  });
}

int copie_numerotee(const Hex& h) {
  if (h.dossier.fd < 0) return 0;
  retire_abandonnes(h.dossier, h.nom);
  if (h.nature != Nature::ordinaire) return 0;
  if (h.fichier.fd < 0) return EACCES;
  std::string temporaire;
  Descripteur cible(cree_temporaire(h.dossier.fd, h.nom, temporaire));
  if (cible.fd < 0) return errno;
  donne_les_droits(cible.fd, h.st);
  int erreur =
      copie_les_octets(h.fichier.fd, cible.fd, h.st.st_size) && ::fsync(cible.fd) == 0 && ::close(cible.libere()) == 0
          ? 0
          : errno;
  bool renomme = false;
  if (erreur == 0) erreur = pose_a_la_premiere_place(h, temporaire, derniere_copie(h.dossier, h.nom) + 1, renomme);
  SignauxRetenus retenus;
  if (!renomme) ::unlinkat(h.dossier.fd, temporaire.c_str(), 0);
  oublie_temporaire();
  return erreur;
}

int remplace_hex(const Hex& h, std::string_view octets) {
  if (h.dossier.fd < 0) return h.dossier.erreur;
  struct stat st {};
  mode_t mode = 0644 & ~masque_de_creation();
  if (::fstatat(h.dossier.fd, h.nom.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // Something put there during the run is not replaced.
    if (!ordinaire_sans_execution(st)) return EEXIST;
    mode = st.st_mode & 0777;
  } else if (errno != ENOENT) {
    return errno;
  }
  retire_abandonnes(h.dossier, h.nom);
  return ecrit_a_la_place(h.dossier.fd, h.nom, octets, mode);
}

int remplace_fichier(const Dossier& dossier, const std::string& nom, std::string_view bytes) {
  if (dossier.fd < 0) return dossier.erreur;
  if (const int refus = remplacable(dossier.fd, nom)) return refus;
  retire_abandonnes(dossier, nom);
  return ecrit_a_la_place(dossier.fd, nom, bytes, mode_reglage());
}

namespace {

int ecrit_une_fois(int fd, std::string_view octets) {
  ssize_t n;
  while ((n = ::write(fd, octets.data(), octets.size())) < 0 && errno == EINTR) {
  }
  if (n < 0) return errno;
  // What was written stays: the file is never cut back.
  return static_cast<std::size_t>(n) == octets.size() ? 0 : ENOSPC;
}

// Held while an empty file gets its first line, so that two writers give
// it one header: taken within a bound, since any member of the group may
// hold it, and a run never waits on them for long.
struct Verrou {
  int fd;
  bool tenu = false;
  explicit Verrou(int f) : fd(f) {
    for (int essai = 0; essai < 100 && !(tenu = ::flock(fd, LOCK_EX | LOCK_NB) == 0); ++essai) ::poll(nullptr, 0, 5);
  }
  ~Verrou() {
    if (tenu) ::flock(fd, LOCK_UN);
  }
  Verrou(const Verrou&) = delete;
  Verrou& operator=(const Verrou&) = delete;
};

}  // namespace

int ajoute_au_fichier(const Dossier& dossier, const std::string& nom, std::string_view entete, std::string_view ligne,
                      mode_t mode) {
  if (dossier.fd < 0) return dossier.erreur;
  struct stat st {};
  Descripteur f(
      ::openat(dossier.fd, nom.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (f.fd >= 0) {
    ::fchmod(f.fd, mode);
  } else {
    if (errno != EEXIST) return errno;
    f.fd = ouvre_ordinaire(dossier, nom, O_WRONLY | O_APPEND, st);
    if (f.fd < 0) return errno;
  }
  if (::fstat(f.fd, &st) != 0) return errno;
  if (st.st_size > 0) return ecrit_une_fois(f.fd, ligne);
  const Verrou verrou(f.fd);
  if (::fstat(f.fd, &st) != 0) return errno;
  return ecrit_une_fois(f.fd, st.st_size > 0 ? ligne : std::string(entete) + std::string(ligne));
}

std::optional<FinDeFichier> lit_la_fin(const Dossier& dossier, const std::string& nom, std::size_t max) {
  if (dossier.fd < 0) return std::nullopt;
  struct stat st {};
  Descripteur f(ouvre_ordinaire(dossier, nom, O_RDONLY, st));
  if (f.fd < 0) return std::nullopt;
  const off_t debut = st.st_size > static_cast<off_t>(max) ? st.st_size - static_cast<off_t>(max) : 0;
  FinDeFichier fin;
  // A window that starts right after a line end holds that line whole.
  char avant = '\n';
  fin.coupee = debut > 0 && (::pread(f.fd, &avant, 1, debut - 1) != 1 || avant != '\n');
  fin.octets.resize(static_cast<std::size_t>(st.st_size - debut));
  std::size_t lu = 0;
  while (lu < fin.octets.size()) {
    const ssize_t n = ::pread(f.fd, fin.octets.data() + lu, fin.octets.size() - lu, debut + static_cast<off_t>(lu));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    lu += static_cast<std::size_t>(n);
  }
  fin.octets.resize(lu);
  return fin;
}

}  // namespace quilbex

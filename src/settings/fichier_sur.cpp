#include "settings/fichier_sur.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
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
constexpr mode_t MODE_REGLAGE = 0664;

struct Descripteur {
  int fd = -1;
  explicit Descripteur(int f) : fd(f) {}
  ~Descripteur() {
    if (fd >= 0) ::close(fd);
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  int libere() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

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

// Created with signals held off until the handler knows its name.
int cree_temporaire(int dossier, const std::string& nom, std::string& temporaire) {
  for (int essai = 0; essai < 100; ++essai) {
    temporaire = nom_temporaire(nom);
    SignauxRetenus retenus;
    const int fd = ::openat(dossier, temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      retient_temporaire(dossier, temporaire.c_str());
      // Every member of the group reads and replaces it, whatever the
      // saver's umask.
      ::fchmod(fd, MODE_REGLAGE);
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

std::optional<std::string> lit_fichier(const Dossier& dossier, const std::string& nom, std::size_t max) {
  if (dossier.fd < 0) return std::nullopt;
  Descripteur f(::openat(dossier.fd, nom.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (f.fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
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

struct Emplacement {
  Dossier dossier;
  std::string nom;
};

// The directory of `chemin` and its last component.
Emplacement emplacement(const std::string& chemin) {
  const std::size_t barre = chemin.rfind('/');
  if (barre == std::string::npos) return {ouvre_dossier("."), chemin};
  return {ouvre_dossier(barre == 0 ? "/" : chemin.substr(0, barre)), chemin.substr(barre + 1)};
}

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

bool copie_les_octets(int source, int cible) {
  char bloc[65536];
  for (;;) {
    const ssize_t n = ::read(source, bloc, sizeof bloc);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!ecrit_tout(cible, bloc, static_cast<std::size_t>(n))) return false;
  }
}

// The copy no more open than the file: its owner, group and permission
// bits (never set-user-ID or set-group-ID, which the copier's would be);
// where the system does not let them be given, readable by the copier
// alone, since the directory's group would reach it.
void donne_les_droits(int cible, const struct stat& source) {
  const mode_t droits = source.st_mode & 0777;
  ::fchmod(cible, ::fchown(cible, source.st_uid, source.st_gid) == 0 ? droits : droits & 0700);
}

// The new file linked at the first free NAME.~N~ from `n` on.
int lie_a_la_premiere_place(const Emplacement& e, const std::string& temporaire, unsigned long n) {
  for (;; ++n) {
    const std::string nom = e.nom + ".~" + std::to_string(n) + "~";
    if (::linkat(e.dossier.fd, temporaire.c_str(), e.dossier.fd, nom.c_str(), 0) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
}

}  // namespace

bool fichier_ordinaire(const std::string& chemin) {
  Descripteur f(::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  return f.fd >= 0 && ::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode);
}

int copie_numerotee(const std::string& chemin) {
  const Emplacement e = emplacement(chemin);
  if (e.dossier.fd < 0) return e.dossier.erreur;
  Descripteur source(::openat(e.dossier.fd, e.nom.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (source.fd < 0 || ::fstat(source.fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  std::string temporaire;
  Descripteur cible(cree_temporaire(e.dossier.fd, e.nom, temporaire));
  if (cible.fd < 0) return errno;
  donne_les_droits(cible.fd, st);
  int erreur =
      copie_les_octets(source.fd, cible.fd) && ::fsync(cible.fd) == 0 && ::close(cible.libere()) == 0 ? 0 : errno;
  if (erreur == 0) erreur = lie_a_la_premiere_place(e, temporaire, derniere_copie(e.dossier, e.nom) + 1);
  SignauxRetenus retenus;
  ::unlinkat(e.dossier.fd, temporaire.c_str(), 0);
  oublie_temporaire();
  return erreur;
}

int remplace_fichier(const Dossier& dossier, const std::string& nom, std::string_view bytes) {
  if (dossier.fd < 0) return dossier.erreur;
  if (const int refus = remplacable(dossier.fd, nom)) return refus;
  retire_abandonnes(dossier, nom);
  std::string temporaire;
  Descripteur f(cree_temporaire(dossier.fd, nom, temporaire));
  if (f.fd < 0) return errno;
  const bool pret = ecrit_tout(f.fd, bytes.data(), bytes.size()) && ::fsync(f.fd) == 0 && ::close(f.libere()) == 0;
  int erreur = pret ? 0 : errno;
  {
    SignauxRetenus retenus;
    if (erreur == 0 && ::renameat(dossier.fd, temporaire.c_str(), dossier.fd, nom.c_str()) != 0) erreur = errno;
    if (erreur != 0) ::unlinkat(dossier.fd, temporaire.c_str(), 0);
    oublie_temporaire();
  }
  if (erreur != 0) return erreur;
  // The new file is in place: a directory that cannot be flushed does not
  // undo the save.
  ::fsync(dossier.fd);
  return 0;
}

}  // namespace quilbex

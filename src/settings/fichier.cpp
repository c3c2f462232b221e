#include "settings/fichier.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quilbex {
namespace {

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

bool ecrit_tout(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string dossier_de(const std::string& path) {
  const std::size_t barre = path.rfind('/');
  return barre == std::string::npos ? std::string(".") : path.substr(0, barre + 1);
}

std::string nom_de(const std::string& path) {
  const std::size_t barre = path.rfind('/');
  return barre == std::string::npos ? path : path.substr(barre + 1);
}

// A fresh name beside the target: a dot file, so that no listing of
// projects shows it, with a random tail, so that a file left by a kill
// never stands in the way of the next save.
std::string nom_temporaire(const std::string& path) {
  unsigned long long hasard = 0;
  if (getrandom(&hasard, sizeof hasard, 0) != static_cast<ssize_t>(sizeof hasard)) {
    static unsigned long long compteur = 0;
    hasard = (static_cast<unsigned long long>(getpid()) << 32) ^ ++compteur;
  }
  char queue[24];
  std::snprintf(queue, sizeof queue, ".%016llx", hasard);
  return dossier_de(path) + "." + nom_de(path) + queue;
}

// A regular file, or nothing yet: a link, a FIFO or a directory at the
// target is not ours to replace.
bool remplacable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  return errno == ENOENT;
}

int cree_temporaire(const std::string& path, std::string& nom) {
  for (int essai = 0; essai < 100; ++essai) {
    nom = nom_temporaire(path);
    const int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void synchronise_dossier(const std::string& path) {
  Descripteur d(::open(dossier_de(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd >= 0) ::fsync(d.fd);
}

}  // namespace

std::optional<std::string> lit_fichier(const std::string& path, std::size_t max) {
  Descripteur f(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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

bool remplace_fichier(const std::string& path, std::string_view bytes) {
  if (!remplacable(path)) return false;
  std::string temporaire;
  Descripteur f(cree_temporaire(path, temporaire));
  if (f.fd < 0) return false;
  const bool pret = ecrit_tout(f.fd, bytes) && ::fsync(f.fd) == 0 && ::close(f.libere()) == 0 &&
                    ::rename(temporaire.c_str(), path.c_str()) == 0;
  if (!pret) {
    ::unlink(temporaire.c_str());
    return false;
  }
  // The new file is in place: a directory that cannot be flushed does not
  // undo the save.
  synchronise_dossier(path);
  return true;
}

}  // namespace quilbex

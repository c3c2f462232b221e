#include "tool/tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstdio>

#include "screen/screen.h"

extern char** environ;

namespace quilbex {

Vecteur vecteur(const Reglages& r, std::string_view operation) {
  return {"avrdude", "-c", id_programmateur(r), "-P", texte_projet(r, port),
          "-p", texte_projet(r, uc), "-U", std::string(operation)};
}

std::string mot_memoire(std::string_view operation, std::string_view fichier, char format) {
  std::string mot = std::string(operation) + std::string(fichier);
  // avrdude reads a format, or literal bytes, after a colon in the file
  // name; a format of our own after it keeps the whole name a file.
  if (fichier.find(':') != std::string_view::npos) mot += std::string(":") + format;
  return mot;
}

std::string ligne_affichee(const Vecteur& v) {
  std::string ligne = v[0];
  for (std::size_t i = 1; i < v.size(); ++i) ligne += ' ' + v[i];
  return ligne;
}

std::string octet_hexa(int octet) {
  char hexa[8];
  std::snprintf(hexa, sizeof hexa, "0x%x", octet & 0xff);
  return hexa;
}

std::string mot_fusible_ecrit(std::string_view memoire, int octet) {
  return std::string(memoire) + ":w:" + octet_hexa(octet) + ":m";
}

std::string mot_fusible_lu(std::string_view memoire) { return std::string(memoire) + ":r:-:h"; }

namespace {

struct SignauxIgnores {
  struct sigaction interruption {}, abandon {};
  SignauxIgnores() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interruption);
    sigaction(SIGQUIT, &ignore, &abandon);
  }
  ~SignauxIgnores() {
    sigaction(SIGINT, &interruption, nullptr);
    sigaction(SIGQUIT, &abandon, nullptr);
  }
  SignauxIgnores(const SignauxIgnores&) = delete;
  SignauxIgnores& operator=(const SignauxIgnores&) = delete;
};

struct Attributs {
  posix_spawnattr_t a;
  Attributs() {
    posix_spawnattr_init(&a);
    sigset_t defaut, vide;
    sigemptyset(&defaut);
    for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaut, sig);
    sigemptyset(&vide);
    posix_spawnattr_setsigdefault(&a, &defaut);
    posix_spawnattr_setsigmask(&a, &vide);
    posix_spawnattr_setflags(&a, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~Attributs() { posix_spawnattr_destroy(&a); }
  Attributs(const Attributs&) = delete;
  Attributs& operator=(const Attributs&) = delete;
};

}  // namespace

void lance(const char* const* argv) {
  SignauxIgnores pendant_le_programme;
  Attributs attributs;
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, &attributs.a, const_cast<char* const*>(argv), environ) != 0) {
    std::printf("PROGRAMME %s INTROUVABLE : IL FAUT L'INSTALLER\n", argv[0]);
    std::fflush(stdout);
    return;
  }
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

namespace {

// What a program found on PATH writes on its standard output and error, or
// nothing when it cannot be started. Its input is empty, its status unused.
std::optional<std::string> sortie_de(const char* const* argv) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDERR_FILENO);
  pid_t pid;
  const int echec = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::optional<std::string> sortie;
  if (echec == 0) {
    sortie.emplace();
    char bloc[4096];
    for (ssize_t n; (n = read(tube[0], bloc, sizeof bloc)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      sortie->append(bloc, static_cast<std::size_t>(n));
    }
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(tube[0]);
  return sortie;
}

}  // namespace

std::optional<std::vector<std::string>> programmateurs_avrdude() {
  const char* const argv[] = {"avrdude", "-c", "?", nullptr};
  const std::optional<std::string> sortie = sortie_de(argv);
  if (!sortie) return std::nullopt;
  // Each programmer is a line "  ID   = description".
  std::vector<std::string> ids;
  std::string_view reste = *sortie;
  while (!reste.empty()) {
    const std::size_t fin = std::min(reste.find('\n'), reste.size());
    const std::string_view ligne = reste.substr(0, fin);
    reste.remove_prefix(std::min(fin + 1, reste.size()));
    const std::size_t debut = ligne.find_first_not_of(' ');
    if (debut == 0 || debut == std::string_view::npos) continue;
    const std::size_t apres = std::min(ligne.find(' ', debut), ligne.size());
    const std::size_t egal = ligne.find_first_not_of(' ', apres);
    if (egal != std::string_view::npos && ligne[egal] == '=')
      ids.emplace_back(ligne.substr(debut, apres - debut));
  }
  return ids;
}

void lance_clear() {
  const char* const argv[] = {"clear", nullptr};
  lance(argv);
}

void lance_avrdude(const Vecteur& v) {
  std::array<const char*, 10> argv{};
  for (std::size_t i = 0; i < v.size(); ++i) argv[i] = v[i].c_str();
  lance(argv.data());
}

void execute(const Vecteur& v, bool efface) {
  if (efface) lance_clear();
  lance_avrdude(v);
  touche_hors_ecran();
}

void passe_la_main(const Vecteur& v, bool efface) {
  endscreen();
  execute(v, efface);
}

}  // namespace quilbex

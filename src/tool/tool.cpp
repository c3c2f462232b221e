#include "tool/tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include "processus/signaux.h"
#include "screen/relais.h"
#include "screen/screen.h"

extern char** environ;

namespace quilbex {

Vecteur vecteur(const Reglages& r, std::string_view operation) {
  return {"avrdude",
          "-c",
          id_programmateur(r),
          "-P",
          texte_projet(r, Slot::port),
          "-p",
          texte_projet(r, Slot::uc),
          "-U",
          std::string(operation)};
}

std::string mot_memoire(std::string_view operation, std::string_view fichier, char format) {
  std::string mot = std::string(operation) + std::string(fichier);
  // avrdude reads a format, or literal bytes, after a colon in the file
  // name; a format of our own after it keeps the whole name a file.
  if (fichier.find(':') != std::string_view::npos) mot += std::string(":") + format;
  return mot;
}

namespace {

// The words of a vector, each as `mot` gives it, joined by single blanks.
template <typename Mot>
std::string joint(const Vecteur& v, Mot mot) {
  std::string ligne = mot(v[0]);
  for (std::size_t i = 1; i < v.size(); ++i) ligne += ' ' + mot(v[i]);
  return ligne;
}

}  // namespace

std::string ligne_affichee(const Vecteur& v) {
  return joint(v, [](const std::string& mot) { return mot; });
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
  struct sigaction interruption {};
  struct sigaction abandon {};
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

// The status of a child that has ended.
int attend_fin(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// How a program ended.
struct Fin {
  enum class Genre { sortie, signal, introuvable } genre;
  int valeur;
};

// Whether the child has ended, without reaping it: the fatal-signal handler
// may still have to, and its status stays for the wait that reaps it.
bool a_fini(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

void attend_sans_recolter(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

// The most that is taken in of avrdude's list, or of what is left in a
// run's pipe once it has ended.
constexpr std::size_t REPONSE_MAX = 1 << 20;

// The end of a child, seen through a pidfd where the kernel has them, else
// looked for every few milliseconds; the child is never reaped here.
struct FinDeProcessus {
  static constexpr long PAS_MS = 10;
  pid_t pid;
  int fd;
  explicit FinDeProcessus(pid_t p) : pid(p), fd(static_cast<int>(syscall(SYS_pidfd_open, p, 0))) {}
  ~FinDeProcessus() {
    if (fd >= 0) close(fd);
  }
  FinDeProcessus(const FinDeProcessus&) = delete;
  FinDeProcessus& operator=(const FinDeProcessus&) = delete;
  bool arrivee() const { return a_fini(pid); }
  // How long a poll that watches `fd` may sleep: `reste` ms, or no limit
  // for -1.
  int delai(long reste) const {
    if (fd >= 0) return static_cast<int>(reste);
    return static_cast<int>(reste < 0 ? PAS_MS : std::min(reste, PAS_MS));
  }
};

// One read of a pipe, its bytes handed to `prend`, which says false once
// it takes no more.
enum class Bloc { encore, fin, vide, plein };
template <typename Prend>
Bloc lit_un_bloc(int tube, Prend prend) {
  char bloc[16384];
  const ssize_t n = read(tube, bloc, sizeof bloc);
  if (n < 0) return errno == EINTR ? Bloc::encore : errno == EAGAIN ? Bloc::vide : Bloc::fin;
  if (n == 0) return Bloc::fin;
  return prend(bloc, static_cast<std::size_t>(n)) ? Bloc::encore : Bloc::plein;
}

// What a pipe holds once its writer has ended, read without waiting: a
// child of the writer that keeps the pipe open, or goes on writing, holds
// nothing up.
template <typename Prend>
Bloc vide_le_tube(int tube, Prend prend) {
  for (;;) {
    pollfd pfd{tube, POLLIN, 0};
    if (poll(&pfd, 1, 0) <= 0) return Bloc::vide;
    const Bloc b = lit_un_bloc(tube, prend);
    if (b != Bloc::encore) return b;
  }
}

// What came on a tool's standard output, when it goes through a pipe.
struct Capture {
  std::string debut;  // its first SORTIE_GARDEE bytes
  std::size_t octets = 0;
};

// The pipe copied to the terminal while the tool runs, then what it still
// holds, up to a bound.
void recopie(pid_t pid, int tube, Capture& capture) {
  const auto copie = [&](const char* octets, std::size_t n) {
    ecrit_tout(STDOUT_FILENO, octets, n);
    capture.debut.append(octets, std::min(n, SORTIE_GARDEE - std::min(SORTIE_GARDEE, capture.debut.size())));
    capture.octets += n;
    return true;
  };
  const FinDeProcessus fin(pid);
  bool ouvert = true;
  while (!fin.arrivee()) {
    std::array<pollfd, 2> attente = {{{ouvert ? tube : -1, POLLIN, 0}, {fin.fd, POLLIN, 0}}};
    if (poll(attente.data(), attente.size(), fin.delai(-1)) > 0 && attente[0].revents != 0)
      ouvert = lit_un_bloc(tube, copie) != Bloc::fin;
  }
  const std::size_t a_la_fin = capture.octets;
  if (ouvert)
    vide_le_tube(tube, [&](const char* octets, std::size_t n) {
      copie(octets, n);
      return capture.octets - a_la_fin < REPONSE_MAX;
    });
}

// The tool run with no shell, its standard output through a pipe when
// `capture` is given. The fatal-signal handler knows the tool from its
// start to its reaping, so that it never signals a process that is not ours.
Fin lance(const char* const* argv, Capture* capture = nullptr) {
  SignauxIgnores pendant_le_programme;
  Attributs attributs;
  std::array<int, 2> tube = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture != nullptr && pipe2(tube.data(), O_CLOEXEC) == 0)
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  pid_t pid = -1;
  int refus;
  {
    SignauxRetenus retenus;
    refus = posix_spawnp(&pid, argv[0], &actions, &attributs.a, const_cast<char* const*>(argv), environ);
    if (refus == 0) retient_outil(pid);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (tube[1] >= 0) close(tube[1]);
  if (refus == 0 && tube[0] >= 0) recopie(pid, tube[0], *capture);
  if (tube[0] >= 0) close(tube[0]);
  if (refus != 0) return {Fin::Genre::introuvable, 0};
  attend_sans_recolter(pid);
  int status;
  {
    SignauxRetenus retenus;
    status = attend_fin(pid);
    retient_outil(0);
  }
  if (WIFSIGNALED(status)) return {Fin::Genre::signal, WTERMSIG(status)};
  return {Fin::Genre::sortie, WEXITSTATUS(status)};
}

constexpr const char* AVRDUDE_INTROUVABLE = "PROGRAMME avrdude INTROUVABLE : IL FAUT L'INSTALLER";

void lance_clear() {
  const char* const argv[] = {"clear", nullptr};
  ModesPassation modes(Phase::outil);
  if (lance(argv).genre == Fin::Genre::introuvable) {
    std::fputs("PROGRAMME clear INTROUVABLE : IL FAUT L'INSTALLER\n", stdout);
    std::fflush(stdout);
  }
}

void dit_la_fin(const Fin& fin) {
  char texte[64];
  switch (fin.genre) {
    case Fin::Genre::introuvable:
      return annonce(AVRDUDE_INTROUVABLE, Ton::simple);
    case Fin::Genre::signal:
      std::snprintf(texte, sizeof texte, " INTERROMPU (SIGNAL %d) : UNE TOUCHE POUR CONTINUER ", fin.valeur);
      return annonce(texte, Ton::echec);
    case Fin::Genre::sortie:
      if (fin.valeur == 0) return annonce(" REUSSI : UNE TOUCHE POUR CONTINUER ", Ton::reussite);
      std::snprintf(texte, sizeof texte, " ECHEC (CODE %d) : UNE TOUCHE POUR CONTINUER ", fin.valeur);
      return annonce(texte, Ton::echec);
  }
}

Fin lance_avrdude(const Vecteur& v, Capture* capture = nullptr) {
  const std::string ligne = "$ " + ligne_shell(v) + "\n";
  std::fputs(ligne.c_str(), stdout);
  std::fflush(stdout);
  std::array<const char*, 10> argv{};
  for (std::size_t i = 0; i < v.size(); ++i) argv[i] = v[i].c_str();
  ModesPassation modes(Phase::outil);
  return lance(argv.data(), capture);
}

bool mot_sans_guillemets(std::string_view mot) {
  constexpr std::string_view surs = "_./:=@%+,-";
  return !mot.empty() && std::all_of(mot.begin(), mot.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || surs.find(c) != std::string_view::npos;
  });
}

std::string mot_shell(std::string_view mot) {
  if (mot_sans_guillemets(mot)) return std::string(mot);
  std::string cite = "'";
  for (char c : mot) cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return cite + "'";
}

}  // namespace

std::string ligne_shell(const Vecteur& v) { return joint(v, mot_shell); }

namespace {

enum class Reponse { lue, introuvable, muette, trop_longue, interrompue, abandonnee };
struct ListeAvrdude {
  Reponse reponse;
  std::vector<std::string> ids;
  int signal = 0;
};
// Once avrdude has closed its output, how long its end may take to come:
// a death by a signal is told apart from a kill of ours.
constexpr long DELAI_FIN_MS = 200;

// Starts `avrdude -c ?` in a process group of its own, its input empty, its
// standard output and error into `tube`.
pid_t demarre_liste(int tube) {
  const char* const argv[] = {"avrdude", "-c", "?", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, tube, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, tube, STDERR_FILENO);
  Attributs attributs;
  posix_spawnattr_setpgroup(&attributs.a, 0);
  short drapeaux = 0;
  posix_spawnattr_getflags(&attributs.a, &drapeaux);
  posix_spawnattr_setflags(&attributs.a, static_cast<short>(drapeaux | POSIX_SPAWN_SETPGROUP));
  pid_t pid = -1;
  // Held off until the handler knows the group it must kill.
  SignauxRetenus retenus;
  if (posix_spawnp(&pid, argv[0], &actions, &attributs.a, const_cast<char* const*>(argv), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid > 0) retient_groupe(pid);
  return pid;
}

using Horloge = std::chrono::steady_clock;

long reste_ms(Horloge::time_point limite) {
  const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now());
  return std::max<long>(0, static_cast<long>(reste.count()));
}

// The query under way: the pipe of avrdude's output and its process.
struct Question {
  int tube;
  const FinDeProcessus& fin;
  Horloge::time_point limite;
  std::string sortie;

  bool garde(const char* octets, std::size_t n) {
    if (sortie.size() + n > REPONSE_MAX) return false;
    sortie.append(octets, n);
    return true;
  }
  bool attend_la_fin(long ms) const {
    const Horloge::time_point jusqua = std::min(limite, Horloge::now() + std::chrono::milliseconds(ms));
    while (!fin.arrivee()) {
      const long reste = reste_ms(jusqua);
      if (reste == 0) return false;
      pollfd pfd{fin.fd, POLLIN, 0};
      poll(&pfd, fin.fd >= 0 ? 1 : 0, fin.delai(reste));
    }
    return true;
  }
};

// What avrdude answers, read until it exits or closes its output, the time
// limit, the bound or the operator's word.
Reponse lit_reponse(Question& q, const Veille* veille) {
  const auto garde = [&](const char* octets, std::size_t n) { return q.garde(octets, n); };
  int veille_fd = veille != nullptr ? veille->fd : -1;
  for (;;) {
    std::array<pollfd, 3> fds = {{{q.tube, POLLIN, 0}, {q.fin.fd, POLLIN, 0}, {veille_fd, POLLIN, 0}}};
    const long reste = reste_ms(q.limite);
    const int pret = poll(fds.data(), fds.size(), q.fin.delai(reste));
    if (pret < 0 && errno != EINTR) return Reponse::muette;
    if (fds[0].revents != 0) {
      const Bloc b = lit_un_bloc(q.tube, garde);
      if (b == Bloc::plein) return Reponse::trop_longue;
      if (b == Bloc::fin) return Reponse::lue;
      continue;
    }
    if (q.fin.arrivee()) return vide_le_tube(q.tube, garde) == Bloc::plein ? Reponse::trop_longue : Reponse::lue;
    if ((fds[2].revents & POLLIN) != 0 && veille->abandonne()) return Reponse::abandonnee;
    // A terminal that has gone away is no longer watched; its end is the
    // next key wait's to see.
    if ((fds[2].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) veille_fd = -1;
    if (reste == 0) return Reponse::muette;
  }
}

// The whole group killed and the leader reaped; its own death by a signal,
// before the kill, is told.
int termine(pid_t pid, bool fini_avant) {
  // Held off until the handler no longer knows a group that may be gone.
  SignauxRetenus retenus;
  kill(-pid, SIGKILL);
  const int status = attend_fin(pid);
  retient_groupe(0);
  return fini_avant && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Each programmer is a line "  ID   = description".
std::vector<std::string> ids_de(std::string_view reste) {
  std::vector<std::string> ids;
  while (!reste.empty()) {
    const std::size_t fin = std::min(reste.find('\n'), reste.size());
    const std::string_view ligne = reste.substr(0, fin);
    reste.remove_prefix(std::min(fin + 1, reste.size()));
    const std::size_t debut = ligne.find_first_not_of(' ');
    if (debut == 0 || debut == std::string_view::npos) continue;
    const std::size_t apres = std::min(ligne.find(' ', debut), ligne.size());
    const std::size_t egal = ligne.find_first_not_of(' ', apres);
    if (egal != std::string_view::npos && ligne[egal] == '=') ids.emplace_back(ligne.substr(debut, apres - debut));
  }
  return ids;
}

bool meme_id(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The programmer ids that the installed avrdude lists.
ListeAvrdude programmateurs_avrdude(const Veille* veille) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return {Reponse::introuvable, {}};
  const pid_t pid = demarre_liste(tube[1]);
  close(tube[1]);
  if (pid < 0) {
    close(tube[0]);
    return {Reponse::introuvable, {}};
  }
  const FinDeProcessus fin(pid);
  Question q{tube[0], fin, Horloge::now() + std::chrono::milliseconds(LIMITE_AVRDUDE_MS), {}};
  const Reponse reponse = lit_reponse(q, veille);
  const bool fini = reponse == Reponse::lue && q.attend_la_fin(DELAI_FIN_MS);
  close(q.tube);
  const int signal = termine(pid, fini);
  if (signal != 0) return {Reponse::interrompue, {}, signal};
  if (reponse != Reponse::lue) return {reponse, {}};
  return {Reponse::lue, ids_de(q.sortie)};
}

}  // namespace

Identification identifie_programmateur(std::string_view id, const Veille* veille) {
  if (id.empty()) return {Examen::vide, {}};
  if (!std::all_of(id.begin(), id.end(), imprimable)) return {Examen::invalide, {}};
  if (id.size() > static_cast<std::size_t>(ID_MAX)) return {Examen::trop_long, {}};
  const ListeAvrdude liste = programmateurs_avrdude(veille);
  switch (liste.reponse) {
    case Reponse::introuvable:
      return {Examen::introuvable, {}};
    case Reponse::muette:
      return {Examen::muet, {}};
    case Reponse::trop_longue:
      return {Examen::bavard, {}};
    case Reponse::interrompue:
      return {Examen::interrompu, {}, liste.signal};
    case Reponse::abandonnee:
      return {Examen::abandonne, {}};
    case Reponse::lue:
      break;
  }
  for (const std::string& connu : liste.ids)
    if (meme_id(connu, id)) return {Examen::connu, connu};
  return {Examen::inconnu, {}};
}

void execute(const Vecteur& v, bool efface) {
  Passation passation;
  if (efface) lance_clear();
  dit_la_fin(lance_avrdude(v));
  touche_hors_ecran();
}

void passe_la_main(const Vecteur& v, bool efface) {
  endscreen();
  execute(v, efface);
}

Lecture lit_par_avrdude(const Vecteur& v) {
  Passation passation;
  lance_clear();
  Capture capture;
  const Fin fin = lance_avrdude(v, &capture);
  dit_la_fin(fin);
  const bool reussie = fin.genre == Fin::Genre::sortie && fin.valeur == 0;
  return {reussie, capture.debut, capture.octets, touche_hors_ecran_arret()};
}

}  // namespace quilbex

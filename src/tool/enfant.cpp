/*
 * Spawns a tool, copies its output when a capture asks for it, watches for its end and reaps it.
 * lance times the run around lance_et_attend, which starts the child, lets recopie drain the pipe,
 * waits without reaping, then reaps and forgets the pid together. That order keeps the recorded
 * pid valid for the fatal-signal handler. The structs release what they hold in their destructors,
 * on each return path.
 */
#include "tool/enfant.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>

#include "processus/signaux.h"

extern char** environ;

namespace quilbex {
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

// Whether the child has ended, without reaping it: the fatal-signal handler
// may still have to, and its status stays for the wait that reaps it.
bool a_fini(pid_t pid) {
  // Zeroed because WNOHANG makes waitid succeed even while the child still runs; si_pid then stays
  // 0 and the comparison says not ended.
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

void attend_sans_recolter(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

// The pipe copied to the terminal while the tool runs, then what it still
// holds, up to a bound.
void recopie(pid_t pid, int tube, Capture& capture) {
  const auto copie = [&](const char* octets, std::size_t n) {
    if (capture.montre) ecrit_tout(STDOUT_FILENO, octets, n);
    // With garde 64, 60 bytes already kept and 10 arriving, 4 are appended. The inner min keeps
    // the unsigned subtraction from wrapping if debut is already longer than garde.
    capture.debut.append(octets, std::min(n, capture.garde - std::min(capture.garde, capture.debut.size())));
    capture.octets += n;
    return true;
  };
  const FinDeProcessus fin(pid);
  bool ouvert = true;
  while (!fin.arrivee()) {
    // poll skips a negative descriptor, so a pipe at end of file stops waking the loop, which then
    // waits on the pidfd or the timeout alone.
    std::array<pollfd, 2> attente = {{{ouvert ? tube : -1, POLLIN, 0}, {fin.fd, POLLIN, 0}}};
    if (poll(attente.data(), attente.size(), fin.delai(-1)) > 0 && attente[0].revents != 0)
      ouvert = lit_un_bloc(tube, copie) != Bloc::fin;
  }
  // The bound counts from here, so a long output during the run does not use up the allowance for
  // what is left in the pipe.
  const std::size_t a_la_fin = capture.octets;
  if (ouvert)
    vide_le_tube(tube, [&](const char* octets, std::size_t n) {
      copie(octets, n);
      return capture.octets - a_la_fin < REPONSE_MAX;
    });
}

}  // namespace

Attributs::Attributs() {
  posix_spawnattr_init(&a);
  sigset_t defaut, vide;
  sigemptyset(&defaut);
  for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaut, sig);
  sigemptyset(&vide);
  // Ignored signals stay ignored across exec, so without this the tool would inherit SIG_IGN from
  // SignauxIgnores for the interruption keys.
  posix_spawnattr_setsigdefault(&a, &defaut);
  posix_spawnattr_setsigmask(&a, &vide);
  posix_spawnattr_setflags(&a, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

Attributs::~Attributs() { posix_spawnattr_destroy(&a); }

void Attributs::groupe_a_part() {
  posix_spawnattr_setpgroup(&a, 0);
  // The flags are read back first because setflags replaces the whole set and would drop the two
  // from the constructor.
  short drapeaux = 0;
  posix_spawnattr_getflags(&a, &drapeaux);
  posix_spawnattr_setflags(&a, static_cast<short>(drapeaux | POSIX_SPAWN_SETPGROUP));
}

Actions::Actions() { posix_spawn_file_actions_init(&a); }
Actions::~Actions() { posix_spawn_file_actions_destroy(&a); }

pid_t demarre(const char* const* argv, Actions& actions, Attributs& attributs) {
#if defined(__GLIBC__) && defined(__GLIBC_PREREQ)
#if __GLIBC_PREREQ(2, 34)
  // Last, after the pipe's end is in place: as root, avrdude must not get
  // whatever the caller left open, nor anything of the program's own.
  posix_spawn_file_actions_addclosefrom_np(&actions.a, 3);
#endif
#endif
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions.a, &attributs.a, const_cast<char* const*>(argv), environ) != 0) return -1;
  return pid;
}

int attend_fin(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

FinDeProcessus::FinDeProcessus(pid_t p) : pid(p), fd(static_cast<int>(syscall(SYS_pidfd_open, p, 0))) {}

FinDeProcessus::~FinDeProcessus() {
  if (fd >= 0) close(fd);
}

bool FinDeProcessus::arrivee() const { return a_fini(pid); }

int FinDeProcessus::delai(long reste) const {
  // With a pidfd the poll wakes by itself, so the caller's limit stands; without one, -1 becomes
  // 10 ms, 25 becomes 10 and 4 stays 4.
  if (fd >= 0) return static_cast<int>(reste);
  return static_cast<int>(reste < 0 ? PAS_MS : std::min(reste, PAS_MS));
}

namespace {

// The fatal-signal handler knows the tool from its start to its reaping,
// so that it never signals a process that is not ours.
Fin lance_et_attend(const char* const* argv, Capture* capture) {
  SignauxIgnores pendant_le_programme;
  Attributs attributs;
  std::array<int, 2> tube = {-1, -1};
  Actions actions;
  if (capture != nullptr && pipe2(tube.data(), O_CLOEXEC) == 0)
    posix_spawn_file_actions_adddup2(&actions.a, tube[1], STDOUT_FILENO);
  pid_t pid;
  {
    SignauxRetenus retenus;
    pid = demarre(argv, actions, attributs);
    if (pid > 0) retient_outil(pid);
  }
  // The parent's copy of the writing end must go before reading, or the pipe would not reach end
  // of file when the tool closes its own.
  if (tube[1] >= 0) close(tube[1]);
  if (pid > 0 && tube[0] >= 0) recopie(pid, tube[0], *capture);
  if (tube[0] >= 0) close(tube[0]);
  if (pid <= 0) return {Fin::Genre::introuvable, 0};
  attend_sans_recolter(pid);
  int status;
  {
    // The child has already ended, so this wait is brief; reaping and clearing the recorded pid
    // share one scope because the number may be reused once reaped.
    SignauxRetenus retenus;
    status = attend_fin(pid);
    retient_outil(0);
  }
  if (WIFSIGNALED(status)) return {Fin::Genre::signal, WTERMSIG(status)};
  return {Fin::Genre::sortie, WEXITSTATUS(status)};
}

}  // namespace

Fin lance(const char* const* argv, Capture* capture) {
  const std::time_t debut = std::time(nullptr);
  const auto depart = std::chrono::steady_clock::now();
  Fin fin = lance_et_attend(argv, capture);
  fin.debut = debut;
  fin.duree_ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - depart).count());
  return fin;
}

}  // namespace quilbex

/*
 * Cleans up when a fatal signal arrives, then lets that signal end the process. Ordinary code
 * records beforehand what must be undone, and signal_fatal works through it: child group, terminal
 * tool, temporary file, terminal state. SignauxRetenus holds signals off while shared state
 * changes.
 */
#include "processus/signaux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace quilbex {
namespace {

constexpr std::array<int, 4> fatals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

volatile sig_atomic_t groupe_enfant = 0;
volatile sig_atomic_t outil = 0;
// How long a tool may take to end by the signal passed on to it.
constexpr int FIN_OUTIL_MS = 2000, PAS_MS = 20;

volatile sig_atomic_t temporaire_pret = 0;
// The handler reads the descriptor and name only while temporaire_pret is nonzero.
int temporaire_dossier = -1;
std::array<char, 256> temporaire_nom{};

void (*volatile restauration)() = nullptr;

// The tool on the terminal ends with the program: by the same signal, or
// killed once it has had its time.
void termine_outil(pid_t pid, int sig) {
  kill(pid, sig);
  for (int attendu = 0; attendu < FIN_OUTIL_MS; attendu += PAS_MS) {
    // 0 means the tool still runs; its pid or an error ends the wait.
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    poll(nullptr, 0, PAS_MS);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

extern "C" void signal_fatal(int sig) {
  const int errno_avant = errno;
  if (const pid_t g = groupe_enfant; g > 0) {
    // A negative pid addresses the whole group, hence the test for g above 0. Only the group's
    // leader is reaped.
    kill(-g, SIGKILL);
    waitpid(g, nullptr, 0);
  }
  if (const pid_t o = outil; o > 0) termine_outil(o, sig);
  if (temporaire_pret) unlinkat(temporaire_dossier, temporaire_nom.data(), 0);
  // Runs once the tool has ended, so the tool cannot change the terminal afterwards.
  if (void (*restaure)() = restauration) restaure();
  signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs, so it stays pending and takes its default action
  // on return.
  raise(sig);
  errno = errno_avant;
}

}  // namespace

void installe_signaux_fatals() {
  struct sigaction sa {};
  sa.sa_handler = signal_fatal;
  sigemptyset(&sa.sa_mask);
  // Blocking all four keeps a second fatal signal from interrupting the cleanup.
  for (int sig : fatals) sigaddset(&sa.sa_mask, sig);
  // The handler of a continue would set the terminal's modes, from the
  // background too.
  sigaddset(&sa.sa_mask, SIGCONT);
  for (int sig : fatals) {
    struct sigaction avant {};
    sigaction(sig, nullptr, &avant);
    if (avant.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
  }
}

void retient_groupe(pid_t groupe) { groupe_enfant = groupe; }
void retient_outil(pid_t pid) { outil = pid; }

void retient_temporaire(int dossier, const char* nom) {
  SignauxRetenus retenus;
  temporaire_pret = 0;
  temporaire_dossier = dossier;
  // At most 255 bytes are copied and the last stays zero, so the name is terminated; it must fit
  // in that length.
  std::strncpy(temporaire_nom.data(), nom, temporaire_nom.size() - 1);
  temporaire_pret = 1;
}

void oublie_temporaire() { temporaire_pret = 0; }

void enregistre_restauration(void (*restaure)()) { restauration = restaure; }

bool ecrit_tout(int fd, const char* octets, std::size_t n) {
  while (n > 0) {
    const ssize_t ecrits = write(fd, octets, n);
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller.
      if (ecrits == 0) errno = EIO;
      return false;
    }
    octets += ecrits;
    n -= static_cast<std::size_t>(ecrits);
  }
  return true;
}

SignauxRetenus::SignauxRetenus() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : fatals) sigaddset(&s, sig);
  sigprocmask(SIG_BLOCK, &s, &avant_);
}

SignauxRetenus::SignauxRetenus(int seul) {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, seul);
  sigprocmask(SIG_BLOCK, &s, &avant_);
}
// Restores the saved mask instead of unblocking, so an inner guard leaves an outer one's signals
// held.
SignauxRetenus::~SignauxRetenus() { sigprocmask(SIG_SETMASK, &avant_, nullptr); }

}  // namespace quilbex

/*
 * Restores the terminal and removes leftovers when a fatal signal ends the program. Ordinary code
 * records in file-level variables what must be undone, and the handler reads them, since it cannot
 * ask curses or allocate. Flags and sentinel values tell it which records count.
 */
#include "screen/signaux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace quilbex {
namespace {

constexpr std::array<int, 4> fatals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

volatile sig_atomic_t groupe_enfant = 0;

volatile sig_atomic_t temporaire_pret = 0;
int temporaire_dossier = -1;
std::array<char, 256> temporaire_nom{};

struct termios modes_initiaux;
int fd_terminal = -1;
std::array<char, 256> sortie_plein_ecran{};
std::size_t sortie_longueur = 0;
volatile sig_atomic_t plein_ecran_actif = 0;


extern "C" void signal_fatal(int sig) {
  const int errno_avant = errno;
  // Zero means no child; the test also matters because kill(-0) would signal the program's own
  // group.
  if (const pid_t g = groupe_enfant; g > 0) {
    kill(-g, SIGKILL);
    waitpid(g, nullptr, 0);
  }
  if (temporaire_pret) unlinkat(temporaire_dossier, temporaire_nom.data(), 0);
  if (plein_ecran_actif) ecrit_tout(STDOUT_FILENO, sortie_plein_ecran.data(), sortie_longueur);
  if (fd_terminal >= 0) tcsetattr(fd_terminal, TCSANOW, &modes_initiaux);
  signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs, so this one stays pending and ends the process
  // by default action on return.
  raise(sig);
  errno = errno_avant;
}

}  // namespace

void installe_signaux_fatals() {
  struct sigaction sa {};
  sa.sa_handler = signal_fatal;
  sigemptyset(&sa.sa_mask);
  for (int sig : fatals) sigaddset(&sa.sa_mask, sig);
  for (int sig : fatals) {
    struct sigaction avant {};
    sigaction(sig, nullptr, &avant);
    // A signal ignored at start, as SIGHUP is under nohup, stays ignored.
    if (avant.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
  }
}

void retient_groupe(pid_t groupe) { groupe_enfant = groupe; }

void retient_temporaire(int dossier, const char* nom) {
  SignauxRetenus retenus;
  temporaire_pret = 0;
  temporaire_dossier = dossier;
  // The last byte is never written and stays zero, so the name is terminated.
  std::strncpy(temporaire_nom.data(), nom, temporaire_nom.size() - 1);
  temporaire_pret = 1;
}

void oublie_temporaire() { temporaire_pret = 0; }

void retient_modes_initiaux(int fd) {
  if (tcgetattr(fd, &modes_initiaux) == 0) fd_terminal = fd;
}

void retient_sortie_plein_ecran(const char* octets, unsigned long longueur) {
  sortie_longueur = std::min<std::size_t>(longueur, sortie_plein_ecran.size());
  std::memcpy(sortie_plein_ecran.data(), octets, sortie_longueur);
}

void plein_ecran_en_cours(bool actif) { plein_ecran_actif = actif ? 1 : 0; }

// After a short write the rest is retried: 4 of 10 bytes written leaves 6. A zero return sets EIO,
// so errno explains every false.
bool ecrit_tout(int fd, const char* octets, std::size_t n) {
  while (n > 0) {
    const ssize_t ecrits = write(fd, octets, n);
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) {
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
// Puts back the earlier mask instead of unblocking, so an inner guard leaves an outer one's
// signals held.
SignauxRetenus::~SignauxRetenus() { sigprocmask(SIG_SETMASK, &avant_, nullptr); }

}  // namespace quilbex

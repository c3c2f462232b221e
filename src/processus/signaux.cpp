#include "processus/signaux.h"

#include <fcntl.h>
#include <poll.h>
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
volatile sig_atomic_t outil = 0;
// How long a tool may take to end by the signal passed on to it.
constexpr int FIN_OUTIL_MS = 2000, PAS_MS = 20;

volatile sig_atomic_t temporaire_pret = 0;
int temporaire_dossier = -1;
std::array<char, 256> temporaire_nom{};

struct termios modes_initiaux;
int fd_terminal = -1;
std::array<char, 256> sortie_plein_ecran{};
std::size_t sortie_longueur = 0;
volatile sig_atomic_t plein_ecran_actif = 0;

// The tool on the terminal ends with the program: by the same signal, or
// killed once it has had its time.
void termine_outil(pid_t pid, int sig) {
  kill(pid, sig);
  for (int attendu = 0; attendu < FIN_OUTIL_MS; attendu += PAS_MS) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    poll(nullptr, 0, PAS_MS);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Setting the terminal from the background would stop the program on
// SIGTTOU instead of ending it.
bool terminal_a_nous(int fd) {
  if (tcgetpgrp(fd) == getpgrp()) return true;
  sigset_t masque;
  struct sigaction action {};
  return (sigprocmask(SIG_BLOCK, nullptr, &masque) == 0 && sigismember(&masque, SIGTTOU) == 1) ||
         (sigaction(SIGTTOU, nullptr, &action) == 0 && action.sa_handler == SIG_IGN);
}

extern "C" void signal_fatal(int sig) {
  const int errno_avant = errno;
  if (const pid_t g = groupe_enfant; g > 0) {
    kill(-g, SIGKILL);
    waitpid(g, nullptr, 0);
  }
  if (const pid_t o = outil; o > 0) termine_outil(o, sig);
  if (temporaire_pret) unlinkat(temporaire_dossier, temporaire_nom.data(), 0);
  const bool a_nous = terminal_a_nous(fd_terminal >= 0 ? fd_terminal : STDOUT_FILENO);
  if (plein_ecran_actif && a_nous) ecrit_tout(STDOUT_FILENO, sortie_plein_ecran.data(), sortie_longueur);
  if (fd_terminal >= 0 && a_nous) tcsetattr(fd_terminal, TCSANOW, &modes_initiaux);
  signal(sig, SIG_DFL);
  raise(sig);
  errno = errno_avant;
}

}  // namespace

void installe_signaux_fatals() {
  struct sigaction sa {};
  sa.sa_handler = signal_fatal;
  sigemptyset(&sa.sa_mask);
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
SignauxRetenus::~SignauxRetenus() { sigprocmask(SIG_SETMASK, &avant_, nullptr); }

}  // namespace quilbex

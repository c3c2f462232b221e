// What a fatal signal gives back of the terminal: the modes from before
// start and, while full-screen mode is active, the bytes that leave it.
// Everything is prepared ahead, since the process room's handler calls this
// where nothing but async-signal-safe functions may run.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "processus/signaux.h"
#include "screen/interne.h"

namespace quilbex {
namespace {

struct termios modes_initiaux;
int fd_terminal = -1;
std::array<char, 256> sortie_plein_ecran{};
std::size_t sortie_longueur = 0;
volatile sig_atomic_t plein_ecran_actif = 0;

// Setting the terminal from the background would stop the program on
// SIGTTOU instead of ending it.
bool terminal_a_nous(int fd) {
  if (tcgetpgrp(fd) == getpgrp()) return true;
  sigset_t masque;
  struct sigaction action {};
  return (sigprocmask(SIG_BLOCK, nullptr, &masque) == 0 && sigismember(&masque, SIGTTOU) == 1) ||
         (sigaction(SIGTTOU, nullptr, &action) == 0 && action.sa_handler == SIG_IGN);
}

void restaure_terminal() {
  const bool a_nous = terminal_a_nous(fd_terminal >= 0 ? fd_terminal : STDOUT_FILENO);
  if (plein_ecran_actif && a_nous) ecrit_tout(STDOUT_FILENO, sortie_plein_ecran.data(), sortie_longueur);
  if (fd_terminal >= 0 && a_nous) tcsetattr(fd_terminal, TCSANOW, &modes_initiaux);
}

}  // namespace

void retient_modes_initiaux(int fd) {
  if (fd >= 0 && tcgetattr(fd, &modes_initiaux) == 0) fd_terminal = fd;
  enregistre_restauration(restaure_terminal);
}

void retient_sortie_plein_ecran(const char* octets, std::size_t longueur) {
  sortie_longueur = std::min(longueur, sortie_plein_ecran.size());
  std::memcpy(sortie_plein_ecran.data(), octets, sortie_longueur);
}

void plein_ecran_en_cours(bool actif) { plein_ecran_actif = actif ? 1 : 0; }

}  // namespace quilbex

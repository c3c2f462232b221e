#include "screen/relais.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "processus/signaux.h"
#include "screen/interne.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

// For the life of this guard, Ctrl-Z stops the program as a plain command
// would (curses' own handler is put back after), and a continue puts back
// the modes of the moment with nothing of the full screen.
struct Passation {
  Passation();
  ~Passation();
  Passation(const Passation&) = delete;
  Passation& operator=(const Passation&) = delete;
};

// The two phases of the hand-off. While the tool runs: canonical, no echo,
// signal keys on. At the key wait after it: one byte at a time, no echo,
// no signal keys and no flow control.
enum class Phase { outil, attente };

// The modes of a phase for the life of the guard, those before put back
// after it; a continue meanwhile puts back the phase's modes.
struct ModesPassation {
  explicit ModesPassation(Phase phase);
  ~ModesPassation();
  ModesPassation(const ModesPassation&) = delete;
  ModesPassation& operator=(const ModesPassation&) = delete;

 private:
  struct termios avant_ {};
  bool terminal_ = false;
};

// What a continue puts back: the modes of the phase under way and, at the
// key wait, the verdict. Set with SIGCONT held off.
struct termios modes_du_moment;
volatile sig_atomic_t modes_connus = 0;
std::array<char, 512> verdict{};
std::size_t verdict_longueur = 0;
volatile sig_atomic_t verdict_a_redire = 0;

extern "C" void reprise(int) {
  const int errno_avant = errno;
  // From the background this stops again on SIGTTOU, until fg.
  if (modes_connus) tcsetattr(STDIN_FILENO, TCSADRAIN, &modes_du_moment);
  if (verdict_a_redire) ecrit_tout(STDOUT_FILENO, verdict.data(), verdict_longueur);
  errno = errno_avant;
}

void au_moment(const struct termios& modes) {
  SignauxRetenus retenu(SIGCONT);
  modes_du_moment = modes;
  modes_connus = 1;
}

struct sigaction arret_avant, reprise_avant;

// One byte; with `suite`, only one that follows within the escape delay, as
// the bytes of one key do. -1 when none comes.
int octet(bool suite) {
  unsigned char c = 0;
  for (;;) {
    if (suite) {
      pollfd pfd{STDIN_FILENO, POLLIN, 0};
      const int pret = poll(&pfd, 1, get_escdelay());
      if (pret < 0 && errno == EINTR) continue;
      if (pret <= 0) return -1;
    }
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      remet_bloquant();
      continue;
    }
    return -1;
  }
}

std::string* tampon_verdict = nullptr;
int ajoute_au_verdict(int c) {
  tampon_verdict->push_back(static_cast<char>(c));
  return c;
}

void capacite(std::string& dans, const char* nom, int parametre = -1) {
  const char* s = chaine_terminfo(nom);
  if (s == nullptr) return;
  tampon_verdict = &dans;
  tputs(parametre >= 0 ? tiparm(s, parametre) : s, 1, ajoute_au_verdict);
  tampon_verdict = nullptr;
}

Passation::Passation() {
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  sigaction(SIGTSTP, &defaut, &arret_avant);
  struct sigaction sa {};
  sa.sa_handler = reprise;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGCONT, &sa, &reprise_avant);
}

Passation::~Passation() {
  sigaction(SIGCONT, &reprise_avant, nullptr);
  sigaction(SIGTSTP, &arret_avant, nullptr);
  modes_connus = 0;
  verdict_a_redire = 0;
}

ModesPassation::ModesPassation(Phase phase) : terminal_(tcgetattr(STDIN_FILENO, &avant_) == 0) {
  if (!terminal_) return;
  struct termios modes = avant_;
  if (phase == Phase::outil) {
    modes.c_lflag |= ICANON | ISIG;
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  } else {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  }
  au_moment(modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

ModesPassation::~ModesPassation() {
  if (!terminal_) return;
  au_moment(avant_);
  tcsetattr(STDIN_FILENO, TCSANOW, &avant_);
}

// Words in the colours of a tone.
void en_ton(std::string& octets, Ton ton, std::string_view mots) {
  if (ton != Ton::simple) {
    if (en_couleurs()) {
      capacite(octets, "setaf", COLOR_WHITE);
      capacite(octets, "setab", ton == Ton::reussite ? COLOR_BLUE : COLOR_RED);
    } else {
      capacite(octets, ton == Ton::reussite ? "bold" : "rev");
    }
  }
  octets += mots;
  if (ton != Ton::simple) capacite(octets, "sgr0");
}

// The verdict on a line of its own, and the line after it if any, the
// cursor left after them; written again if the program is continued at
// the key wait that follows.
void annonce(const Verdict& v) {
  std::string octets = "\r\n";
  en_ton(octets, v.ton, v.texte);
  if (!v.refus.empty()) en_ton(octets, Ton::echec, v.refus);
  if (!v.suite.empty()) {
    octets += "\r\n";
    en_ton(octets, Ton::echec, v.suite);
  }
  SignauxRetenus retenu(SIGCONT);
  verdict_longueur = std::min(octets.size(), verdict.size());
  octets.copy(verdict.data(), verdict_longueur);
  std::fflush(stdout);
  ecrit_tout(STDOUT_FILENO, verdict.data(), verdict_longueur);
  verdict_a_redire = 1;
}

struct ToucheLue {
  std::string octets;  // as the terminal sent them
  bool echappement_seul = false;
};

// The verdict, then the key after it, with the wait's modes in place from
// before the verdict: output stopped by a Ctrl-S during the run would hold
// it, and the program with it.
ToucheLue lit_touche_hors_ecran(const Verdict& verdict_du_pas) {
  remet_bloquant();
  // Signal keys are off, so that Ctrl-C is a key; the suspend character
  // still stops the program, as at every other wait.
  struct termios avant {};
  const cc_t suspension = tcgetattr(STDIN_FILENO, &avant) == 0 ? avant.c_cc[VSUSP] : _POSIX_VDISABLE;
  int c;
  ToucheLue touche;
  {
    ModesPassation modes(Phase::attente);
    tcflow(STDOUT_FILENO, TCOON);
    annonce(verdict_du_pas);
    // What was typed while the tool ran was not meant for this wait.
    tcflush(STDIN_FILENO, TCIFLUSH);
    while ((c = octet(false)) >= 0 && suspension != _POSIX_VDISABLE && c == suspension) raise(SIGTSTP);
    if (c >= 0) touche.octets.push_back(static_cast<char>(c));
    if (c == ECHAPPEMENT) {
      const auto suivant = [&touche] {
        const int o = octet(true);
        if (o >= 0) touche.octets.push_back(static_cast<char>(o));
        return o;
      };
      touche.echappement_seul = reste_de_sequence(suivant) == Echappement::seule;
    }
    verdict_a_redire = 0;
  }
  if (c < 0) fin_terminal();
  return touche;
}

// Whether the key asks to stop: F8 (the terminal's kf8 bytes) or a lone
// Escape.
bool arret(const ToucheLue& touche) {
  const char* f8 = chaine_terminfo("kf8");
  return touche.echappement_seul || (f8 != nullptr && touche.octets == f8);
}

}  // namespace

bool passe_la_main(const Etape& etape, Retour retour) {
  const bool garde = retour == Retour::garde && en_plein_ecran();
  if (garde) garde_ecran();
  if (en_plein_ecran()) endscreen();
  bool stop;
  {
    Passation passation;
    Verdict fin;
    {
      ModesPassation modes(Phase::outil);
      fin = etape();
    }
    stop = arret(lit_touche_hors_ecran(fin));
  }
  if (garde) rend_ecran_garde();
  return stop;
}

}  // namespace quilbex

#include "tool/question.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <vector>

#include "processus/message.h"
#include "processus/signaux.h"
#include "settings/settings.h"
#include "tool/enfant.h"

namespace quilbex {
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
  Actions actions;
  posix_spawn_file_actions_addopen(&actions.a, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions.a, tube, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions.a, tube, STDERR_FILENO);
  Attributs attributs;
  attributs.groupe_a_part();
  // Held off until the handler knows the group it must kill.
  SignauxRetenus retenus;
  const pid_t pid = demarre(argv, actions, attributs);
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
    if (egal_sans_casse(connu, id)) return {Examen::connu, connu};
  return {Examen::inconnu, {}};
}

}  // namespace quilbex

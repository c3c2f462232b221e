// The process of a tool: its spawn with no shell, the pipe of its output,
// the watch on its end and its reaping. What the framed run and the
// programmer query share.
#pragma once

#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <string>

namespace quilbex {

// Attributes of every child: the fatal signals and the interruption keys'
// at their default, no signal held.
struct Attributs {
  posix_spawnattr_t a;
  Attributs();
  ~Attributs();
  Attributs(const Attributs&) = delete;
  Attributs& operator=(const Attributs&) = delete;
  // In a process group of its own, that it leads.
  void groupe_a_part();
};

// The file actions of one spawn.
struct Actions {
  posix_spawn_file_actions_t a;
  Actions();
  ~Actions();
  Actions(const Actions&) = delete;
  Actions& operator=(const Actions&) = delete;
};

// The child spawned from the search path, or -1. It gets descriptors 0, 1
// and 2 and no other, where the C library can close the rest at its start.
pid_t demarre(const char* const* argv, Actions& actions, Attributs& attributs);

// The status of a child that has ended, reaping it.
int attend_fin(pid_t pid);

// The most that is taken in of avrdude's list, or of what is left in a
// run's pipe once it has ended.
inline constexpr std::size_t REPONSE_MAX = 1 << 20;

// The end of a child, seen through a pidfd where the kernel has them, else
// looked for every few milliseconds; the child is never reaped here.
struct FinDeProcessus {
  static constexpr long PAS_MS = 10;
  pid_t pid;
  int fd;
  explicit FinDeProcessus(pid_t p);
  ~FinDeProcessus();
  FinDeProcessus(const FinDeProcessus&) = delete;
  FinDeProcessus& operator=(const FinDeProcessus&) = delete;
  bool arrivee() const;
  // How long a poll that watches `fd` may sleep: `reste` ms, or no limit
  // for -1.
  int delai(long reste) const;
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

// How a program ended, when it started and how long it ran (until its
// start failed, for one not found).
struct Fin {
  enum class Genre { sortie, signal, introuvable } genre;
  int valeur;
  std::time_t debut = 0;
  long duree_ms = 0;
};

// How much of a read's output is kept, unless a capture asks for more.
inline constexpr std::size_t SORTIE_GARDEE = 64;

// What came on a tool's standard output, when it goes through a pipe.
struct Capture {
  std::string debut;  // its first `garde` bytes
  std::size_t octets = 0;
  std::size_t garde = SORTIE_GARDEE;
  bool montre = true;  // copied to the terminal as it comes
};

// The tool run on the terminal with no shell, SIGINT and SIGQUIT ignored
// meanwhile as system(3) does; its standard output through a pipe, copied
// to the terminal as it comes unless `montre` says not, when `capture` is
// given.
Fin lance(const char* const* argv, Capture* capture = nullptr);

}  // namespace quilbex

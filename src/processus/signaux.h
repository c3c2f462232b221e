// The fatal signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM): what the program
// leaves behind when one ends it. Everything the handler needs is prepared
// ahead, since it may call nothing but async-signal-safe functions.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>

namespace quilbex {

// Installs the handler for each fatal signal not ignored at start (nohup's
// stays ignored). Curses takes over only signals still at their default,
// so this comes before it starts.
void installe_signaux_fatals();

// A tool run in a process group of its own, which a fatal signal kills
// first (and reaps): 0 when none runs.
void retient_groupe(pid_t groupe);
// A tool run on the terminal, in the program's own group: a fatal signal
// is passed on to it, and the program ends after it. 0 when none runs.
void retient_outil(pid_t pid);

// A temporary file that a fatal signal removes: the name relative to the
// directory descriptor. Signals are held off while a name is set or
// cleared, so that the handler never sees half of one.
void retient_temporaire(int dossier, const char* nom);
void oublie_temporaire();

// What the terminal's owner gives back when a fatal signal ends the
// program, called from the handler: it may call nothing but
// async-signal-safe functions.
void enregistre_restauration(void (*restaure)());

// All of `n` bytes written to `fd`, retried after an interruption; safe in
// a signal handler. False, with errno set, when the descriptor takes no more.
bool ecrit_tout(int fd, const char* octets, std::size_t n);

// Fatal signals, or only `seul`, held off for the life of this guard.
struct SignauxRetenus {
  SignauxRetenus();
  explicit SignauxRetenus(int seul);
  ~SignauxRetenus();
  SignauxRetenus(const SignauxRetenus&) = delete;
  SignauxRetenus& operator=(const SignauxRetenus&) = delete;

 private:
  sigset_t avant_;
};

}  // namespace quilbex

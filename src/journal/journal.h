// The journal of runs: one line for each avrdude run on a chip, appended to
// journal.csv in the data directory, and the same record in the system log.
// It knows neither screens nor tools: it is handed what a run was.
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/fichier_sur.h"

namespace quilbex {

inline constexpr const char* NOM_JOURNAL = "journal.csv";
inline constexpr std::string_view ENTETE_JOURNAL =
    "date,utilisateur,operation,programmateur,port,puce,fichier,sha256,octet,commande,resultat,duree_ms\r\n";
inline constexpr int CHAMPS_JOURNAL = 12;
// So that the lines of two programs never interleave, each is one write of
// at most this many bytes.
inline constexpr std::size_t LIGNE_MAX = 4000;

// One run on a chip, as recorded.
struct Execution {
  std::time_t debut = 0;      // when it started
  std::string utilisateur;    // login name of the real user id, else its number
  std::string operation;      // ECRIRE FLASH, LIRE FUSIBLE BAS...
  std::string programmateur;  // the vector's -c word
  std::string port;
  std::string puce;
  std::string fichier;   // the .HEX name, empty for fuses
  std::string sha256;    // of that file, empty when it cannot be read
  std::string octet;     // a fuse byte written or read, as the screen shows it
  std::string commande;  // the vector's words joined by blanks
  std::string resultat;  // REUSSI, ECHEC n, INTERROMPU s, ABSENT
  long duree_ms = 0;
};

// How a run ended, in the journal's words.
std::string resultat_reussi();
std::string resultat_echec(int code);
std::string resultat_interrompu(int signal);
std::string resultat_absent();

// 2026-12-26T14:03:07+01:00: local time with its offset, to the second.
std::string date_iso(std::time_t t);
std::string utilisateur_reel();
// The SHA-256 of the file a .HEX name names, in lower-case hexadecimal;
// empty when it cannot be read.
std::string empreinte_sha256(const std::string& chemin);

// A field as RFC 4180 writes it: quoted, a quote inside doubled, when and
// only when it holds a comma, a quote or a blank.
std::string champ_csv(std::string_view champ);
// The record's line, ended by CR LF, never longer than LIGNE_MAX.
std::string ligne_journal(const Execution& e);
// The system log's message: OPERATION part=... fichier=... sha256=...
// octet=... resultat=...
std::string message_systeme(const Execution& e);
// Whether the system log takes it as a success (LOG_INFO) or not.
int priorite_systeme(const Execution& e);

// The line appended to the journal in `racine`, the data directory: 0, or
// the errno of the refusal (EEXIST for a link, a FIFO, a device or a
// directory in the journal's place).
int ecrit_ligne_journal(const Dossier& racine, const Execution& e);
// The line appended to the journal in `racine`, the data directory, and
// the message sent to the system log, whatever became of the line. Gives 0,
// or the errno of the refusal (EEXIST for a link, a FIFO, a device or a
// directory in the journal's place).
int journalise(const Dossier& racine, const Execution& e);

// How much of the journal's end the screen reads.
inline constexpr std::size_t FIN_LUE = 64 * 1024;
// The fields of a line as RFC 4180 reads them, when it holds exactly
// CHAMPS_JOURNAL of them and the first is a date as date_iso writes it.
std::optional<std::array<std::string, CHAMPS_JOURNAL>> champs_journal(std::string_view ligne);
// The lines of the journal's last FIN_LUE bytes, oldest first: the first,
// cut, line of that window and the header left out.
std::vector<std::string> lignes_du_journal(const Dossier& racine);

}  // namespace quilbex

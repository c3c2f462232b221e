// Stored settings: the programmer file and the 45-byte project record in the
// current and named project files, with the options' slots after it.
#pragma once

#include <sys/types.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/fichier_sur.h"

namespace quilbex {

inline constexpr std::string_view DATA_DIR = QUILBEX_DATA_DIR;
inline constexpr const char* NOM_PROGRAMMATEUR = "programmateur.txt";
inline constexpr const char* NOM_PROJETS = "projet";
inline constexpr const char* NOM_COURANT = "proj.prj";

// The data directory and its projet/, opened once per command: every file
// below them is reached through these descriptors. A projet/ that is a link
// or not a directory counts as absent.
struct Donnees {
  Dossier racine;
  Dossier projets;
};
Donnees ouvre_donnees();

// Paths as the operator reads them in messages.
std::string chemin_donnees();        // DATA_DIR without its trailing slash
std::string chemin_programmateur();  // DATA_DIR programmateur.txt
std::string chemin_projets();        // DATA_DIR projet

inline constexpr int SLOT = 15;
inline constexpr int TEXTE_SLOT = 14;
inline constexpr int RECORD = 3 * SLOT;
// The record and the three options' slots that follow it in the same file,
// stored only when one of them is set.
inline constexpr int RECORD_OPTIONS = 6 * SLOT;
inline constexpr int ID_MAX = 13;

enum class Slot { hex_file = 0, port = 1, uc = 2, baud = 3, bitclock = 4, reset1200 = 5 };

// The record and its options' slots, NUL where the file stops.
using ProjectRecord = std::array<char, RECORD_OPTIONS>;

// A slot made from a form field of `largeur` characters (at most 14): every
// blank (any byte below '!') becomes NUL, and so does every byte after the
// field's.
void fait_slot(char* slot, const char* field, int largeur = TEXTE_SLOT);
// Where the new-project form holds each value, and how wide it is.
struct ChampProjet {
  int debut;
  int largeur;
};
inline constexpr std::array<ChampProjet, 6> CHAMPS_PROJET = {{{14, 14}, {28, 14}, {42, 14}, {56, 7}, {63, 8}, {71, 1}}};
inline constexpr int VALEURS_PROJET = 72;
// The record that the new-project form holds, each slot from its field.
ProjectRecord fait_record(const char* values);
// The bytes a file holds for it: 45, or 90 when an option is set.
std::string_view octets_projet(const ProjectRecord& r);

// The options a project may hold, each checked by its rule. The text of a
// slot before its first NUL is what is checked, and any byte after that NUL
// but a NUL is refused: the form's text up to its first blank, nothing
// after it.
inline constexpr std::array<Slot, 3> OPTIONS = {Slot::baud, Slot::bitclock, Slot::reset1200};
// BAUDS: blank, or one of the usual rates.
bool bauds_valides(std::string_view texte);
// ISP -B: blank, or a number above 0 (digits, at most one . between
// digits), then nothing, Hz, kHz or MHz.
bool horloge_valide(std::string_view texte);
// 1200 BD: blank, or O (o in the form).
bool reset_valide(std::string_view texte);
bool option_valide(const ProjectRecord& r, Slot option);
// The bytes a stored text may hold: no blank, no control byte.
inline bool imprimable(char c) { return c >= '!' && c <= '~'; }
// The bytes of a slot before its first byte outside '!'..'~', never more
// than 14: a hand-edited control byte can neither reach the terminal nor
// make the line shown before a run differ from the vector that runs.
std::string texte_slot(const ProjectRecord& record, Slot slot);
// The options of a current project that holds only valid ones, as avrdude
// takes them (-b 57600 -B 10), and nothing when one of them fails its rule.
struct OptionsProjet {
  std::string bauds;
  std::string horloge;
  bool reset = false;
};
std::optional<OptionsProjet> options_projet(const ProjectRecord& r);

// The project name typed in a 14-character field, by the slot rule.
std::string nom_projet(const char* field);
// A name that stays inside the projects directory.
bool nom_valide(std::string_view nom);
// A .HEX name that stays below the working directory and out of what a
// shell or a daemon runs there: not absolute, neither an option nor the
// terminal (-), no component that begins with a dot (., .., .bashrc,
// .ssh/rc). Anyone in the group may have written it, for whoever runs a
// command; what the name reaches is judged again when it runs.
bool hex_dans_le_repertoire(std::string_view nom);
// No AVR's memory is near this: a larger .HEX file is neither copied nor
// read over.
inline constexpr off_t TAILLE_HEX_MAX = 16 * 1024 * 1024;

// Who may have written a settings file: its owner, and whether its group or
// anyone else may write it too.
struct Auteur {
  uid_t uid = 0;
  bool partage = false;
};

// Each reader opens its file once and says whether it found one: nothing
// when the file is missing, unreadable, a link or anything but a regular
// file. `auteur`, when given, takes who may have written the file read.
std::optional<std::string> lit_programmateur(const Donnees& d, Auteur* auteur = nullptr);
std::optional<ProjectRecord> lit_projet(const Donnees& d, Auteur* auteur = nullptr);

enum class Copie { faite, source_illisible, echec_ecriture };
// The saved project `nom` of projet/ made current; `erreur`, when given,
// takes the errno of a refused write.
Copie cpfich(const Donnees& d, const std::string& nom, int* erreur = nullptr);

// Each save replaces its file whole and gives 0, or leaves it byte for byte
// as it was and gives the errno of the refusal.
int ecrit_projet(const Donnees& d, const std::string& nom, const ProjectRecord& record);
int ecrit_programmateur(const Donnees& d, std::string_view id);

// The saved projects that the load command would accept, in byte order of
// their names: the first PROJETS_GARDES of them, and how many there are.
inline constexpr int PROJETS_GARDES = 36;
struct ListeProjets {
  std::array<std::string, PROJETS_GARDES> noms;
  int gardes = 0;
  long total = 0;
};
ListeProjets liste_projets(const Donnees& d);

// What a command runs with: the programmer file and the current project,
// each read once.
struct Reglages {
  std::optional<std::string> programmateur;
  std::optional<ProjectRecord> projet;
  Auteur auteur_programmateur;
  Auteur auteur_projet;
};
Reglages lit_reglages(const Donnees& d);

// Run by root, the program takes a setting that steers avrdude only from a
// file that root alone can have written: what anyone else wrote would run
// with root's rights. The file refused first and its owner, or nothing.
enum class Fichier { programmateur, projet };
struct Etranger {
  Fichier fichier;
  uid_t uid;
};
std::optional<Etranger> reglage_etranger(const Reglages& r);

// The text of the programmer file and a slot of the current project, empty
// when the file was not found.
std::string id_programmateur(const Reglages& r);
std::string texte_projet(const Reglages& r, Slot slot);
// The current project's options; a missing project has none.
std::optional<OptionsProjet> options_reglages(const Reglages& r);

}  // namespace quilbex

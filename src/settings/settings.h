// Stored settings: the programmer file, the 45-byte project record in the
// current and named project files, and the context headers that show them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quilbex {

inline constexpr std::string_view DATA_DIR = QUILBEX_DATA_DIR;

std::string chemin_programmateur();  // DATA_DIR programmateur.txt
std::string chemin_projets();        // DATA_DIR projet/
std::string chemin_courant();        // DATA_DIR projet/proj.prj

inline constexpr int SLOT = 15;
inline constexpr int TEXTE_SLOT = 14;
inline constexpr int RECORD = 3 * SLOT;
inline constexpr int ID_MAX = 13;

enum Slot { hex_file = 0, port = 1, uc = 2 };

using ProjectRecord = std::array<char, RECORD>;

// A slot made from a 14-character form field: every blank (any byte below
// '!') becomes NUL, and byte 14 is always NUL.
void fait_slot(char* slot, const char* field);
// The record that the new-project form holds at values 14, 28 and 42.
ProjectRecord fait_record(const char* values);
// The bytes a stored text may hold: no blank, no control byte.
inline bool imprimable(char c) { return c >= '!' && c <= '~'; }
// The bytes of a slot before its first byte outside '!'..'~', never more
// than 14: a hand-edited control byte can neither reach the terminal nor
// make the line shown before a run differ from the vector that runs.
std::string texte_slot(const ProjectRecord& record, Slot slot);

// The project name typed in a 14-character field, by the slot rule.
std::string nom_projet(const char* field);
// A name that stays inside the projects directory.
bool nom_valide(std::string_view nom);

// Each reader opens its file once and says whether it found one: nothing
// when the file is missing, unreadable, a link or anything but a regular file.
std::optional<std::string> lit_programmateur();
std::optional<ProjectRecord> lit_projet();

enum class Copie { faite, source_illisible, echec_ecriture };
Copie cpfich(const std::string& path);

// Each save replaces its file whole, or leaves it byte for byte as it was
// and answers false.
bool ecrit_projet(const std::string& path, const ProjectRecord& record);
bool ecrit_programmateur(std::string_view id);

struct Reglages {
  std::optional<std::string> programmateur;
  std::optional<ProjectRecord> projet;
};

// The text of the programmer file and a slot of the current project, empty
// when the file was not found.
std::string id_programmateur(const Reglages& r);
std::string texte_projet(const Reglages& r, Slot slot);

// Read and draw from row 4, column 45; the programmer line is on screen
// before the project file is opened.
Reglages entete_complet();
Reglages entete_court();
void sendung_projet();

// The message that a device command shows instead of its prompt when a
// setting it needs was not found or is empty, or nullptr. The .HEX file is
// needed by the memory commands only.
const char* reglage_manquant(const Reglages& r, bool avec_hex);
// Shows that message at the prompt's place in pair 3 and waits for one key;
// false when a setting is missing, so that the command runs nothing.
bool reglages_presents(const Reglages& r, bool avec_hex, int row, int col);

}  // namespace quilbex

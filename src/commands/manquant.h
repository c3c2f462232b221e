// A device command runs nothing when a setting it needs is missing.
#pragma once

#include <optional>
#include <string>

#include "settings/settings.h"

namespace quilbex {

// A refusal at the prompt's place, in pair 3, read before the command ends:
// one key, and nothing runs.
void refuse(int row, int col, const char* message);

// The message that a device command shows instead of its prompt when a
// setting it needs was not found or is empty, or the current project holds
// an option that fails its rule; else nullptr. The .HEX file is needed by
// the memory commands only.
const char* reglage_manquant(const Reglages& r, bool avec_hex);
inline constexpr const char* PAS_DE_PROGRAMMATEUR = " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR ";
// Shows that message at the prompt's place in pair 3 and waits for one key;
// false when a setting is missing, so that the command runs nothing.
bool reglages_presents(const Reglages& r, bool avec_hex, int row, int col);

// Run by root, a device command uses only settings files that root alone
// can have written: otherwise it shows, at (20, 20) in pair 3 in place of
// its prompt, which file and whose, and where to take it over after a look
// (the programmer menu, CHARGE PRJ), then waits for one key; false then, so
// that the command runs nothing.
bool reglages_surs(const Reglages& r);
// That line, for a run by root of settings that anyone else may have
// written; else nothing.
std::optional<std::string> refus_etranger(const Reglages& r);

// Said in pair 3 of a .HEX name that would take avrdude out of the working
// directory: a command refuses to run it, a project to save it.
inline constexpr const char* HEX_HORS_REPERTOIRE = " NOM .HEX HORS DU REPERTOIRE COURANT ";

}  // namespace quilbex

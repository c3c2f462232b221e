// Why the system refused a save, in the screens' words: one line, shared
// by every command that saves a setting.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace quilbex {

// The line for `erreur`, the errno of a save into the directory `dossier`
// (as the program names it).
std::string raison_du_refus(int erreur, std::string_view dossier);
// The same for a save into projet/: when the data directory itself could
// not be opened, its own error, and the directory named is it.
std::string raison_du_refus_projet(const Donnees& d, int erreur);

}  // namespace quilbex

#pragma once

#include <optional>

namespace quilbex {

// Carries out what the command line asks for, without touching the
// terminal, and gives the exit status; nothing when the program is to go
// full-screen (no argument, on a terminal).
std::optional<int> ligne_de_commande(int argc, const char* const* argv);

}  // namespace quilbex

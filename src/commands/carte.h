// The 1200-baud reset a project may ask for before each run, with what the
// operator sees of it.
#pragma once

#include <optional>
#include <string>

namespace quilbex {

// The port a run goes to: `port` itself without a reset; with one, where
// the board came back. Nothing, after the reason and one key, when the port
// cannot be opened or the board does not come back: the run is not made.
std::optional<std::string> port_du_run(const std::string& port, bool reset);

}  // namespace quilbex

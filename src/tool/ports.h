// The serial ports a board may be on: those plugged in, what USB says of
// them, and the reset that sends a Leonardo-like board to its bootloader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilbex {

// Where the devices, the kernel's view of them and Debian's Arduino board
// list are: a test build has its own, inside its sandbox.
inline constexpr std::string_view DEV_DIR = QUILBEX_DEV_DIR;
inline constexpr std::string_view SYS_DIR = QUILBEX_SYS_DIR;
inline constexpr const char* BOARDS_TXT = QUILBEX_BOARDS_TXT;

// The USB serial ports present, /dev/ttyACM* then /dev/ttyUSB*, each in
// byte order of its name.
std::vector<std::string> ports_series();

struct PortPresent {
  std::string chemin;  // /dev/ttyACM0
  std::string usb;     // vid:pid, 4 lower-case hex digits each; empty when sysfs does not say
  std::string nom;     // the board's name from boards.txt, else the USB product name
};
std::vector<PortPresent> ports_presents();

// The name boards.txt gives to a vid:pid, or nothing; `texte` is the file.
std::optional<std::string> carte_de(std::string_view texte, std::string_view usb);

// Where the board came back after the reset, from the ports present just
// before it and now: the first one that is new, else the project's port
// once it has been seen gone and is there again.
std::optional<std::string> port_revenu(const std::vector<std::string>& avant,
                                       const std::vector<std::string>& maintenant, const std::string& port, bool parti,
                                       bool present);

inline constexpr int ATTENTE_CARTE_MS = 8000;
inline constexpr int PAS_CARTE_MS = 100;
// The port opened without becoming the controlling terminal, set to 1200
// Bd and closed, then looked for every 100 ms for at most 8 s. `erreur` is
// the errno of an open that failed, and then nothing was waited for.
struct Reset {
  std::optional<std::string> port;
  int erreur = 0;
};
Reset reset_1200(const std::string& port);

}  // namespace quilbex

// The 1200-baud reset: the only serial line the program sets is the
// board's, never the terminal it draws on.
#include "tool/ports.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace quilbex {
namespace {

bool present(const std::string& chemin) { return access(chemin.c_str(), F_OK) == 0; }

}  // namespace

std::optional<std::string> port_revenu(const std::vector<std::string>& avant,
                                       const std::vector<std::string>& maintenant, const std::string& port, bool parti,
                                       bool present) {
  for (const std::string& p : maintenant)
    if (std::find(avant.begin(), avant.end(), p) == avant.end()) return p;
  if (parti && present) return port;
  return std::nullopt;
}

Reset reset_1200(const std::string& port) {
  const std::vector<std::string> avant = ports_series();
  const int fd = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, errno};
  struct termios modes {};
  if (tcgetattr(fd, &modes) == 0) {
    cfsetispeed(&modes, B1200);
    cfsetospeed(&modes, B1200);
    // The close drops DTR, which is what the bootloader waits for.
    modes.c_cflag |= HUPCL;
    tcsetattr(fd, TCSANOW, &modes);
  }
  close(fd);
  using Horloge = std::chrono::steady_clock;
  const Horloge::time_point limite = Horloge::now() + std::chrono::milliseconds(ATTENTE_CARTE_MS);
  bool parti = false;
  while (Horloge::now() < limite) {
    poll(nullptr, 0, PAS_CARTE_MS);
    const bool la = present(port);
    parti = parti || !la;
    if (std::optional<std::string> revenu = port_revenu(avant, ports_series(), port, parti, la)) return {revenu, 0};
  }
  return {};
}

}  // namespace quilbex

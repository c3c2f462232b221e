/*
 * Emulates an STK500 version 1 programmer with an AVR chip behind it, on a TCP port of the IPv6
 * loopback. A background thread accepts one connection at a time and hands it to a Session, which
 * reads a command, checks its end byte, acts on the shared memories and answers. The test thread
 * looks at the same memories through dump(), set_eeprom() and unknown(), so a single mutex guards
 * them and the list of refused commands. A pipe that both the accept loop and the session poll
 * lets the destructor stop the thread even in the middle of a command.
 */
#include "device/stk500_emulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <stdexcept>

namespace device {
namespace {

// STK500 version 1 protocol bytes.
constexpr std::uint8_t OK = 0x10, FAILED = 0x11, UNKNOWN = 0x12, INSYNC = 0x14, NOSYNC = 0x15, EOP = 0x20;
constexpr std::uint8_t GET_SYNC = 0x30, GET_SIGN_ON = 0x31, SET_PARAMETER = 0x40, GET_PARAMETER = 0x41,
                       SET_DEVICE = 0x42, SET_DEVICE_EXT = 0x45, ENTER_PROGMODE = 0x50, LEAVE_PROGMODE = 0x51,
                       CHIP_ERASE = 0x52, LOAD_ADDRESS = 0x55, UNIVERSAL = 0x56, PROG_PAGE = 0x64, READ_PAGE = 0x74;

// Every byte is followed by a space, the last one too, so 0x99 becomes "99 "; callers comparing
// entries of unknown() must include it.
std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  char b[4];
  for (std::uint8_t c : bytes) {
    std::snprintf(b, sizeof b, "%02x ", c);
    s += b;
  }
  return s;
}

// One avrdude connection: reads commands, answers them, until it closes.
struct Session {
  Emulator& emu;
  int fd;
  std::uint32_t address = 0;  // as loaded: a word address

  // Loops because a stream socket may deliver a command in pieces. Returns false when the peer
  // closes, on an error, or when the stop pipe becomes readable, and polls that pipe so that a
  // silent client cannot hold up the destructor.
  bool read_bytes(std::uint8_t* buf, std::size_t n) {
    while (n > 0) {
      struct pollfd pfd[2] = {{fd, POLLIN, 0}, {emu.stop_pipe[0], POLLIN, 0}};
      if (poll(pfd, 2, -1) < 0) return false;
      if (pfd[1].revents) return false;
      ssize_t got = ::read(fd, buf, n);
      if (got <= 0) return false;
      buf += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  }

  // The vector always has n elements, zero where nothing was read, so callers may index it before
  // looking at ok. Once ok is false, later calls read nothing and leave it false.
  std::vector<std::uint8_t> take(std::size_t n, bool& ok) {
    std::vector<std::uint8_t> v(n);
    ok = ok && read_bytes(v.data(), n);
    return v;
  }

  void send(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  // Each command ends with EOP; without it the programmer is out of sync.
  bool end_of_command(bool& ok) {
    std::uint8_t eop = 0;
    ok = ok && read_bytes(&eop, 1);
    if (ok && eop != EOP) send({NOSYNC});
    return ok && eop == EOP;
  }

  // Takes the lock itself, and the mutex is not recursive, so it must not be called with the lock
  // held. That is why universal() returns false and leaves the refusal to its caller.
  void refuse(std::vector<std::uint8_t> command, std::uint8_t answer) {
    std::lock_guard<std::mutex> g(emu.lock);
    emu.unknown_commands.push_back(hex(command));
    std::fprintf(stderr, "stk500 emulator: unknown command %s\n", hex(command).c_str());
    send({INSYNC, answer});
  }

  // Serves both the get and the set command. A set only asks whether the parameter is known; its
  // value is not stored.
  std::uint8_t parameter(std::uint8_t p, bool& known) {
    known = true;
    switch (p) {
      case 0x80:
        return 2;  // hardware version
      case 0x81:
        return 1;  // firmware major
      case 0x82:
        return 18;  // firmware minor
      case 0x84:
        return 50;  // target voltage, 5.0 V
      case 0x85:
        return 50;  // reference voltage
      case 0x86:
        return 1;  // oscillator prescaler
      case 0x87:
        return 1;  // oscillator compare match
      case 0x89:
        return 2;  // SCK duration
      case 0x98:
        return 0xff;  // no top card
      default:
        known = false;
        return 0;
    }
  }

  // The serial-programming instruction set of a classic AVR, as far as
  // avrdude uses it through the universal command.
  bool universal(const std::vector<std::uint8_t>& c, std::uint8_t& out) {
    // The lock is released on return, before the caller sends the answer or calls refuse(). Writes
    // take their value from c[3] and leave out at 0.
    std::lock_guard<std::mutex> g(emu.lock);
    Memories& m = emu.mem;
    out = 0;
    if (c[0] == 0x30) {  // read signature byte
      out = c[2] < m.signature.size() ? m.signature[c[2]] : 0;
    } else if (c[0] == 0x50 && c[1] == 0x00) {
      out = m.lfuse;
    } else if (c[0] == 0x58 && c[1] == 0x08) {
      out = m.hfuse;
    } else if (c[0] == 0x50 && c[1] == 0x08) {
      out = m.efuse;
    } else if (c[0] == 0x58 && c[1] == 0x00) {
      out = m.lock;
    } else if (c[0] == 0xac && c[1] == 0xa0) {
      m.lfuse = c[3];
    } else if (c[0] == 0xac && c[1] == 0xa8) {
      m.hfuse = c[3];
    } else if (c[0] == 0xac && c[1] == 0xa4) {
      m.efuse = c[3];
    } else if (c[0] == 0xac && (c[1] & 0xe0) == 0xe0) {
      m.lock = c[3];
    } else if (c[0] == 0xac && c[1] == 0x80) {
      erase(m);
    } else if (c[0] == 0xac && c[1] == 0x53) {
      out = 0x53;  // programming enable echo
    } else {
      return false;
    }
    return true;
  }

  static void erase(Memories& m) {
    std::fill(m.flash.begin(), m.flash.end(), 0xff);
    // A fuse bit counts as programmed when it is 0, so a cleared bit 3 keeps the EEPROM. With
    // hfuse 0xd8 (1101 1000) the bit is set and the EEPROM is wiped along with the flash.
    const bool eesave = (m.hfuse & 0x08) == 0;
    if (!eesave) std::fill(m.eeprom.begin(), m.eeprom.end(), 0xff);
  }

  // The n bytes a page command names from the loaded address (a word address
  // for the flash, a byte address for the EEPROM in the original protocol),
  // or nullptr, recorded and refused, when it names no memory or runs past
  // its end. The caller holds the lock.
  std::uint8_t* page(std::uint8_t cmd, const std::vector<std::uint8_t>& h, std::size_t n) {
    std::vector<std::uint8_t>* m = h[2] == 'F' ? &emu.mem.flash : h[2] == 'E' ? &emu.mem.eeprom : nullptr;
    // The loaded address 0x80 means byte 0x100 in the flash but byte 0x80 in the EEPROM.
    const std::size_t at = h[2] == 'F' ? address * 2u : address;
    if (m != nullptr && at + n <= m->size()) return m->data() + at;
    // Records and answers by hand, since refuse() would lock the mutex the caller already holds.
    emu.unknown_commands.push_back(hex({cmd, h[0], h[1], h[2]}));
    send({INSYNC, FAILED});
    return nullptr;
  }

  void serve() {
    for (;;) {
      std::uint8_t cmd;
      if (!read_bytes(&cmd, 1)) return;
      bool ok = true;
      switch (cmd) {
        case GET_SYNC:
        case ENTER_PROGMODE:
        case LEAVE_PROGMODE:
          if (end_of_command(ok)) send({INSYNC, OK});
          break;
        case GET_SIGN_ON:
          if (end_of_command(ok)) send({INSYNC, 'A', 'V', 'R', ' ', 'S', 'T', 'K', OK});
          break;
        case CHIP_ERASE:
          if (end_of_command(ok)) {
            std::lock_guard<std::mutex> g(emu.lock);
            erase(emu.mem);
            send({INSYNC, OK});
          }
          break;
        case GET_PARAMETER: {
          auto p = take(1, ok);
          if (!end_of_command(ok)) break;
          bool known;
          std::uint8_t v = parameter(p[0], known);
          if (known)
            send({INSYNC, v, OK});
          else
            refuse({cmd, p[0]}, FAILED);
          break;
        }
        case SET_PARAMETER: {
          auto p = take(2, ok);
          if (!end_of_command(ok)) break;
          bool known;
          parameter(p[0], known);
          if (known)
            send({INSYNC, OK});
          else
            refuse({cmd, p[0], p[1]}, FAILED);
          break;
        }
        case SET_DEVICE:
          // The device description is read only to stay aligned with the stream; it does not
          // change the emulated memories.
          take(20, ok);
          if (end_of_command(ok)) send({INSYNC, OK});
          break;
        case SET_DEVICE_EXT: {
          auto count = take(1, ok);  // counts itself and the bytes that follow
          // A count of 5 leaves 4 bytes to read. The test for 0 matters because 0 - 1u would wrap
          // to a huge length.
          if (ok && count[0] > 0) take(count[0] - 1u, ok);
          if (end_of_command(ok)) send({INSYNC, OK});
          break;
        }
        case LOAD_ADDRESS: {
          auto a = take(2, ok);
          if (!end_of_command(ok)) break;
          // The address comes low byte first, while the page length below comes high byte first.
          // It stays in force until the next load; page commands do not advance it.
          address = a[0] | (a[1] << 8);
          send({INSYNC, OK});
          break;
        }
        case UNIVERSAL: {
          auto c = take(4, ok);
          if (!end_of_command(ok)) break;
          std::uint8_t out;
          if (universal(c, out))
            send({INSYNC, out, OK});
          else
            refuse({cmd, c[0], c[1], c[2], c[3]}, FAILED);
          break;
        }
        case PROG_PAGE: {
          auto h = take(3, ok);
          const std::size_t n = (h[0] << 8) | h[1];
          // The data is taken before the memory and range are checked, so a refused page does not
          // leave its bytes to be read as commands.
          auto data = take(n, ok);
          if (!end_of_command(ok)) break;
          std::lock_guard<std::mutex> g(emu.lock);
          if (std::uint8_t* at = page(cmd, h, n)) {
            std::copy(data.begin(), data.end(), at);
            send({INSYNC, OK});
          }
          break;
        }
        case READ_PAGE: {
          auto h = take(3, ok);
          if (!end_of_command(ok)) break;
          const std::size_t n = (h[0] << 8) | h[1];
          std::lock_guard<std::mutex> g(emu.lock);
          std::uint8_t* at = page(cmd, h, n);
          // page() has already sent the refusal, so a second answer here would put the client out
          // of step.
          if (at == nullptr) break;
          std::vector<std::uint8_t> answer = {INSYNC};
          answer.insert(answer.end(), at, at + n);
          answer.push_back(OK);
          send(answer);
          break;
        }
        case EOP:
          break;  // stray end of a command avrdude gave up on
        default:
          refuse({cmd}, UNKNOWN);
      }
      // Reached after a read failed inside a command. A wrong end byte leaves ok true and does not
      // end the session.
      if (!ok) return;
    }
  }
};

}  // namespace

Emulator::Emulator() {
  listener = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) throw std::runtime_error("no IPv6 socket");
  int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  std::mt19937 rng(std::random_device{}());
  // Port 0 doubles as "none bound yet". The range keeps every port at four digits, so the length
  // of the address stays constant, and a port already in use just costs one of the 200 attempts.
  for (int attempt = 0; attempt < 200 && port == 0; ++attempt) {
    const int candidate = std::uniform_int_distribution<int>(2000, 9999)(rng);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    a.sin6_port = htons(static_cast<std::uint16_t>(candidate));
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) port = candidate;
  }
  // Listening starts before the thread does, so a client may connect as soon as the constructor
  // returns; the connection waits in the queue.
  if (port == 0 || listen(listener, 4) != 0) throw std::runtime_error("no free 4-digit port on ::1");
  if (pipe(stop_pipe) != 0) throw std::runtime_error("pipe");
  // The thread keeps a pointer to this object, so the emulator must stay where it is until the
  // destructor has joined it.
  server = std::thread([this] {
    for (;;) {
      struct pollfd pfd[2] = {{listener, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
      if (poll(pfd, 2, -1) < 0 || pfd[1].revents) return;
      int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Session{*this, fd}.serve();
      close(fd);
    }
  });
}

Emulator::~Emulator() {
  // The byte is never read, so the pipe stays readable: it first ends a running session and then
  // the accept loop. The descriptors may be closed only after the join, as the thread polls them
  // until then.
  if (write(stop_pipe[1], "x", 1) < 0) std::perror("emulator stop");
  server.join();
  close(listener);
  close(stop_pipe[0]);
  close(stop_pipe[1]);
}

// Returns a copy made under the lock, so the caller can compare it at leisure while the server
// goes on changing the original.
Memories Emulator::dump() {
  std::lock_guard<std::mutex> g(lock);
  return mem;
}

// The bytes must not outnumber the EEPROM, as the copy does not check; fewer bytes leave the rest
// unchanged.
void Emulator::set_eeprom(const std::vector<std::uint8_t>& bytes) {
  std::lock_guard<std::mutex> g(lock);
  std::copy(bytes.begin(), bytes.end(), mem.eeprom.begin());
}

std::vector<std::string> Emulator::unknown() {
  std::lock_guard<std::mutex> g(lock);
  return unknown_commands;
}

}  // namespace device

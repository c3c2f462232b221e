// An emulated ATmega328P behind an STK500 (version 1) programmer, served on
// the IPv6 loopback for avrdude's "-P net:[::1]:PORT".
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace device {

struct Memories {
  std::vector<std::uint8_t> flash = std::vector<std::uint8_t>(32 * 1024, 0xff);
  std::vector<std::uint8_t> eeprom = std::vector<std::uint8_t>(1024, 0xff);
  std::array<std::uint8_t, 3> signature = {0x1e, 0x95, 0x0f};
  std::uint8_t lfuse = 0x62;
  std::uint8_t hfuse = 0xd9;
  std::uint8_t efuse = 0xff;
  std::uint8_t lock = 0xff;
};

struct Emulator {
  int port = 0;  // a free 4-digit port, so "net:[::1]:PORT" has 14 characters

  Emulator();  // listens at once; serves connections one after another
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  std::string address() const { return "net:[::1]:" + std::to_string(port); }
  Memories dump();  // a copy, taken under the lock
  void set_eeprom(const std::vector<std::uint8_t>& bytes);
  // Every command the emulator did not know, as hex, in arrival order.
  std::vector<std::string> unknown();

  // Internals shared with the serving thread.
  int listener = -1;
  int stop_pipe[2] = {-1, -1};
  std::mutex lock;
  Memories mem;
  std::vector<std::string> unknown_commands;
  std::thread server;
};

}  // namespace device

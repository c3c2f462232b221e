/*
 * Talks to the emulator over a raw socket, without avrdude, and checks its answers byte by byte.
 * Each exchange is a connection of its own, while the memories and the list of refused commands
 * live in the emulator and carry over between them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "device/stk500_emulator.h"

namespace {

// Sends everything at once, then reads exactly `answer` bytes or stops early if the peer closes.
// Asking for more than the commands produce would block, because the emulator keeps the connection
// open for further commands.
std::vector<std::uint8_t> exchange(int port, const std::vector<std::uint8_t>& out, std::size_t answer) {
  int fd = socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  a.sin6_port = htons(static_cast<std::uint16_t>(port));
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(write(fd, out.data(), out.size()), static_cast<ssize_t>(out.size()));
  std::vector<std::uint8_t> in(answer);
  std::size_t got = 0;
  while (got < answer) {
    ssize_t n = read(fd, in.data() + got, answer - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  in.resize(got);
  return in;
}

}  // namespace

TEST(Emulator, AnswersTheProtocolAndRefusesWhatItDoesNotKnow) {
  device::Emulator emu;
  EXPECT_EQ(emu.address().size(), 14u);
  // sync; signature byte 1 through the universal command; a fuse write
  EXPECT_EQ(exchange(emu.port, {0x30, 0x20, 0x56, 0x30, 0x00, 0x01, 0x00, 0x20, 0x56, 0xac, 0xa0, 0x00, 0xe2, 0x20}, 7),
            (std::vector<std::uint8_t>{0x14, 0x10, 0x14, 0x95, 0x10, 0x14, 0x00}));
  EXPECT_EQ(emu.dump().lfuse, 0xe2);
  EXPECT_TRUE(emu.unknown().empty());

  // an unknown command byte, and an unknown serial-programming instruction
  EXPECT_EQ(exchange(emu.port, {0x99, 0x56, 0x12, 0x34, 0x56, 0x78, 0x20}, 4),
            (std::vector<std::uint8_t>{0x14, 0x12, 0x14, 0x11}));
  EXPECT_EQ(emu.unknown(), (std::vector<std::string>{"99 ", "56 12 34 56 78 "}));
  // a command without its end byte: out of sync
  EXPECT_EQ(exchange(emu.port, {0x30, 0x00}, 1), (std::vector<std::uint8_t>{0x15}));
}

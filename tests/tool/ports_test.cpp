/*
 * Checks, on plain data and with no board attached, two lookups: which serial port a board came
 * back on after a reset, and which board name a boards.txt gives for a USB id. Each test is a
 * table of inputs with the expected answer, where nullopt means that nothing was found.
 */
#include <gtest/gtest.h>

#include "tool/ports.h"

using namespace quilbex;

TEST(BoardAfterReset, ANewPortElseTheProjectsOnceGoneAndBack) {
  using Ports = std::vector<std::string>;
  struct Case {
    Ports avant, maintenant;
    bool parti, present;
    std::optional<std::string> revenu;
  };
  const std::string projet = "/dev/ttyACM0";
  // A port missing from the first list wins, and the first such port if there are several: ttyACM1
  // before ttyACM2. The project's own port counts only when it was seen gone and is present again.
  const Case cases[] = {
      {{projet}, {projet}, false, true, std::nullopt},
      {{projet}, {}, true, false, std::nullopt},
      {{projet}, {projet}, true, true, projet},
      {{projet}, {"/dev/ttyACM1"}, true, false, "/dev/ttyACM1"},
      {{projet, "/dev/ttyUSB0"}, {"/dev/ttyACM1", "/dev/ttyACM2", "/dev/ttyUSB0"}, true, false, "/dev/ttyACM1"},
      {{"/dev/ttyUSB0"}, {"/dev/ttyUSB0"}, false, false, std::nullopt},
      {{}, {"/dev/ttyUSB3"}, false, true, "/dev/ttyUSB3"},
  };
  for (const Case& c : cases) EXPECT_EQ(port_revenu(c.avant, c.maintenant, projet, c.parti, c.present), c.revenu);
}

TEST(BoardsTxt, TheBoardThatListsAVidPidByEitherForm) {
  // A vid and pid must match as a pair: 2341:8036 is Leonardo's pair 1, while 2341:0037 matches
  // none. Letter case and CRLF endings make no difference, and the build.vid form is ignored.
  const char* boards =
      "# comment\n"
      "uno.name=Arduino Uno\n"
      "uno.vid.0=0x2341\n"
      "uno.pid.0=0x0043\n"
      "uno.build.vid=0x9999\n"
      "uno.build.pid=0x0001\n"
      "leonardo.name=Arduino Leonardo\r\n"
      "leonardo.vid.0=0x2341\r\n"
      "leonardo.pid.0=0x0036\r\n"
      "leonardo.vid.1=0x2341\r\n"
      "leonardo.pid.1=0x8036\r\n"
      "micro.name=Arduino Micro\n"
      "micro.upload_port.0.vid=0x2A03\n"
      "micro.upload_port.0.pid=0x8037\n";
  struct Case {
    const char* usb;
    std::optional<std::string> carte;
  };
  for (Case c :
       {Case{"2341:0043", "Arduino Uno"}, Case{"2341:8036", "Arduino Leonardo"}, Case{"2a03:8037", "Arduino Micro"},
        Case{"9999:0001", std::nullopt}, Case{"2341:0036", "Arduino Leonardo"}, Case{"2341:0037", std::nullopt}})
    EXPECT_EQ(carte_de(boards, c.usb), c.carte) << c.usb;
}

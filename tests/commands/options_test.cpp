// A project's options from the form to the run: the three fields, the
// bytes after the record, the header, the refusal of a tampered option, and
// the 1200-baud reset before each run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "harness/quilbex.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// The 15 bytes of a slot holding `text`.
std::string slot(const std::string& text) { return (text + std::string(15, '\0')).substr(0, 15); }

// Slots go in the order of the form's option fields, 15 bytes each, so options("57600", "10", "O")
// is 45 bytes with '5' at offset 0, '1' at 15 and 'O' at 30. A blank option is a slot of zero
// bytes, and longer text is cut at 15.
std::string options(const std::string& bauds, const std::string& clock, const std::string& reset) {
  return slot(bauds) + slot(clock) + slot(reset);
}

// A pseudo-terminal standing for a board's serial port, its speed seen
// from the master side.
struct Port {
  int master = -1;
  int slave = -1;
  std::string path;
  Port() {
    // grantpt and unlockpt must come before the slave is opened, and O_NOCTTY keeps the
    // pseudo-terminal from becoming the test's own controlling terminal.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    path = ptsname(master);
    // Held open for the whole test, so that the terminal and its settings outlive the program
    // closing its own descriptor.
    slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    struct termios m {};
    tcgetattr(slave, &m);
    // A known speed other than 1200, so that a later B1200 must have been set by the program.
    cfsetispeed(&m, B9600);
    cfsetospeed(&m, B9600);
    tcsetattr(slave, TCSANOW, &m);
  }
  ~Port() {
    close(slave);
    close(master);
  }
  speed_t speed() const {
    struct termios m {};
    // On Linux a pseudo-terminal's master reports the slave's settings, which is how a change made
    // through the path is seen here.
    tcgetattr(master, &m);
    return cfgetospeed(&m);
  }
};

// The first avrdude run's port.
std::string port_of_first_run(const Sandbox& box) {
  // Runs of other tools are passed over, and so is a "-P" that ends a run with no value after it.
  // The result is empty while no avrdude run has a port, which lets a test poll this until one
  // does.
  for (const auto& run : box.runs())
    if (run[0] == "avrdude")
      for (std::size_t i = 0; i + 1 < run.size(); ++i)
        if (run[i] == "-P") return run[i + 1];
  return "";
}

// One way to start avrdude. An ASSERT in to_the_last_key leaves that function alone, not the test
// that called it.
struct Command {
  const char* name;
  std::function<void(Terminal&)> to_the_last_key;  // from the main menu to the key after which it runs
};

// The first entry is also used by index in the two tests after
// EachRunWaitsForTheBoardAndGoesToThePortThatCameBack, which need it to start a run.
const Command kCommands[] = {
    {"ECRIRE .HEX",
     [](Terminal& t) {
       choose(t, 3);
       t.key("kf1");
       ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
       t.type("x");
     }},
    {"LOW BYTE write",
     [](Terminal& t) {
       to_fuse_write(t, 6, "11100010");
       t.type("x");
     }},
    {"LOW BYTE F2",
     [](Terminal& t) {
       choose(t, 6);
       t.key("kf1");
       ASSERT_TRUE(t.wait_text(14, 24, "      F1=VALIDATION"));
       t.key("kf2");
     }},
    {"LIRE FUSIBLES",
     [](Terminal& t) {
       choose(t, 10);
       t.key("kf1");
     }},
};

}  // namespace

// Blank options add nothing to the record, a lower-case "o" is saved as "O", and one filled option
// is enough to write the 45 bytes. Fields are judged from top to bottom: "57601", "0" and "x" are
// each refusable, yet the cursor goes to row 14, the first of them.
TEST(ProjectOptions, TheFormSavesThemAfterTheRecordOrSendsTheCursorToTheFirstFieldRefused) {
  struct Case {
    std::vector<std::string> options;  // BAUDS, ISP -B, 1200 BD as typed
    std::string saved;                 // the project file, empty when refused
    int row;                           // where the cursor comes back when refused
  };
  const std::string base = record("a.hex", "usb", "m8");
  const Case cases[] = {
      {{"57600", "10", "o"}, base + options("57600", "10", "O"), 0},
      {{"", "125kHz", ""}, base + options("", "125kHz", ""), 0},
      {{"", "", "O"}, base + options("", "", "O"), 0},
      {{"", "", ""}, base, 0},
      {{"57601", "0", "x"}, "", 14},
      {{"57600", "1 MHz", ""}, "", 16},
      {{"57600", "0.5", "x"}, "", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0] + "|" + c.options[1] + "|" + c.options[2]);
    Sandbox box;
    Terminal t(box);
    std::vector<std::string> values = {"p", "a.hex", "usb", "m8"};
    values.insert(values.end(), c.options.begin(), c.options.end());
    fill_new_project(t, values);
    t.key("kf1");
    if (c.saved.empty()) {
      ASSERT_TRUE(cursor_at(t, c.row, 50)) << t.dump();
      EXPECT_FALSE(box.exists(box.data() + "projet/p"));
    } else {
      ASSERT_TRUE(t.screen_is(main_screen(1)));
      EXPECT_EQ(box.read(box.data() + "projet/p"), c.saved);
    }
  }
}

// The load copies whatever options it finds, valid or not: 57601 reaches proj.prj but not the
// header. A tail of two slots, 30 bytes, is filled with zeros to 45, while a tail of 45 zero bytes
// is dropped and leaves the bare record.
TEST(ProjectOptions, LoadCopiesThemAndTheHeaderShowsValidOnesOnRowEight) {
  const std::string base = record("a.hex", "usb", "m8");
  struct Case {
    std::string saved;
    std::string copied;
    const char* row8;  // from column 45, nothing when empty
    const char* row9;  // from column 55
  };
  // The header has 35 columns from column 45. " OPTIONS: -b 57600 -B 10" takes 24, and a blank
  // plus "RESET 1200 BD" would make 38, so the reset goes to row 9. Alone it makes 23 and stays on
  // row 8.
  const Case cases[] = {
      {base + options("57600", "10", "O"), base + options("57600", "10", "O"), " OPTIONS: -b 57600 -B 10",
       "RESET 1200 BD"},
      {base + options("", "", "O"), base + options("", "", "O"), " OPTIONS: RESET 1200 BD", ""},
      {base + slot("115200") + slot("125kHz"), base + options("115200", "125kHz", ""), " OPTIONS: -b 115200 -B 125kHz",
       ""},
      {base + options("57601", "", ""), base + options("57601", "", ""), "", ""},
      {base + std::string(45, '\0'), base, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row8);
    Sandbox box;
    settings(box);
    box.write(box.data() + "projet/p", c.saved);
    Terminal t(box);
    choose(t, 2);
    t.type("p");
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(7, 45, " uc : m8"));
    // Without this wait, the cases that expect blank rows could pass before rows 8 and 9 were
    // drawn.
    ASSERT_TRUE(t.wait_reading()) << "the whole header drawn";
    EXPECT_EQ(box.read(box.data() + "projet/proj.prj"), c.copied);
    // The expected text is padded to column 79, so anything left over to its right fails as well.
    EXPECT_EQ(t.row_text(8).substr(45), (c.row8 + std::string(35, ' ')).substr(0, 35));
    EXPECT_EQ(t.row_text(9).substr(55), (c.row9 + std::string(25, ' ')).substr(0, 25));
    if (*c.row8 != '\0') {
      EXPECT_EQ(t.row_pairs(8).substr(45, 10), "2222222222");
    }
  }
}

// The record is written straight to the current project, past the checks of the form, so each
// command has to judge the options itself before it runs anything.
TEST(ProjectOptions, ATamperedOptionIsRefusedByEachCommandAndNothingRuns) {
  struct Case {
    int entry;
    int col;
  };
  for (Case c : {Case{3, 20}, Case{4, 20}, Case{5, 20}, Case{6, 25}, Case{7, 25}, Case{8, 25}, Case{10, 25}}) {
    SCOPED_TRACE(c.entry);
    Sandbox box;
    settings(box, "dapa", record("prog.hex", "usb", "m8") + options("57600", "10;reboot", ""));
    Terminal t(box);
    choose(t, c.entry);
    ASSERT_TRUE(t.wait_text(20, c.col, " OPTION DU PROJET INVALIDE "));
    ASSERT_TRUE(t.wait_reading());
    EXPECT_EQ(t.row_pairs(20).substr(c.col, 27), std::string(27, '3'));
    // 57600 is valid by itself, but one refused option hides the whole line.
    EXPECT_EQ(t.row_text(8).substr(45), std::string(35, ' ')) << "no option shown";
    t.type("k");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_TRUE(box.runs().empty());
  }
}

TEST(Reset1200, EachRunWaitsForTheBoardAndGoesToThePortThatCameBack) {
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    // Declared before the Terminal and so destroyed after it: the port outlives the program that
    // opens it.
    Port port;
    fs::create_directories(box.work() + "/dev");
    box.write(box.work() + "/dev/ttyUSB0", "");  // there before the reset: not the board
    settings(box, "dapa", record("prog.hex", port.path, "m328p") + options("57600", "", "O"));
    Options o;
    o.extra_env = {"FAKE_OUT_lfuse=0x62\\n"};
    Terminal t(box, o);
    c.to_the_last_key(t);
    ASSERT_TRUE(t.wait_text(21, 20, " RESET 1200 BD : ATTENTE DE LA CARTE "));
    EXPECT_EQ(t.row_pairs(21).substr(20, 37), std::string(37, '1'));
    ASSERT_TRUE(t.wait_until([&] { return port.speed() == B1200; })) << "opened at 1200 Bd";
    EXPECT_TRUE(box.runs().empty());
    // Created only once the 1200-baud opening has been seen. A node made earlier could count among
    // those present before the reset, as ttyUSB0 does, and would not be taken for the board.
    box.write(box.work() + "/dev/ttyACM3", "");
    ASSERT_TRUE(t.wait_until([&] { return !port_of_first_run(box).empty(); }));
    EXPECT_EQ(port_of_first_run(box), "dev/ttyACM3");
    // The saved rate still goes with the new port, and the blank second slot adds no -B.
    ASSERT_TRUE(t.wait_until(
        [&] { return t.output.find("$ avrdude -c dapa -P dev/ttyACM3 -p m328p -b 57600 -U") != std::string::npos; }));
  }
}

TEST(Reset1200, ABoardThatDoesNotComeBackWithinEightSecondsRunsNothing) {
  Sandbox box;
  Port port;
  settings(box, "dapa", record("prog.hex", port.path, "m328p") + options("", "", "O"));
  Terminal t(box);
  kCommands[0].to_the_last_key(t);
  ASSERT_TRUE(t.wait_text(21, 20, " RESET 1200 BD : ATTENTE DE LA CARTE "));
  // The blanks pad the message to 37 columns, the width of the waiting message it replaces, so a
  // remainder of that one would fail. The long limit has to outlast the program's own wait.
  ASSERT_TRUE(t.wait_text(21, 20, " LA CARTE NE REVIENT PAS             ", 20000));
  EXPECT_EQ(t.row_pairs(21).substr(20, 25), std::string(25, '3'));
  EXPECT_EQ(port.speed(), B1200);
  ASSERT_TRUE(t.wait_reading()) << "keys typed before the message are dropped";
  t.type("k");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(box.runs().empty());
}

TEST(Reset1200, APortThatCannotBeOpenedIsNamedAndNothingRuns) {
  struct Case {
    const char* port;
    const char* reason;
  };
  // The paths are relative to the working directory. The first does not exist, the second goes
  // through a plain file as if it were a directory and gets the same reason, and the third is a
  // directory.
  for (Case c : {Case{"dev/ttyACM0", "PORT ABSENT"}, Case{"prog.hex/x", "PORT ABSENT"},
                 Case{"adir", "UN AUTRE OBJET OCCUPE LA PLACE"}}) {
    SCOPED_TRACE(c.port);
    Sandbox box;
    box.write(box.work() + "/prog.hex", "");
    fs::create_directories(box.work() + "/adir");
    settings(box, "dapa", record("prog.hex", c.port, "m328p") + options("", "", "O"));
    Terminal t(box);
    kCommands[0].to_the_last_key(t);
    const std::string line = std::string(" PORT INACCESSIBLE : ") + c.reason + " ";
    ASSERT_TRUE(t.wait_text(21, 20, line));
    EXPECT_EQ(t.row_pairs(21).substr(20, line.size()), std::string(line.size(), '3'));
    ASSERT_TRUE(t.wait_reading()) << "keys typed before the message are dropped";
    t.type("k");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_TRUE(box.runs().empty());
  }
}

/*
 * Drives the real program through a terminal in a sandbox whose avrdude is a fake that records its
 * arguments. The usual road is a menu entry from 3 to 5, F1 at the prompt, a last key at HIT A
 * KEY, the run, and one more key back to the menu. Tests stop or disturb that road at one step,
 * then compare the screen, the recorded runs and the files left in the working directory. Later
 * tests read an strace log as well, to check the order of system calls that the final files can't
 * show.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>

#include "harness/quilbex.h"

using namespace harness;

namespace {

struct MemoryCase {
  int entry;
  const char* prompt;
  const char* word;
};

// Rows are in entry order without a gap, because tests look one up as kCases[entry - 3]: entry 5
// gives index 2, the verify row. The read word names no file, since avrdude sends the bytes to its
// standard output.
const MemoryCase kCases[] = {
    {3, " <F1> ECRIRE  <AUTRE> ABANDON ", "flash:w:prog.hex"},
    {4, " <F1> LIRE  <AUTRE> ABANDON ", "eeprom:r:-:r"},
    {5, " <F1> VERIF  <AUTRE> ABANDON ", "eeprom:v:prog.hex"},
};

Grid full_header(Grid g, const std::string& id, const std::string& hex, const std::string& port,
                 const std::string& uc) {
  // Each value begins in the column right after its label: the first two labels are 16 wide, so 45
  // + 16 = 61, while the port's is 8 wide and gives 53.
  g.put(4, 45, "PROGRAMMATEUR : ", '2').put(4, 61, id, '2');
  g.put(5, 45, " FICHIER .HEX : ", '2').put(5, 61, hex, '2');
  g.put(6, 45, " PORT : ", '2').put(6, 53, port, '2');
  g.put(7, 45, " uc : ", '2').put(7, 51, uc, '2');
  return g;
}

// Through the write-flash prompt to the key that hands the terminal over.
void up_to_the_tool(Terminal& t) {
  // A failed ASSERT in a helper returns from the helper only and the calling test goes on, so
  // callers wait for a text on the screen next instead of relying on having got this far.
  choose(t, 3);
  ASSERT_TRUE(t.wait_text(20, 20, kCases[0].prompt));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.type("x");
}

}  // namespace

TEST(MemoryCommands, TheRoadOfOneRequestForEachEntry) {
  for (const MemoryCase& c : kCases) {
    SCOPED_TRACE(c.entry);
    Sandbox box;
    settings(box);
    Terminal t(box);
    choose(t, c.entry);
    Grid g = full_header(main_screen(c.entry), "dapa", "prog.hex", "/dev/ttyS0", "m8");
    g.put(20, 20, c.prompt, '3');
    ASSERT_TRUE(t.screen_is(g));

    t.key("kf1");
    const std::string line = std::string("avrdude -c dapa -P /dev/ttyS0 -p m8 -U ") + c.word;
    // The same grid is carried on from the prompt, so the comparison also proves that the header
    // and menu stay as they were while the command is shown.
    g.put(1, 1, line, '3');
    g.put(20, 20, "         HIT A KEY           ", '3');
    ASSERT_TRUE(t.screen_is(g));
    EXPECT_TRUE(box.runs().empty()) << "nothing runs before the key";

    t.type("x");
    ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
    const std::vector<std::vector<std::string>> expected = {
        {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", c.word}};
    EXPECT_EQ(box.runs(), expected) << "exactly one run, and no clear";

    // Waiting until the program reads again makes the next key answer the pause after the run.
    // Sent earlier, it could arrive while the tool still holds the terminal.
    ASSERT_TRUE(t.wait_reading());
    t.type("y");
    EXPECT_TRUE(t.screen_is(main_screen(1)));
  }
}

TEST(MemoryCommands, AnyKeyButF1AtThePromptRunsNothingAndStaysFullScreen) {
  for (const char* key : {"enter", "kf8", "kf2", "kcud1"}) {
    SCOPED_TRACE(key);
    Sandbox box;
    settings(box);
    Terminal t(box);
    choose(t, 3);
    ASSERT_TRUE(t.wait_text(20, 20, kCases[0].prompt));
    // The sequence searched for below is the one that leaves xterm's alternate screen. Taking the
    // output's size before the key limits the search to what the key caused.
    const std::size_t before = t.output.size();
    t.key(key);
    EXPECT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_EQ(t.output.find("\x1b[?1049l", before), std::string::npos) << "full-screen mode was left";
    EXPECT_TRUE(box.runs().empty());
  }
}

TEST(MemoryCommands, ALongPortWithShellCharactersIsOneUnchangedArgument) {
  Sandbox box;
  const std::string port = "a;b$(x)|`y`&";
  settings(box, "stk200", record("f>w.hex", port, "m328p"));
  Terminal t(box);
  up_to_the_tool(t);
  ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
  ASSERT_EQ(box.runs().size(), 1u);
  // The arguments are avrdude, -c, programmer, -P, port, -p, part, -U, word, so the port is at
  // index 4 and the memory word at index 8. A shell would have split the port at its semicolon and
  // taken the > in the file name as a redirection.
  EXPECT_EQ(box.runs()[0][4], port);
  EXPECT_EQ(box.runs()[0][8], "flash:w:f>w.hex");
  EXPECT_FALSE(box.exists(box.work() + "/x")) << "no shell ran the port";
}

TEST(MemoryCommands, AMissingSettingsFileRunsNothingAndSaysWhichEntrySetsIt) {
  struct Case {
    bool programmer;
    bool project;
    const char* message;
  };
  // With neither file present the programmer is named, so the user is sent to one menu at a time.
  for (Case c : {Case{false, true, " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR "},
                 Case{true, false, " PAS DE PROJET CHARGE : MENU CHARGE  PRJ "},
                 Case{false, false, " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR "}}) {
    SCOPED_TRACE(c.message);
    Sandbox box;
    if (c.programmer) box.write(box.data() + "programmateur.txt", "dapa");
    if (c.project) box.write(box.data() + "projet/proj.prj", record("prog.hex", "usb", "m8"));
    Terminal t(box);
    choose(t, 4);
    ASSERT_TRUE(t.wait_text(20, 20, c.message));
    EXPECT_EQ(t.row_pairs(20).substr(20, std::string(c.message).size()),
              std::string(std::string(c.message).size(), '3'));
    // F1 is used to dismiss the message because it is the key that would agree at a prompt: here
    // it must lead back to the menu and run nothing.
    t.key("kf1");
    EXPECT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_TRUE(box.runs().empty());
  }
}

TEST(MemoryCommands, ATextLongerThanTheRowWrapsOnToTheNextRow) {
  Sandbox box;
  settings(box, "pony-stk200", record("abcdefghij.hex", "net:[::1]:4242", "atmega328pb"));
  Terminal t(box);
  choose(t, 5);
  ASSERT_TRUE(t.wait_text(20, 20, kCases[2].prompt));
  t.key("kf1");
  // The line is 82 characters long. Row 1 is written from column 1, which leaves room for 79 of
  // the 80 columns, and the last three, "hex", go on at column 0 of row 2.
  const std::string line = "avrdude -c pony-stk200 -P net:[::1]:4242 -p atmega328pb -U eeprom:v:abcdefghij.hex";
  ASSERT_GT(line.size(), 79u);
  EXPECT_TRUE(t.wait_text(1, 1, line.substr(0, 79)));
  EXPECT_TRUE(t.wait_text(2, 0, line.substr(79)));
}

TEST(MemoryCommands, AToolThatCannotBeStartedIsNamedAndTheMenuComesBack) {
  Sandbox box;
  settings(box);
  box.remove_tool("avrdude");
  Terminal t(box);
  up_to_the_tool(t);
  ASSERT_TRUE(t.wait_text(2, 0, "PROGRAMME avrdude INTROUVABLE : IL FAUT L'INSTALLER"));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");
  // Entry 11 ends the program. If a child that failed to start the tool had fallen back into the
  // menu code, the key could have gone to that second process, and the first would not end here
  // with status 0.
  choose(t, 11);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0) << "one front-end only, ending normally";
}

TEST(MemoryCommands, AHexNameThatLeavesTheWorkingDirectoryOrIsHiddenIsRefusedAfterF1) {
  struct Case {
    int entry;
    const char* hex;
    const char* word;  // nullptr: refused
  };
  // A name is refused when it is absolute, is a lone dash, or has a component that begins with a
  // dot, which covers "..", "." and hidden names at any depth. Dots at the end are allowed, so
  // "x.." passes while "..x.hex" does not.
  for (const Case c : {Case{3, "/etc/passwd", nullptr}, Case{4, "-", nullptr}, Case{5, "a/../b", nullptr},
                       Case{4, "../x.hex", nullptr}, Case{4, ".bashrc", nullptr}, Case{3, "a/.ssh/rc", nullptr},
                       Case{5, "./x.hex", nullptr}, Case{4, "..x.hex", nullptr}, Case{4, "sub/x.hex", "eeprom:r:-:r"},
                       Case{5, "sub/x.hex", "eeprom:v:sub/x.hex"}, Case{3, "x..", "flash:w:x.."}}) {
    SCOPED_TRACE(c.hex);
    Sandbox box;
    settings(box, "dapa", record(c.hex, "/dev/ttyS0", "m8"));
    box.write(box.root + "/x.hex", "a file outside: a refused name gets no line about it");
    Terminal t(box);
    choose(t, c.entry);
    ASSERT_TRUE(t.wait_text(20, 20, kCases[c.entry - 3].prompt));
    t.key("kf1");
    Grid g = full_header(main_screen(c.entry), "dapa", c.hex, "/dev/ttyS0", "m8");
    if (c.word != nullptr) {
      g.put(1, 1, std::string("avrdude -c dapa -P /dev/ttyS0 -p m8 -U ") + c.word, '3');
      // The prompt is put on the grid first because the wait text is drawn over it and covers only
      // its own width; what a longer prompt has beyond that stays on the row.
      g.put(20, 20, kCases[c.entry - 3].prompt, '3').put(20, 20, "         HIT A KEY           ", '3');
      ASSERT_TRUE(t.screen_is(g));
      continue;
    }
    // The refusal is expected on a grid that has neither a command on row 1 nor a line on row 21,
    // so the whole-screen comparison proves that the name was turned down before either was shown.
    g.put(20, 20, " NOM .HEX HORS DU REPERTOIRE COURANT ", '3');
    ASSERT_TRUE(t.screen_is(g));
    t.key("kf1");
    EXPECT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_TRUE(box.runs().empty());
  }
}

// A part that avrdude knows without EEPROM: the EEPROM commands say so
// after F1 and run nothing; the flash is written as on any part.
TEST(MemoryCommands, APartWithoutEepromRefusesTheEepromCommands) {
  struct Case {
    int entry;
    const char* uc;
    bool refused;
  };
  // Both the short id and the full name of the part are recognised. Entry 3 passes for the same
  // t10 because only the EEPROM commands are concerned, and x99, not being known as a part without
  // EEPROM, is not refused.
  for (const Case c : {Case{4, "t10", true}, Case{5, "ATtiny10", true}, Case{3, "t10", false}, Case{4, "m8", false},
                       Case{4, "x99", false}}) {
    SCOPED_TRACE(std::to_string(c.entry) + " " + c.uc);
    Sandbox box;
    settings(box, "dapa", record("prog.hex", "/dev/ttyS0", c.uc));
    Terminal t(box);
    choose(t, c.entry);
    ASSERT_TRUE(t.wait_text(20, 20, kCases[c.entry - 3].prompt));
    t.key("kf1");
    Grid g = full_header(main_screen(c.entry), "dapa", "prog.hex", "/dev/ttyS0", c.uc);
    g.put(20, 20, kCases[c.entry - 3].prompt, '3');
    if (!c.refused) {
      g.put(1, 1, std::string("avrdude -c dapa -P /dev/ttyS0 -p ") + c.uc + " -U " + kCases[c.entry - 3].word, '3');
      g.put(20, 20, "         HIT A KEY           ", '3');
      ASSERT_TRUE(t.screen_is(g));
      // An accepted case ends at the key wait, before any run; the next one starts with a sandbox
      // and a terminal of its own.
      continue;
    }
    g.put(20, 20, " PAS D'EEPROM SUR CETTE PUCE ", '3');
    ASSERT_TRUE(t.screen_is(g));
    t.key("kf1");
    EXPECT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_TRUE(box.runs().empty());
  }
}

TEST(MemoryCommands, F8OrEscapeAtHitAKeyRefusesTheRun) {
  for (const MemoryCase& c : kCases) {
    for (const std::string key : {"kf8", "\x1b"}) {
      SCOPED_TRACE(std::to_string(c.entry) + (key == "kf8" ? " F8" : " Escape"));
      Sandbox box;
      settings(box);
      // With this file in place, a read that went ahead would leave a numbered copy, so the
      // absence of prog.hex.~1~ shows that the refusal came before the copy and not just before
      // the tool.
      box.write(box.work() + "/prog.hex", ":00000001FF\n");
      Terminal t(box);
      choose(t, c.entry);
      t.key("kf1");
      ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
      const std::size_t before = t.output.size();
      // F8 goes out by its key name, while Escape is a single raw byte, the same byte that begins
      // F8's sequence. The program has to settle for Escape when nothing follows it.
      if (key == "kf8")
        t.key(key);
      else
        t.send(key);
      EXPECT_TRUE(t.screen_is(main_screen(1)));
      EXPECT_EQ(t.output.find("\x1b[?1049l", before), std::string::npos) << "full-screen mode was left";
      EXPECT_TRUE(box.runs().empty());
      EXPECT_FALSE(box.exists(box.work() + "/prog.hex.~1~")) << "no copy";
    }
  }
}

// Any key that begins with Escape refuses at the last chance before a run,
// cut short, followed by anything or a sequence of another key: its bytes
// go with it, none runs the tool.
TEST(LastChance, EveryKeyThatBeginsWithEscapeRefusesAtBothWaits) {
  struct Key {
    const char* what;
    std::string bytes;
    std::string rest;  // sent once the program has answered the first part
  };
  const std::string f8 = key_bytes("xterm", "kf8");
  const Key keys[] = {
      {"ESC ESC", "\x1b\x1b", ""},
      {"ESC x", "\x1bx", ""},
      {"F8 cut short", f8.substr(0, 3), f8.substr(3)},
      {"F2", key_bytes("xterm", "kf2"), ""},
  };
  for (const bool fuse : {false, true}) {
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string(k.what) + (fuse ? " at the fuse write's line" : " at HIT A KEY"));
      Sandbox box;
      settings(box);
      box.write(box.work() + "/prog.hex", ":00000001FF\n");
      Terminal t(box);
      if (fuse) {
        to_fuse_write(t, 6, "11111111");
      } else {
        choose(t, 4);
        t.key("kf1");
        ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
      }
      // The bytes are the same at both waits, so the fuse write and the memory commands are held
      // to one rule for keys that begin with Escape.
      t.type(k.bytes);
      ASSERT_TRUE(t.screen_is(main_screen(1)));
      if (!k.rest.empty()) {
        ASSERT_TRUE(t.wait_reading());
        t.type(k.rest);
      }
      // The program must have taken in the late bytes before the screen is compared again. Checked
      // sooner, the menu would look unchanged even if the rest of the sequence were about to move
      // the selection.
      ASSERT_TRUE(t.wait_reading());
      EXPECT_TRUE(t.screen_is(main_screen(1)));
      EXPECT_TRUE(box.runs().empty());
      EXPECT_FALSE(box.exists(box.work() + "/prog.hex.~1~")) << "no copy";
    }
  }
}

namespace {

namespace fs = std::filesystem;

// Differs from the other texts that tests put in prog.hex, so a comparison tells which generation
// of the file a copy holds.
const std::string kImage = ":100000000C9434000C943E000C943E000C943E0082\n:00000001FF\n";

// LIRE .HEX's prompt over the main menu, with the line about the file it
// replaces when there is one.
Grid read_prompt(bool replaced) {
  Grid g = full_header(main_screen(4), "dapa", "prog.hex", "/dev/ttyS0", "m8");
  g.put(20, 20, kCases[1].prompt, '3');
  // Without a file row 21 stays blank, so comparing the whole grid also catches a warning that
  // should not be there.
  if (replaced) g.put(21, 20, " ATTENTION : prog.hex SERA REMPLACE ", '3');
  return g;
}

// LIRE .HEX from the menu through its run, and back.
void read_eeprom(Terminal& t, bool replaced) {
  choose(t, 4);
  ASSERT_TRUE(t.screen_is(read_prompt(replaced)));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  // The same terminal may serve two reads, and the fake tool's line from the first is still in the
  // collected output. Searching from this position finds only the line of the run that starts now.
  const std::size_t before = t.output.size();
  t.type("x");
  ASSERT_TRUE(t.wait_until([&] { return t.output.find("FAKE avrdude RAN", before) != std::string::npos; }));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
}

}  // namespace

TEST(ReadEeprom, TheFileItReplacesIsKeptAsANumberedCopyEachTime) {
  Sandbox box;
  settings(box);
  const std::string hex = box.work() + "/prog.hex";
  box.write(hex, kImage);
  ::chmod(hex.c_str(), 0640);
  Terminal t(box);
  read_eeprom(t, true);
  EXPECT_EQ(box.read(hex + ".~1~"), kImage);
  EXPECT_EQ(fs::status(hex + ".~1~").permissions(), fs::status(hex).permissions());
  ASSERT_EQ(box.runs().size(), 1u);

  // The fake tool sends no bytes here, so the first read left prog.hex as it was. Changing the
  // content by hand makes the second copy distinguishable from the first.
  box.write(hex, "the second image");
  read_eeprom(t, true);
  EXPECT_EQ(box.read(hex + ".~2~"), "the second image");
  EXPECT_EQ(box.read(hex + ".~1~"), kImage) << "the earlier copy as it was";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(box.work())) names.push_back(e.path().filename());
  // A directory is listed in no particular order, so the names are sorted before the comparison.
  // The entry data is the program's own settings directory, which lies in the working directory.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data", "prog.hex", "prog.hex.~1~", "prog.hex.~2~"}))
      << "nothing else left beside";
}

// The copy is no more open than the file: not set-user-ID, and not in the
// group a shared directory would give it.
TEST(ReadEeprom, TheCopyTakesTheFilesOwnerGroupAndPermissionBitsOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the working directory a group of its own";
  Sandbox box;
  settings(box);
  // Together with the set-group-ID bit set next, this makes files created in the directory belong
  // to group 65534. The copy can have group 0 only if the program sets it.
  ASSERT_EQ(::chown(box.work().c_str(), 0, 65534), 0);
  ::chmod(box.work().c_str(), 02775);
  const std::string hex = box.work() + "/prog.hex";
  box.write(hex, kImage);
  // Owner first, mode second: changing the owner may clear the set-user-ID and set-group-ID bits,
  // and the test needs the file to carry them.
  ASSERT_EQ(::chown(hex.c_str(), 0, 0), 0);
  ::chmod(hex.c_str(), 06640);
  Terminal t(box);
  read_eeprom(t, true);
  struct stat copy {};
  ASSERT_EQ(::stat((hex + ".~1~").c_str(), &copy), 0);
  // The file's mode is 06640, so 0640 here means that the two set-ID bits were dropped and the
  // permission bits kept.
  EXPECT_EQ(copy.st_mode & 07777, 0640u);
  EXPECT_EQ(copy.st_uid, 0u);
  EXPECT_EQ(copy.st_gid, 0u) << "the directory's group would reach the copy";
}

TEST(ReadEeprom, ALinkAtACopysNameIsLeftAloneAndTheNextNumberTaken) {
  Sandbox box;
  settings(box);
  const std::string hex = box.work() + "/prog.hex";
  box.write(hex, kImage);
  box.write(box.root + "/victim", "not to be touched");
  // Writing through this link would overwrite the victim. The number counts as taken because the
  // name exists, whatever kind of entry it is, and the copy becomes .~2~.
  fs::create_symlink(box.root + "/victim", hex + ".~1~");
  Terminal t(box);
  read_eeprom(t, true);
  EXPECT_EQ(box.read(box.root + "/victim"), "not to be touched");
  EXPECT_TRUE(fs::is_symlink(hex + ".~1~"));
  EXPECT_EQ(box.read(hex + ".~2~"), kImage);
}

TEST(ReadEeprom, NoFileNoLineAndNoCopy) {
  Sandbox box;
  settings(box);
  Terminal t(box);
  read_eeprom(t, false);
  EXPECT_FALSE(box.exists(box.work() + "/prog.hex.~1~"));
}

TEST(ReadEeprom, ACopyThatCannotBeMadeRunsNothing) {
  Sandbox box;
  settings(box);
  const std::string hex = box.work() + "/prog.hex";
  box.write(hex, kImage);
  Options o;
  o.no_file_writes = true;
  // By default SIGXFSZ ends a process that writes beyond its file size limit. Ignored, it lets the
  // write fail with an error, which the program can then report.
  o.ignore_sigxfsz = true;
  Terminal t(box, o);
  choose(t, 4);
  ASSERT_TRUE(t.screen_is(read_prompt(true)));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.type("x");
  // The refusal takes the place of the warning on row 21. The warning is 36 columns wide and the
  // refusal 34, so starting from a grid without the warning also proves that its last two columns
  // were cleared.
  Grid g = read_prompt(false);
  g.put(1, 1, "avrdude -c dapa -P /dev/ttyS0 -p m8 -U eeprom:r:-:r", '3');
  g.put(20, 20, "         HIT A KEY           ", '3');
  g.put(21, 20, " COPIE IMPOSSIBLE : RIEN N'EST LU ", '3');
  ASSERT_TRUE(t.screen_is(g));
  t.type("x");
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(box.runs().empty());
  EXPECT_EQ(box.read(hex), kImage);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(box.work())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data", "prog.hex"})) << "nothing left beside";
}

namespace {

// Every name in the working directory but data/, sorted.
std::vector<std::string> beside(const Sandbox& box) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(box.work()))
    if (e.path().filename() != "data") names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// What a member of the group may plant where the .HEX name leads, before
// the command or while it waits for its last key: each is refused with
// nothing copied, run or written, wherever the link points.
TEST(MemoryCommands, WhatTheNameReachesWhenItRunsIsAPlainFileOrNothing) {
  const char* const kRefused = " .HEX REFUSE : LIEN, EXECUTABLE OU FICHIER SPECIAL ";
  const char* const kTooLarge = " .HEX TROP GRAND (PLUS DE 16 MIO) ";
  struct Case {
    const char* what;
    int entry;
    const char* hex;
    std::function<void(const Sandbox&)> plant;
    bool at_hit_a_key;     // planted once HIT A KEY shows
    bool without_openat2;  // the kernel without it: one component at a time
    const char* message;
  };
  const auto link_to = [](const std::string& target, const std::string& at) {
    // Captured by copy because the returned function runs long after link_to has ended. A relative
    // target is resolved only then, against the root of the sandbox it is given; an absolute one
    // such as /dev/null is used as it is.
    return [=](const Sandbox& box) {
      fs::create_symlink(target[0] == '/' ? target : box.root + "/" + target, box.work() + "/" + at);
    };
  };
  const auto link_to_victim = link_to("victim", "prog.hex");
  const Case cases[] = {
      {"a link at the name", 4, "prog.hex", link_to_victim, false, false, kRefused},
      {"a link put at the name at HIT A KEY", 4, "prog.hex", link_to_victim, true, false, kRefused},
      {"a link at a directory of the path", 3, "sub/x.hex", link_to("outside", "sub"), false, false, kRefused},
      {"a link at a directory, without openat2", 4, "a/sub/x.hex",
       [](const Sandbox& box) {
         // The link is the second component of the path, after a real directory, so the walk that
         // replaces openat2 must check components beyond the first.
         fs::create_directory(box.work() + "/a");
         fs::create_symlink(box.root + "/outside", box.work() + "/a/sub");
       },
       false, true, kRefused},
      {"a link to a character device", 5, "prog.hex", link_to("/dev/null", "prog.hex"), false, false, kRefused},
      {"an executable file", 3, "prog.hex",
       [](const Sandbox& box) {
         box.write(box.work() + "/prog.hex", kImage);
         ::chmod((box.work() + "/prog.hex").c_str(), 0744);
       },
       false, false, kRefused},
      {"a FIFO", 4, "prog.hex", [](const Sandbox& box) { ::mkfifo((box.work() + "/prog.hex").c_str(), 0644); }, false,
       false, kRefused},
      {"a directory", 4, "prog.hex", [](const Sandbox& box) { fs::create_directory(box.work() + "/prog.hex"); }, false,
       false, kRefused},
      {"a sparse file of 17 MiB", 4, "prog.hex",
       [](const Sandbox& box) {
         box.write(box.work() + "/prog.hex", "");
         // 17 << 20 is 17,825,792 bytes, above the limit of 16 MiB or 16,777,216. Resizing an
         // empty file makes it that long without writing the data.
         fs::resize_file(box.work() + "/prog.hex", 17 << 20);
       },
       false, false, kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    settings(box, "dapa", record(c.hex, "/dev/ttyS0", "m8"));
    box.write(box.root + "/victim", "not to be touched");
    fs::create_directory(box.root + "/outside");
    box.write(box.root + "/outside/x.hex", "not to be touched");
    if (!c.at_hit_a_key) c.plant(box);
    Options o;
    if (c.without_openat2) {
      // strace makes openat2 fail with ENOSYS, as on a kernel that lacks the call, and so forces
      // the program on to its other way of opening the path.
      o.program = "/usr/bin/strace";
      o.args = {"-o", box.root + "/strace.log",      "-e",       "trace=openat2",
                "-e", "inject=openat2:error=ENOSYS", QUILBEX_BIN};
    }
    Terminal t(box, o);
    choose(t, c.entry);
    ASSERT_TRUE(t.wait_text(20, 20, kCases[c.entry - 3].prompt));
    EXPECT_EQ(t.row_text(21), std::string(80, ' ')) << "no line about a file to replace";
    t.key("kf1");
    if (c.at_hit_a_key) {
      ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
      // The name was still free when the prompt was shown, so a check made only then would pass.
      // The refusal has to come from what the name reaches after the last key.
      c.plant(box);
      t.type("x");
    }
    ASSERT_TRUE(t.wait_text(20, 20, c.message));
    const std::size_t n = std::string(c.message).size();
    EXPECT_EQ(t.row_pairs(20).substr(20, n), std::string(n, '3'));
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_TRUE(box.runs().empty());
    EXPECT_EQ(box.read(box.root + "/victim"), "not to be touched");
    EXPECT_EQ(box.read(box.root + "/outside/x.hex"), "not to be touched");
    for (const std::string& name : beside(box)) EXPECT_EQ(name.find(".~"), std::string::npos) << name << ": no copy";
    if (c.without_openat2) {
      // Shows that the injected failure was really met. Otherwise the case could pass through
      // openat2 and say nothing about the walk without it.
      EXPECT_NE(box.read(box.root + "/strace.log").find("ENOSYS (Function not implemented) (INJECTED)"),
                std::string::npos)
          << box.read(box.root + "/strace.log");
    }
  }
}

// avrdude writes the EEPROM on its standard output and the program, never
// avrdude, writes the file, and only from a whole read.
TEST(ReadEeprom, TheProgramWritesTheFileFromAWholeReadOnly) {
  const std::string kOld = "the old image";
  const std::string kBytes = "EEPROM\x01\x02 bytes";
  const std::string kSuccess = " REUSSI : UNE TOUCHE POUR CONTINUER ";
  const std::string kNothing = " RIEN N'EST ECRIT ";
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool existing;
    std::string written;  // what the file holds after, "" for as it was
    std::string verdict;
    char pair;  // of the verdict; the refusal after it in pair 3
    bool nothing_written;
  };
  // The limit is inclusive: 65536 bytes are written and 65537 are not. A run that ends well can
  // still write nothing, when it reads too much or no bytes at all, so the verdict and the refusal
  // after it are checked separately.
  const Case cases[] = {
      {"a read over an old file", {"FAKE_OUT_eeprom=" + kBytes}, true, kBytes, kSuccess, '1', false},
      {"a read into a new file", {"FAKE_OUT_eeprom=" + kBytes}, false, kBytes, kSuccess, '1', false},
      {"64 KiB", {"FAKE_OUT_eeprom=" + std::string(65536, 'e')}, true, std::string(65536, 'e'), kSuccess, '1', false},
      {"more than 64 KiB", {"FAKE_OUT_eeprom=" + std::string(65537, 'e')}, true, "", kSuccess, '1', true},
      {"an empty read", {}, true, "", kSuccess, '1', true},
      {"a failed run",
       {"FAKE_OUT_eeprom=" + kBytes, "FAKE_STATUS=1"},
       true,
       "",
       " ECHEC (CODE 1) : UNE TOUCHE POUR CONTINUER ",
       '3',
       true},
      {"an interrupted run",
       {"FAKE_OUT_eeprom=" + kBytes, "FAKE_SIGINT=1"},
       true,
       "",
       " INTERROMPU (SIGNAL 2) : UNE TOUCHE POUR CONTINUER ",
       '3',
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    settings(box);
    const std::string hex = box.work() + "/prog.hex";
    if (c.existing) {
      box.write(hex, kOld);
      ::chmod(hex.c_str(), 0640);
    }
    Options o;
    o.extra_env = c.env;
    Terminal t(box, o);
    choose(t, 4);
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(1, 1, "avrdude -c dapa -P /dev/ttyS0 -p m8 -U eeprom:r:-:r"));
    t.type("x");
    // When the file is written the second part is empty, and the colour check further down then
    // expects the verdict's own pair alone.
    const std::string verdict = c.verdict + (c.nothing_written ? kNothing : "");
    ASSERT_TRUE(t.wait_text(3, 0, verdict));
    ASSERT_TRUE(t.wait_reading());
    EXPECT_EQ(t.row_text(0).substr(0, 54), "$ avrdude -c dapa -P /dev/ttyS0 -p m8 -U eeprom:r:-:r ");
    EXPECT_EQ(t.row_text(1).substr(0, 17), "FAKE avrdude RAN ");
    EXPECT_EQ(t.row_pairs(3).substr(0, verdict.size()),
              std::string(c.verdict.size(), c.pair) + std::string(verdict.size() - c.verdict.size(), '3'));
    EXPECT_NE(t.row_pairs(3)[verdict.size()], '3') << "nothing after it in its colours";
    // The search is case-sensitive, so the eeprom:r of the command line doesn't match. The next
    // check covers the long reads made of the letter e, as "eeprom" itself has no three in a row.
    EXPECT_EQ(t.output.find("EEPROM"), std::string::npos) << "the bytes never reach the terminal";
    EXPECT_EQ(t.output.find("eee"), std::string::npos) << "the bytes never reach the terminal";
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    if (c.written.empty()) {
      EXPECT_EQ(box.read(hex), kOld) << "as it was";
    } else {
      // Compared inside EXPECT_TRUE so that a failure prints the size instead of up to 64 KiB of
      // content.
      EXPECT_TRUE(box.read(hex) == c.written) << box.read(hex).size() << " bytes";
      EXPECT_EQ(fs::status(hex).permissions(), c.existing ? fs::perms(0640) : fs::perms(0644))
          << "the old file's permission bits, or 0644 less the umask";
    }
    // The copy is made before the tool starts, so it is there after a failed or interrupted run
    // too, although the file itself has not changed.
    if (c.existing) {
      EXPECT_EQ(box.read(hex + ".~1~"), kOld) << "the copy, whatever the run's end";
    }
    const std::vector<std::string> left =
        c.existing ? std::vector<std::string>{"prog.hex", "prog.hex.~1~"} : std::vector<std::string>{"prog.hex"};
    EXPECT_EQ(beside(box), left) << "nothing else left beside";
  }
}

namespace {

// What strace -y logged: the lines, and what was done on one file.
struct Trace {
  std::vector<std::string> lines;
  explicit Trace(const std::string& log) {
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  // The paths of the files created whose name holds `part`, in order.
  std::vector<std::string> created(const std::string& part) const {
    std::vector<std::string> paths;
    for (const std::string& l : lines) {
      const std::size_t at = l.rfind(") = ");
      // A successful call ends in a descriptor with its path, such as = 4</w/.prog.hex.ab>, while
      // a failed one has no < after the result. The search starts at the result because -y may
      // also print a path among the arguments. The length drops the < and the final >, hence the
      // minus 2.
      if (l.rfind("openat(", 0) == 0 && l.find("O_CREAT") != std::string::npos && l.find(part) != std::string::npos &&
          at != std::string::npos && l.find('<', at) != std::string::npos)
        paths.push_back(l.substr(l.find('<', at) + 1, l.size() - l.find('<', at) - 2));
    }
    return paths;
  }
  // Each call on a descriptor of `path`, with its other arguments for a
  // change of owner or mode, writes in a row as one.
  std::vector<std::string> calls_on(const std::string& path) const {
    std::vector<std::string> calls;
    const std::string fd = "<" + path + ">";
    for (const std::string& l : lines) {
      const std::size_t paren = l.find('(');
      const std::size_t at = l.find(fd);
      // Only calls whose first argument is this descriptor count, so a comma before the path rules
      // the line out. close has no comma at all: find then gives npos, which is not below the
      // position, and the line is kept.
      if (paren == std::string::npos || at == std::string::npos || l.find(',', paren) < at) continue;
      std::string call = l.substr(0, paren);
      if (call == "fchown" || call == "fchmod")
        call += " " + l.substr(at + fd.size() + 2, l.find(')', at) - at - fd.size() - 2);
      // How many writes a file takes depends on buffer sizes, so a run of them counts as one; a
      // write after some other call is listed again.
      if (calls.empty() || call != "write" || calls.back() != "write") calls.push_back(call);
    }
    return calls;
  }
  // The index of the first line holding every one of `parts`, or -1.
  long line_with(const std::vector<std::string>& parts) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      bool all = true;
      // The parts may stand anywhere in the line and in any order, but all in the same line.
      for (const std::string& p : parts) all = all && lines[i].find(p) != std::string::npos;
      if (all) return static_cast<long>(i);
    }
    return -1;
  }
};

// Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole string comes back.
std::string base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

// The copy is never more open than its file, from its creation on, and
// takes its place without a hard link where the filesystem has none; the
// new file is written whole before it replaces the old.
TEST(ReadEeprom, TheCopyAndTheNewFileAtEveryStep) {
  struct Case {
    const char* what;
    const char* inject;
    std::vector<std::string> placed;  // the call that puts the copy at its name
  };
  // Both ways fail when the name is already taken: linkat never replaces an entry, and
  // RENAME_NOREPLACE asks the same of the rename. Neither can overwrite an earlier copy.
  const Case cases[] = {
      {"linked", "", {"linkat(", "\"prog.hex.~1~\", 0) = 0"}},
      {"renamed where links are refused",
       "inject=linkat:error=EPERM",
       {"renameat2(", "\"prog.hex.~1~\", RENAME_NOREPLACE) = 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    settings(box);
    const std::string hex = box.work() + "/prog.hex";
    box.write(hex, kImage);
    ::chmod(hex.c_str(), 0640);
    struct stat st {};
    ASSERT_EQ(::stat(hex.c_str(), &st), 0);
    Options o;
    o.extra_env = {"FAKE_OUT_eeprom=NEW"};
    o.program = "/usr/bin/strace";
    o.args = {"-y", "-o", box.root + "/strace.log", "-e",
              "trace=openat,fchown,fchmod,write,fsync,close,linkat,renameat,renameat2,unlinkat"};
    // strace reads its options up to the first word that isn't one, so the injection goes in
    // before the program's path.
    if (*c.inject != '\0') o.args.insert(o.args.end(), {"-e", c.inject});
    o.args.push_back(QUILBEX_BIN);
    Terminal t(box, o);
    choose(t, 4);
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
    t.type("x");
    ASSERT_TRUE(t.wait_text(3, 0, " REUSSI : UNE TOUCHE POUR CONTINUER "));
    // quilbex runs under strace: the key wait is its own.
    ASSERT_TRUE(t.wait_until([&] {
      const std::vector<pid_t> under = children_of(t.pid);
      return under.size() == 1 && t.reads_a_key(under[0]);
    }));
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    // strace has to end before its log is read, or the last lines might still be missing from it.
    t.hang_up();
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(box.read(hex + ".~1~"), kImage);
    EXPECT_EQ(box.read(hex), "NEW");
    EXPECT_EQ(fs::status(hex + ".~1~").permissions(), fs::perms(0640));
    EXPECT_EQ(beside(box), (std::vector<std::string>{"prog.hex", "prog.hex.~1~"}));

    const Trace trace(box.read(box.root + "/strace.log"));
    // The slash and dot in the pattern match the hidden temporary names only, not prog.hex or its
    // numbered copies. They come in log order, so index 0 is the copy made before the run and
    // index 1 the file written after it.
    const std::vector<std::string> created = trace.created("/.prog.hex.");
    ASSERT_EQ(created.size(), 2u) << "the copy, then the new file";
    for (const std::string& path : created) {
      SCOPED_TRACE(path);
      EXPECT_GE(trace.line_with({"openat(", "\"" + base(path) + "\"", "O_EXCL", "O_NOFOLLOW", ", 0600) = "}), 0)
          << "created for its writer alone, never through a link";
    }
    const std::string owner = std::to_string(st.st_uid) + ", " + std::to_string(st.st_gid);
    // The owner and group come before the mode because 0640 opens the file to its group: in the
    // other order, the group given at creation could read it for a moment.
    EXPECT_EQ(trace.calls_on(created[0]),
              (std::vector<std::string>{"fchown " + owner, "fchmod 0640", "write", "fsync", "close"}))
        << "owner, group and mode before the first byte";
    EXPECT_GE(trace.line_with(c.placed), 0);
    // The new file keeps its creation mode of 0600 until it is whole and flushed. Flushing before
    // the rename keeps a crash from leaving prog.hex with missing content.
    EXPECT_EQ(trace.calls_on(created[1]), (std::vector<std::string>{"write", "fsync", "fchmod 0640", "close"}));
    // "renameat" also matches renameat2, and the closing parenthesis right after the name excludes
    // the renaming of the copy, whose target is prog.hex.~1~.
    const long renamed = trace.line_with({"renameat", "\"" + base(created[1]) + "\"", "\"prog.hex\") = 0"});
    ASSERT_GE(renamed, 0);
    // line_with gives the first match, so this also requires that no successful flush of the
    // directory comes before the rename.
    const long flushed = trace.line_with({"fsync(", "<" + box.work() + ">) = 0"});
    EXPECT_GT(flushed, renamed) << "the directory flushed after the rename";
  }
}

TEST(ReadEeprom, WhatAKillLeftOfAnEarlierReadIsRemovedByTheNextThatRuns) {
  Sandbox box;
  settings(box);
  const auto left = [&](const std::string& name, int age) {
    const std::string path = box.work() + "/" + name;
    box.write(path, "left");
    // Set after the write, which would otherwise put the modification time back to now. With 7200
    // seconds the file is two hours old, with 60 only a minute.
    const struct timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  left(".prog.hex.0123456789abcdef", 7200);   // an hour old: left by a kill
  left(".prog.hex.fedcba9876543210", 60);     // perhaps a read under way
  left(".other.hex.0123456789abcdef", 7200);  // another name's
  Options o;
  o.extra_env = {"FAKE_OUT_eeprom=NEW"};
  Terminal t(box, o);
  // Leftovers are no reason for a warning: prog.hex itself doesn't exist yet, so the prompt is
  // expected without the line about a replacement.
  read_eeprom(t, false);
  // Only the old leftover of this very name is gone. prog.hex is new and had nothing to copy, so
  // no numbered copy stands beside it.
  EXPECT_EQ(beside(box),
            (std::vector<std::string>{".other.hex.0123456789abcdef", ".prog.hex.fedcba9876543210", "prog.hex"}));
}

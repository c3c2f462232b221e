#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "harness/quilbex.h"

using namespace harness;

namespace {

struct MemoryCase {
  int entry;
  const char* prompt;
  const char* word;
};

const MemoryCase kCases[] = {
    {3, " <F1> ECRIRE  <AUTRE> ABANDON ", "flash:w:prog.hex"},
    {4, " <F1> LIRE  <AUTRE> ABANDON ", "eeprom:r:prog.hex"},
    {5, " <F1> VERIF  <AUTRE> ABANDON ", "eeprom:v:prog.hex"},
};

Grid full_header(Grid g, const std::string& id, const std::string& hex, const std::string& port,
                 const std::string& uc) {
  g.put(4, 45, "PROGRAMMATEUR : ", '2').put(4, 61, id, '2');
  g.put(5, 45, " FICHIER .HEX : ", '2').put(5, 61, hex, '2');
  g.put(6, 45, " PORT : ", '2').put(6, 53, port, '2');
  g.put(7, 45, " uc : ", '2').put(7, 51, uc, '2');
  return g;
}

// Through the write-flash prompt to the key that hands the terminal over.
void up_to_the_tool(Terminal& t) {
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
    g.put(1, 1, line, '3');
    g.put(20, 20, "         HIT A KEY           ", '3');
    ASSERT_TRUE(t.screen_is(g));
    EXPECT_TRUE(box.runs().empty()) << "nothing runs before the key";

    t.type("x");
    ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
    const std::vector<std::vector<std::string>> expected = {
        {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", c.word}};
    EXPECT_EQ(box.runs(), expected) << "exactly one run, and no clear";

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
  choose(t, 11);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0) << "one front-end only, ending normally";
}

TEST(MemoryCommands, AHexNameThatLeavesTheWorkingDirectoryIsRefusedAfterF1) {
  struct Case {
    int entry;
    const char* hex;
    const char* word;  // nullptr: refused
  };
  for (const Case c : {Case{3, "/etc/passwd", nullptr}, Case{4, "-", nullptr}, Case{5, "a/../b", nullptr},
                       Case{4, "../x.hex", nullptr}, Case{4, "sub/x.hex", "eeprom:r:sub/x.hex"},
                       Case{3, "..x.hex", "flash:w:..x.hex"}}) {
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
      g.put(20, 20, kCases[c.entry - 3].prompt, '3').put(20, 20, "         HIT A KEY           ", '3');
      ASSERT_TRUE(t.screen_is(g));
      continue;
    }
    g.put(20, 20, " NOM .HEX HORS DU REPERTOIRE COURANT ", '3');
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
      box.write(box.work() + "/prog.hex", ":00000001FF\n");
      Terminal t(box);
      choose(t, c.entry);
      t.key("kf1");
      ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
      const std::size_t before = t.output.size();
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

namespace {

namespace fs = std::filesystem;

const std::string kImage = ":100000000C9434000C943E000C943E000C943E0082\n:00000001FF\n";

// LIRE .HEX's prompt over the main menu, with the line about the file it
// replaces when there is one.
Grid read_prompt(bool replaced) {
  Grid g = full_header(main_screen(4), "dapa", "prog.hex", "/dev/ttyS0", "m8");
  g.put(20, 20, kCases[1].prompt, '3');
  if (replaced) g.put(21, 20, " ATTENTION : prog.hex SERA REMPLACE ", '3');
  return g;
}

// LIRE .HEX from the menu through its run, and back.
void read_eeprom(Terminal& t, bool replaced) {
  choose(t, 4);
  ASSERT_TRUE(t.screen_is(read_prompt(replaced)));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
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

  box.write(hex, "the second image");
  read_eeprom(t, true);
  EXPECT_EQ(box.read(hex + ".~2~"), "the second image");
  EXPECT_EQ(box.read(hex + ".~1~"), kImage) << "the earlier copy as it was";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(box.work())) names.push_back(e.path().filename());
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
  ASSERT_EQ(::chown(box.work().c_str(), 0, 65534), 0);
  ::chmod(box.work().c_str(), 02775);
  const std::string hex = box.work() + "/prog.hex";
  box.write(hex, kImage);
  ASSERT_EQ(::chown(hex.c_str(), 0, 0), 0);
  ::chmod(hex.c_str(), 06750);
  Terminal t(box);
  read_eeprom(t, true);
  struct stat copy {};
  ASSERT_EQ(::stat((hex + ".~1~").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0750u);
  EXPECT_EQ(copy.st_uid, 0u);
  EXPECT_EQ(copy.st_gid, 0u) << "the directory's group would reach the copy";
}

TEST(ReadEeprom, ALinkAtACopysNameIsLeftAloneAndTheNextNumberTaken) {
  Sandbox box;
  settings(box);
  const std::string hex = box.work() + "/prog.hex";
  box.write(hex, kImage);
  box.write(box.root + "/victim", "not to be touched");
  fs::create_symlink(box.root + "/victim", hex + ".~1~");
  Terminal t(box);
  read_eeprom(t, true);
  EXPECT_EQ(box.read(box.root + "/victim"), "not to be touched");
  EXPECT_TRUE(fs::is_symlink(hex + ".~1~"));
  EXPECT_EQ(box.read(hex + ".~2~"), kImage);
}

TEST(ReadEeprom, NoRegularFileNoLineAndNoCopy) {
  for (const char* what : {"none", "fifo", "directory"}) {
    SCOPED_TRACE(what);
    Sandbox box;
    settings(box);
    const std::string hex = box.work() + "/prog.hex";
    if (std::string(what) == "fifo") {
      ASSERT_EQ(mkfifo(hex.c_str(), 0600), 0);
    } else if (std::string(what) == "directory") {
      fs::create_directory(hex);
    }
    Terminal t(box);
    read_eeprom(t, false);
    EXPECT_FALSE(box.exists(hex + ".~1~"));
  }
}

TEST(ReadEeprom, ACopyThatCannotBeMadeRunsNothing) {
  Sandbox box;
  settings(box);
  const std::string hex = box.work() + "/prog.hex";
  box.write(hex, kImage);
  Options o;
  o.no_file_writes = true;
  o.ignore_sigxfsz = true;
  Terminal t(box, o);
  choose(t, 4);
  ASSERT_TRUE(t.screen_is(read_prompt(true)));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.type("x");
  Grid g = read_prompt(false);
  g.put(1, 1, "avrdude -c dapa -P /dev/ttyS0 -p m8 -U eeprom:r:prog.hex", '3');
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

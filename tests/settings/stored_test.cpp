// The settings files on the real binary, planted and damaged as someone else
// in the data directory's group could.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "harness/quilbex.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// The three fields come back later as avrdude's arguments: the file to write, then the port after
// -P, then the chip after -p.
const std::string kProject = record("prog.hex", "usb", "m8");
// Differs from kProject in every field, so a screen or a file shows which of the two projects was
// used.
const std::string kOther = record("other.hex", "ttyS1", "m168");

// .HEX names and the operation word each memory entry gives avrdude: a
// name with a colon gets its format written out.
struct ColonCase {
  int entry;  // 3 writes the flash, 4 reads the EEPROM, 5 verifies it
  const char* hex;
  const char* word;
};
// avrdude splits a -U argument at its colons and may read a last part as the format. Written bare,
// x.hex:r would mean the file x.hex in format r; with :a added the whole name stays a file name.
// prog.hex has no colon and gets nothing added.
const ColonCase kColonNames[] = {
    {3, "x.hex:r", "flash:w:x.hex:r:a"},
    {5, "0x0c,0x94:m", "eeprom:v:0x0c,0x94:m:a"},
    {5, ":", "eeprom:v:::a"},
    {3, "prog.hex", "flash:w:prog.hex"},
    {4, "x.hex:r", "eeprom:r:-:r"},  // the program writes the file: avrdude never sees its name
};

// gtest builds a new fixture, so a new sandbox, for each test. Within one test the sandbox is
// shared by all its cases, which therefore have to put back what they changed.
struct Stored : ::testing::Test {
  Sandbox box;
  // Tests with several cases also call this by hand to restore the four files. It only writes:
  // whatever a case added, or put in place of a directory, must be removed first.
  void SetUp() override {
    box.write(programmer(), "dt006");
    box.write(current(), kProject);
    box.write(named("good"), kOther);
    box.write(named("p1"), kProject);
  }
  // box.data() ends with a slash, so names are appended to it directly.
  std::string programmer() const { return box.data() + "programmateur.txt"; }
  std::string current() const { return box.data() + "projet/proj.prj"; }
  std::string named(const std::string& n) const { return box.data() + "projet/" + n; }

  // Every file below the data directory with its bytes.
  std::vector<std::pair<std::string, std::string>> files() const {
    // Directories are left out, and an entry that is not a regular file is listed by its path with
    // no bytes, so that a FIFO is never opened for reading here.
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& e : fs::recursive_directory_iterator(box.data()))
      if (!e.is_directory()) all.emplace_back(e.path().string(), e.is_regular_file() ? box.read(e.path()) : "");
    // Directory iteration has no fixed order; sorting lets two listings be compared with ==.
    std::sort(all.begin(), all.end());
    return all;
  }
};

// Fills the field under the cursor, then moves down to the next one.
void type_field(Terminal& t, const std::string& text) {
  t.type(text);
  t.key("kcud1");
}

// Loads a named project through menu entry 2, which on success also makes it the current project.
// It returns void because gtest's ASSERT macros need that; a failed one leaves this function only,
// not the calling test.
void load(Terminal& t, const std::string& name) {
  choose(t, 2);
  ASSERT_TRUE(t.wait_text(6, 20, " PROJET : "));
  t.type(name);
  t.key("kf1");
}

// One way of reading or saving each settings file, and what the operator is
// shown when that file is not a regular one.
struct Path {
  // drive expects a terminal just started, on the main menu. row and col say where message must
  // begin, and saved stays empty for the three entries that only read.
  const char* what;
  std::function<std::string(const Stored&)> path;
  std::function<void(Terminal&)> drive;
  int row, col;
  const char* message;
  std::string saved;  // what a save that succeeds leaves at the path
};

// The order counts: the three reads come first and the three saves have indices 3, 4 and 5, which
// later tests use directly. Add new entries at the end, or change those tests too.
const Path kPaths[] = {
    {"programmer file read", [](const Stored& s) { return s.programmer(); }, [](Terminal& t) { choose(t, 3); }, 20, 20,
     " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR ", ""},
    {"current project read", [](const Stored& s) { return s.current(); }, [](Terminal& t) { choose(t, 6); }, 20, 25,
     " PAS DE PROJET CHARGE : MENU CHARGE  PRJ ", ""},
    {"named project read", [](const Stored& s) { return s.named("p1"); }, [](Terminal& t) { load(t, "p1"); }, 5, 30,
     " PROJET INEXISTANT ", ""},
    {"programmer file saved", [](const Stored& s) { return s.programmer(); },
     [](Terminal& t) {
       // The fixture stores dt006 and this choice stores dapa, so a save that went through can be
       // told from the old file.
       choose(t, 9);
       // The keys are sent only once the menu is drawn.
       ASSERT_TRUE(t.wait_text(14, 21, "PONY-STK200"));
       t.key("kcud1");
       t.key("enter");
     },
     15, 34, " ECHEC : FICHIER NON ENREGISTRE", "dapa"},
    {"current project saved", [](const Stored& s) { return s.current(); }, [](Terminal& t) { load(t, "good"); }, 5, 30,
     " ECHEC : PROJET NON ENREGISTRE ", kOther},
    {"named project saved", [](const Stored& s) { return s.named("p1"); },
     [](Terminal& t) {
       choose(t, 1);
       ASSERT_TRUE(t.wait_text(4, 40, " PROJET : "));
       // Three fields are left with the down key; the fourth, the chip, is typed without it and F1
       // saves from there. The project name p1 already exists, so this save replaces a file.
       for (const char* v : {"p1", "new.hex", "usb"}) type_field(t, v);
       t.type("m8");
       t.key("kf1");
     },
     12, 40, " ECHEC : PROJET NON ENREGISTRE ", record("new.hex", "usb", "m8")},
};

// Looks at one row at a time, so a text broken over two rows is not found.
bool on_screen(const Terminal& t, const std::string& text) {
  for (int r = 0; r < t.rows; ++r)
    if (t.row_text(r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

// Each of the six reads and saves meets a link to a file outside the data directory, then a FIFO.
// Following the link would show the secret or overwrite it; opening a FIFO with nobody at the
// other end would block, and the expected message would not come in time.
TEST_F(Stored, ALinkOrAFifoAtAnySettingsPathIsNeitherFollowedNorWaitedOn) {
  const std::string outside = box.root + "/outside";
  const std::string secret = "SECRET" + std::string(50, 'S');
  for (const Path& p : kPaths) {
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(std::string(p.what) + (fifo ? " (FIFO)" : " (link)"));
      // Puts back all four files, since the case before removed one of them and its drive may need
      // another.
      SetUp();
      box.write(outside, secret);
      const std::string path = p.path(*this);
      // The regular file has to go first: mkfifo and create_symlink both fail on a name that
      // exists.
      fs::remove(path);
      if (fifo)
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
      else
        fs::create_symlink(outside, path);
      // Clears the log of runs, so that the check for no run speaks of this case alone.
      fs::remove(box.log_path());
      {
        Terminal t(box);
        p.drive(t);
        ASSERT_TRUE(t.wait_text(p.row, p.col, p.message));
        // Every cell of the message must have colour pair 3, one digit per cell.
        EXPECT_EQ(t.row_pairs(p.row).substr(p.col, std::string(p.message).size()),
                  std::string(std::string(p.message).size(), '3'));
        EXPECT_FALSE(on_screen(t, "SECRET")) << t.dump();
      }
      EXPECT_EQ(box.read(outside), secret) << "the outside file is untouched";
      // symlink_status looks at the link itself, not at its target. A save that had renamed a new
      // file over the link or the FIFO would show up here as a regular file.
      EXPECT_EQ(fs::symlink_status(path).type(), fifo ? fs::file_type::fifo : fs::file_type::symlink);
      EXPECT_TRUE(box.runs().empty());
      // Takes the link or FIFO away before the next SetUp writes to the same path, which would
      // otherwise go through it.
      fs::remove(path);
    }
  }
}

// Runs the three saves of kPaths under a limit that stops file writes, once with the program able
// to report the failure and once with it killed by the failing write.
TEST_F(Stored, ASaveThatCannotWriteOrIsKilledLeavesTheOldFileByteForByte) {
  for (int save = 3; save < 6; ++save) {
    const Path& p = kPaths[save];
    for (const bool killed : {false, true}) {
      SCOPED_TRACE(std::string(p.what) + (killed ? " (killed)" : " (refused)"));
      // A killed save may leave its unfinished file behind, so the data directory is rebuilt from
      // nothing and the listing taken before each case holds just the four files.
      fs::remove_all(box.data());
      fs::create_directories(box.data() + "projet");
      SetUp();
      const auto before = files();
      {
        Options o;
        o.no_file_writes = true;
        // Going over a file size limit raises SIGXFSZ, which ends the process by default. When it
        // is ignored, the write returns an error instead and the program goes on to show its
        // message.
        o.ignore_sigxfsz = !killed;
        Terminal t(box, o);
        p.drive(t);
        if (killed) {
          ASSERT_TRUE(t.wait_exit());
          // Proves that the write limit ended the program, and not an ordinary exit or some other
          // signal.
          EXPECT_TRUE(WIFSIGNALED(t.status) && WTERMSIG(t.status) == SIGXFSZ) << t.status;
        } else {
          ASSERT_TRUE(t.wait_text(p.row, p.col, p.message));
        }
      }
      const auto after = files();
      if (killed) {
        // The new file the kill interrupted may be left beside, never in place.
        for (const auto& f : before) EXPECT_NE(std::find(after.begin(), after.end(), f), after.end()) << f.first;
        // A second start on the same directory, this time without the limit, repeats the save
        // beside whatever the kill left.
        Terminal t(box);
        p.drive(t);
        const std::string path = p.path(*this);
        // The keys are only sent at this point and the program saves in its own time, so the file
        // is polled until it holds the new bytes.
        EXPECT_TRUE(t.wait_until([&] { return box.read(path) == p.saved; }))
            << "a file left by a kill does not block the next save\n"
            << t.dump();
      } else {
        EXPECT_EQ(after, before) << "nothing changed, nothing left beside";
      }
    }
  }
}

// Programmer, file name, port and chip are each left empty in turn. The last two cases share a
// project without a file name: entry 5 refuses it, while entry 8 still shows its prompt, as it
// does not need the name.
TEST_F(Stored, AnEmptySettingCountsAsMissingAndRunsNothing) {
  struct Case {
    std::string programmer;
    std::string project;
    // Entries 3 to 5 show their prompt or refusal from column 20, entries 6 and up from column 25,
    // hence the col beside it.
    int entry;
    int col;
    const char* message;  // nullptr: the command's own prompt
  };
  const Case cases[] = {
      {"", kProject, 3, 20, " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR "},
      {"\n", kProject, 10, 25, " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR "},
      {"dapa", record("prog.hex", "", "m8"), 4, 20, " PAS DE PROJET CHARGE : MENU CHARGE  PRJ "},
      {"dapa", record("prog.hex", "usb", ""), 7, 25, " PAS DE PROJET CHARGE : MENU CHARGE  PRJ "},
      {"dapa", record("", "usb", "m8"), 5, 20, " PAS DE PROJET CHARGE : MENU CHARGE  PRJ "},
      {"dapa", record("", "usb", "m8"), 8, 25, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    box.write(programmer(), c.programmer);
    box.write(current(), c.project);
    Terminal t(box);
    choose(t, c.entry);
    ASSERT_TRUE(t.wait_text(20, c.col, c.message ? c.message : "  <F1> PROJ OK  <AUTRE>REJET  "));
    EXPECT_TRUE(t.wait_text(4, 45, "PROGRAMMATEUR : ")) << "the header is drawn as the files hold it";
    if (c.message) {
      // F1 is the key that would confirm a command; after a refusal it must lead back to the menu
      // and start nothing.
      t.key("kf1");
      ASSERT_TRUE(t.screen_is(main_screen(1)));
      EXPECT_TRUE(box.runs().empty());
    }
  }
}

// Each stored value is cut at its first control byte, so "dapa", ESC, "[2J" gives dapa and "m8",
// TAB, "q" gives m8. The cut value has to appear in the header, in the command line shown and in
// the arguments avrdude really gets.
TEST_F(Stored, ControlBytesEndATextSoTheLineShownIsTheVectorRun) {
  struct Case {
    std::string programmer;
    std::string project;
    std::vector<std::string> vector;
  };
  const Case cases[] = {
      {"dapa\x1b[2J",
       record("prog.hex\rx", "/dev/ttyS0\bX", "m8\tq"),
       {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", "flash:w:prog.hex"}},
      {"usbasp\r\n",
       record("a.hex\nb", "usb", "m328p\x7f"),
       {"avrdude", "-c", "usbasp", "-P", "usb", "-p", "m328p", "-U", "flash:w:a.hex"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vector[2]);
    fs::remove(box.log_path());
    box.write(programmer(), c.programmer);
    box.write(current(), c.project);
    Terminal t(box);
    choose(t, 3);
    // The expected screen is built up cell by cell on one grid, which is changed again after F1.
    // Comparing it whole also catches stray text that an uncut value would draw elsewhere.
    Grid g = main_screen(3);
    g.put(4, 45, "PROGRAMMATEUR : " + c.vector[2], '2');
    // substr(8) drops the eight characters of "flash:w:" and leaves the file name.
    g.put(5, 45, " FICHIER .HEX : " + c.vector[8].substr(8), '2');
    g.put(6, 45, " PORT : " + c.vector[4], '2');
    g.put(7, 45, " uc : " + c.vector[6], '2');
    g.put(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON ", '3');
    ASSERT_TRUE(t.screen_is(g));
    t.key("kf1");
    // The line shown is the argument vector joined with single spaces.
    std::string line = c.vector[0];
    for (std::size_t i = 1; i < c.vector.size(); ++i) line += " " + c.vector[i];
    g.put(1, 1, line, '3');
    // The blanks around the words overwrite the prompt that stood there, as the grid must match in
    // every cell.
    g.put(20, 20, "         HIT A KEY           ", '3');
    ASSERT_TRUE(t.screen_is(g));
    // The command line stays on screen until a key is pressed; only then does avrdude run.
    t.type("x");
    ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
    // Exactly one run, with each argument separate and equal to the expected one.
    EXPECT_EQ(box.runs(), std::vector<std::vector<std::string>>{c.vector});
  }
}

TEST_F(Stored, AColonInTheHexNameKeepsTheWholeNameAFile) {
  for (const ColonCase& c : kColonNames) {
    SCOPED_TRACE(c.word);
    fs::remove(box.log_path());
    // Only the project changes from case to case; the programmer stays dt006 from SetUp.
    box.write(current(), record(c.hex, "usb", "m8"));
    Terminal t(box);
    choose(t, c.entry);
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(1, 1, std::string("avrdude -c dt006 -P usb -p m8 -U ") + c.word));
    t.type("x");
    ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
    ASSERT_EQ(box.runs().size(), 1u);
    // Index 8 is the argument after -U. The whole argument is compared, so anything extra after
    // the expected word fails here even if the text on screen began correctly.
    EXPECT_EQ(box.runs()[0][8], c.word);
  }
}

// Here the directory projet itself is the link, so every file below it would look regular. Reads
// must report the project as missing and saves must fail, without touching the directory the link
// leads to.
TEST_F(Stored, AProjetDirectoryThatIsALinkCountsAsAbsent) {
  struct Case {
    const char* what;
    std::function<void(Terminal&)> drive;
    int row, col;
    const char* message;
  };
  const Case cases[] = {
      {"current project read", [](Terminal& t) { choose(t, 6); }, 20, 25, " PAS DE PROJET CHARGE : MENU CHARGE  PRJ "},
      {"load source and destination", [](Terminal& t) { load(t, "good"); }, 5, 30, " PROJET INEXISTANT "},
      {"new project saved", kPaths[5].drive, 12, 40, " ECHEC : PROJET NON ENREGISTRE "},
  };
  const fs::path outside = box.root + "/outside";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(outside);
    fs::create_directory(outside);
    // The outside directory holds valid projects under the very names the drives use, so that
    // following the link would succeed and show other.hex.
    for (const char* name : {"proj.prj", "good", "p1"}) box.write(outside / name, kOther);
    // On a later case projet is still the link from the one before. remove_all deletes the link
    // without following it, so the files just planted outside remain.
    fs::remove_all(box.data() + "projet");
    fs::create_directory_symlink(outside, box.data() + "projet");
    // Reads the outside directory afresh at each call, once before and once after the program has
    // run.
    const auto listing = [&] {
      std::vector<std::pair<std::string, std::string>> all;
      for (const auto& e : fs::directory_iterator(outside)) all.emplace_back(e.path().filename(), box.read(e.path()));
      std::sort(all.begin(), all.end());
      return all;
    };
    const auto before = listing();
    {
      Terminal t(box);
      c.drive(t);
      ASSERT_TRUE(t.wait_text(c.row, c.col, c.message));
      EXPECT_FALSE(on_screen(t, "other.hex")) << "nothing read from there\n" << t.dump();
    }
    EXPECT_EQ(listing(), before) << "the outside directory byte for byte, nothing created";
    EXPECT_TRUE(box.runs().empty());
  }
}

// Both ways of saving the programmer, from the menu and from the command line, get SIGHUP at their
// first fsync. The point of the interruption is thus set by the save itself and does not depend on
// timing.
TEST_F(Stored, AHangUpDuringASaveLeavesNoTemporaryFile) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::function<void(Terminal&)> drive;
  };
  const Case cases[] = {
      {"full-screen", {}, kPaths[3].drive},
      {"--programmateur", {"--programmateur", "usbasp"}, [](Terminal&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const auto before = files();
    Options o;
    o.program = "/usr/bin/strace";
    // when=1 sends the signal at the first fsync only. The log is kept outside the data directory,
    // so it does not appear in files().
    o.args = {"-o",       box.root + "/strace.log", "-e", "trace=fsync", "-e", "inject=fsync:signal=SIGHUP:when=1",
              QUILBEX_BIN};
    // What follows the binary's path on strace's command line is passed on to the program.
    o.args.insert(o.args.end(), c.args.begin(), c.args.end());
    Terminal t(box, o);
    c.drive(t);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    // strace ends itself with the signal that ended the program, so its status stands for the
    // program's. The program must still die of SIGHUP, not turn it into an ordinary exit.
    EXPECT_TRUE(WIFSIGNALED(t.status) && WTERMSIG(t.status) == SIGHUP) << t.status << "\n"
                                                                       << box.read(box.root + "/strace.log");
    EXPECT_NE(box.read(box.root + "/strace.log").find("SIGHUP"), std::string::npos) << "the hang-up came at fsync";
    EXPECT_EQ(files(), before) << "the old file as it was, nothing beside it";
  }
}

// Each case damages the data directory or makes fsync fail, then expects the usual failure message
// and a second line with the reason. That line starts in the same column, one row below for the
// programmer and named saves and two rows below for a load, 5 to 7.
TEST_F(Stored, ARefusedSaveSaysWhyBelowItsMessage) {
  enum Save { programmer_saved = 3, current_saved = 4, named_saved = 5 };  // in kPaths
  struct Case {
    const char* what;
    Save save;
    // Runs after SetUp and before the program starts, on files that are in order.
    std::function<void(const Stored&)> harm;
    const char* inject;  // an errno name that every fsync gives, or ""
    int why_row;
    const char* why;
    bool as_nobody = false;
  };
  const auto no_projet = [](const Stored& s) { fs::remove_all(s.box.data() + "projet"); };
  const auto no_data = [](const Stored& s) { fs::remove_all(s.box.data()); };
  const auto nothing = [](const Stored&) {};
  // The last of these has an errno without a text of its own, so its number is shown: EBADMSG is
  // 74 on Linux.
  std::vector<Case> cases = {
      {"no projet/", named_saved, no_projet, "", 13, " REPERTOIRE ABSENT : data/projet "},
      {"no data directory", named_saved, no_data, "", 13, " REPERTOIRE ABSENT : data "},
      {"no data directory", programmer_saved, no_data, "", 16, " REPERTOIRE ABSENT : data "},
      {"a directory at proj.prj", current_saved,
       [](const Stored& s) {
         fs::remove(s.current());
         fs::create_directory(s.current());
       },
       "", 7, " UN AUTRE OBJET OCCUPE LA PLACE "},
      {"a directory at the project's name", named_saved,
       [](const Stored& s) {
         fs::remove(s.named("p1"));
         fs::create_directory(s.named("p1"));
       },
       "", 13, " UN AUTRE OBJET OCCUPE LA PLACE "},
      {"disk full", current_saved, nothing, "ENOSPC", 7, " DISQUE PLEIN "},
      {"disk full", programmer_saved, nothing, "ENOSPC", 16, " DISQUE PLEIN "},
      {"an input-output error", programmer_saved, nothing, "EIO", 16, " ERREUR D'ENTREE-SORTIE "},
      {"an error without a line of its own", named_saved, nothing, "EBADMSG", 13, " ERREUR SYSTEME 74 "},
  };
  // A read-only mount of the data directory, in a mount namespace of the
  // program's own, where the system lets the test make one.
  const bool read_only_mount = geteuid() == 0 && std::system("unshare -m true 2>/dev/null") == 0;
  if (read_only_mount)
    cases.push_back({"a read-only disk", programmer_saved, nothing, "", 16, " DISQUE EN LECTURE SEULE "});
  // Only root can start the program as another user.
  if (geteuid() == 0)
    cases.push_back({"not in the group", programmer_saved,
                     [](const Stored& s) {
                       // With 0755 the user nobody can enter and read the directories but create
                       // nothing in them, so the save fails on permission and not on a path out of
                       // reach.
                       for (const std::string& dir : {s.box.root, s.box.work(), s.box.data()})
                         ::chmod(dir.c_str(), 0755);
                     },
                     "", 16, " PERMISSION REFUSEE ", true});
  for (const Case& c : cases) {
    const Path& path = kPaths[c.save];
    SCOPED_TRACE(std::string(path.what) + ", " + c.what);
    // Earlier cases may have removed the directory or put directories in place of files, so it is
    // built anew before SetUp writes into it.
    fs::remove_all(box.data());
    fs::create_directories(box.data() + "projet");
    SetUp();
    c.harm(*this);
    Options o;
    o.as_nobody = c.as_nobody;
    if (std::string(c.what) == "a read-only disk") {
      o.program = "/usr/bin/unshare";
      // The directory is bound onto itself and only that mount is made read-only, inside the new
      // namespace, so the test can still write there. sh -c takes the next argument as $0, which
      // is how the script gets the program to exec.
      o.args = {"-m", "/bin/sh", "-c",
                "/bin/mount --bind data data && /bin/mount -o remount,ro,bind data && exec \"$0\"", QUILBEX_BIN};
    }
    if (*c.inject != '\0') {
      o.program = "/usr/bin/strace";
      o.args = {"-o",       box.root + "/strace.log",
                "-e",       "trace=fsync",
                "-e",       std::string("inject=fsync:error=") + c.inject,
                QUILBEX_BIN};
    }
    Terminal t(box, o);
    path.drive(t);
    ASSERT_TRUE(t.wait_text(path.row, path.col, path.message)) << t.dump();
    ASSERT_TRUE(t.wait_text(c.why_row, path.col, c.why)) << t.dump();
    const std::size_t n = std::string(c.why).size();
    EXPECT_EQ(t.row_pairs(c.why_row).substr(static_cast<std::size_t>(path.col), n), std::string(n, '3'));
  }
}

namespace {

// Owner and mode given to a settings file.
void own(const std::string& path, uid_t uid, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), uid, 0), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// The entries that lead to an avrdude command. Entry 9, the programmer menu, is left out because
// it is where root chooses anew.
constexpr int kDeviceEntries[] = {3, 4, 5, 6, 7, 8, 10};

}  // namespace

// A member of the group who writes the programmer file or the current
// project would steer what avrdude does with root's rights.
TEST_F(Stored, RunByRootEachDeviceCommandUsesOnlyWhatRootAloneCanHaveWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another uid";
  struct Case {
    const char* what;
    uid_t programmer_uid;
    mode_t programmer_mode;
    uid_t project_uid;
    mode_t project_mode;
    std::string line;
  };
  const std::string prog = " PROGRAMMATEUR ECRIT PAR UID ";
  const std::string proj = " PROJET ECRIT PAR UID ";
  // A file is refused for its owner or for its mode: at 0664 or 0646 the line names uid 0 although
  // root owns it. With both files foreign the programmer is named. 4000000000 does not fit a
  // signed 32-bit int, and its line of 63 characters loses the last three at column 80.
  const Case cases[] = {
      {"programmer by another uid", 4242, 0644, 0, 0644, prog + "4242 : LE CHOISIR A NOUVEAU "},
      {"project by another uid", 0, 0644, 4242, 0644, proj + "4242 : LE RECHARGER PAR CHARGE PRJ "},
      {"both, the programmer named", 4242, 0644, 4243, 0644, prog + "4242 : LE CHOISIR A NOUVEAU "},
      {"programmer writable by the group", 0, 0664, 0, 0644, prog + "0 : LE CHOISIR A NOUVEAU "},
      {"project writable by anyone", 0, 0644, 0, 0646, proj + "0 : LE RECHARGER PAR CHARGE PRJ "},
      {"a long uid, cut at the last column", 0, 0644, 4000000000u, 0644,
       (proj + "4000000000 : LE RECHARGER PAR CHARGE PRJ ").substr(0, 60)},
  };
  for (const Case& c : cases) {
    for (const int entry : kDeviceEntries) {
      SCOPED_TRACE(std::string(c.what) + ", entry " + std::to_string(entry));
      SetUp();
      own(programmer(), c.programmer_uid, c.programmer_mode);
      own(current(), c.project_uid, c.project_mode);
      fs::remove(box.log_path());
      Terminal t(box);
      choose(t, entry);
      // The refusal starts at column 20 for every entry, also for those that show their prompt
      // from column 25.
      ASSERT_TRUE(t.wait_text(20, 20, c.line));
      // Compares the whole row of 80 cells, so no part of a prompt can be left before or after the
      // line.
      EXPECT_EQ(t.row_text(20), std::string(20, ' ') + c.line + std::string(60 - c.line.size(), ' '))
          << "in place of the prompt";
      EXPECT_EQ(t.row_pairs(20).substr(20, c.line.size()), std::string(c.line.size(), '3'));
      t.type("x");
      ASSERT_TRUE(t.screen_is(main_screen(1)));
      EXPECT_TRUE(box.runs().empty());
    }
  }
}

// Root takes over what it has looked at: a programmer chosen in its menu,
// a project loaded with CHARGE PRJ; its saves are its own.
TEST_F(Stored, RootTakesSettingsOverByChoosingAndLoadingThemAndThenTheyRun) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another uid";
  // All three files start out foreign and writable by the group, so the run at the end depends on
  // both the choice and the load.
  own(programmer(), 4242, 0664);
  own(current(), 4242, 0664);
  own(named("p1"), 4242, 0664);
  Terminal t(box);
  choose(t, 9);
  ASSERT_TRUE(t.wait_text(14, 21, "PONY-STK200"));
  t.key("kcud1");
  t.key("enter");
  ASSERT_TRUE(t.wait_text(16, 34, " ATTENTION : INCONNU DE CET avrdude "));  // once avrdude is asked
  ASSERT_TRUE(t.wait_reading());
  t.key("kcud1", 4);
  t.key("enter");
  // The named project still belongs to the other uid. Loading it is accepted, and the copy that
  // becomes the current project is root's own.
  load(t, "p1");
  ASSERT_TRUE(t.wait_text(6, 45, " PORT : usb"));
  t.type("x");
  // Asking avrdude for its programmers was logged as a run too; clearing the log leaves only the
  // one made at the end.
  fs::remove(box.log_path());
  // Every device command must now show its prompt instead of the refusal. The x declines it, so
  // nothing runs yet.
  for (const int entry : kDeviceEntries) {
    SCOPED_TRACE(entry);
    choose(t, entry);
    ASSERT_TRUE(t.wait_text(20, entry < 6 ? 20 : 25, entry < 6 ? " <F1> " : "  <F1> PROJ OK  <AUTRE>REJET  "));
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
  }
  for (const std::string& path : {programmer(), current()}) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << path;
    // The mask keeps the permission bits without the file type. The mode must be back to 0644: had
    // the old files kept their 0664, they would be refused again.
    EXPECT_EQ(st.st_mode & 07777, 0644u) << path;
  }
  into_a_run(t);
  ASSERT_TRUE(t.wait_reading());
  EXPECT_EQ(box.runs(), (std::vector<std::vector<std::string>>{
                            {"avrdude", "-c", "dapa", "-P", "usb", "-p", "m8", "-U", "flash:w:prog.hex"}}));
}

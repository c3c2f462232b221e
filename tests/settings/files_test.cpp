/*
 * Checks how project and programmer settings go from typed form fields to files and back.
 * Fixed-width fields become a record of 15-byte slots through fait_record, octets_projet gives the
 * bytes to store, and the readers turn files into records whose slot texts end at the first blank
 * or control byte. The Slot, name and ProjectOptions tests work in memory; the SettingsFiles ones
 * plant and inspect raw bytes with put and get, so that readers and writers are not checked only
 * against each other. Those tests call ouvre_donnees after the directory has been set up, because
 * what it finds there is part of the result.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "harness/dossier.h"
#include "harness/quilbex.h"
#include "settings/settings.h"

using namespace quilbex;
namespace fs = std::filesystem;

namespace {

// courant is the current project, an ordinary file of projet/ beside the saved ones that named
// gives; cpfich copies one of those over it.
struct SettingsFiles : harness::DossierDeTest {
  static std::string courant() { return chemin_projets() + "/proj.prj"; }
  static std::string named(const std::string& n) { return chemin_projets() + "/" + n; }
};

// Takes numbers rather than a literal, because building a std::string from a literal would stop at
// the first NUL and these slots have NULs in the middle.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

}  // namespace

TEST(Slot, BlanksBecomeNulAndByteFourteenIsNul) {
  struct Case {
    const char* field;
    std::string slot;
    const char* text;
  };
  // A blank turns into NUL where it stands and nothing moves up: "a b.hex" keeps "b.hex" from byte
  // 2, yet its text is just "a" because reading stops at the NUL.
  const Case cases[] = {
      {"prog.hex      ", bytes({0x70, 0x72, 0x6F, 0x67, 0x2E, 0x68, 0x65, 0x78, 0, 0, 0, 0, 0, 0, 0}), "prog.hex"},
      {"a b.hex       ", bytes({0x61, 0, 0x62, 0x2E, 0x68, 0x65, 0x78, 0, 0, 0, 0, 0, 0, 0, 0}), "a"},
      {"abcdefghijklmn", std::string("abcdefghijklmn") + '\0', "abcdefghijklmn"},
      {"a\tb\x01"
       "cdefghijk",
       bytes({'a', 0, 'b', 0, 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 0, 0}), "a"},
  };
  for (const Case& c : cases) {
    std::array<char, SLOT> slot;
    // Filled with a letter first, so that a byte fait_slot fails to write shows up as 'x' instead
    // of passing for a NUL.
    slot.fill('x');
    fait_slot(slot.data(), c.field);
    EXPECT_EQ(std::string(slot.data(), SLOT), c.slot) << c.field;
    ProjectRecord r{};
    // The slot goes in at offset 15, the port's place, with zeros around it, so the text read back
    // can come from these bytes alone.
    std::copy(slot.begin(), slot.end(), r.begin() + SLOT);
    EXPECT_EQ(texte_slot(r, Slot::port), c.text);
    EXPECT_EQ(nom_projet(c.field), c.text);
  }
}

// Without a NUL the text must stop by count: 14 bytes, one less than the slot, so that it never
// runs on into the next slot. uc is tried as well as hex_file because it lies further into the
// record.
TEST(Slot, ReadingNeverTakesMoreThanFourteenBytes) {
  ProjectRecord r;
  r.fill('z');  // no NUL anywhere, as in a file not written by the system
  EXPECT_EQ(texte_slot(r, Slot::hex_file), std::string(14, 'z'));
  EXPECT_EQ(texte_slot(r, Slot::uc), std::string(14, 'z'));
}

TEST(Slot, RecordFromTheNewProjectForm) {
  // The form's values are fields laid end to end: four of 14 characters (name, hex file, port,
  // uc), then 16 for the three options. The name is left out of the record, as it becomes the
  // file's name.
  const std::string values =
      std::string("proj1         ") + "a.hex         " + "usb           " + "m8            " + std::string(16, ' ');
  const ProjectRecord r = fait_record(values.c_str());
  EXPECT_EQ(texte_slot(r, Slot::hex_file), "a.hex");
  EXPECT_EQ(texte_slot(r, Slot::port), "usb");
  EXPECT_EQ(texte_slot(r, Slot::uc), "m8");
  // Bytes 14, 29 and 44 are the last of the three 15-byte slots; they hold the NUL that ends a
  // text filling all 14 characters.
  EXPECT_EQ(r[14], '\0');
  EXPECT_EQ(r[29], '\0');
  EXPECT_EQ(r[44], '\0');
  EXPECT_EQ(octets_projet(r), std::string_view(r.data(), RECORD)) << "no option: the 45 bytes alone";
}

// Just the whole names "." and "..", the empty name and names holding a slash are refused. Dots
// elsewhere, as in "a..b" or "...", are plain file names and must stay usable.
TEST(ProjectName, ThoseThatWouldLeaveTheDirectoryAreRefused) {
  for (const char* good : {"proj1", "proj.prj", "a..b", "...", "x.", "abcdefghijklmn"})
    EXPECT_TRUE(nom_valide(good)) << good;
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc", "x/"}) EXPECT_FALSE(nom_valide(bad)) << bad;
}

// The name may not begin with '/' or '-', and no component may begin with a dot, which covers "."
// and ".." too. A dash is refused at the very start alone, where a command could take it for an
// option, so "a-b/-x" passes; so does the empty name.
TEST(HexName, ThoseThatWouldTakeAvrdudeOutOfTheWorkingDirectoryOrIntoAHiddenFileAreRefused) {
  for (const char* good : {"prog.hex", "sub/x.hex", "a/b/c", "x..", "a/b./c", "x.:r", "a-b/-x", "a//b", ""})
    EXPECT_TRUE(hex_dans_le_repertoire(good)) << good;
  for (const char* bad : {"/etc/passwd", "/", "-", "-x.hex", "..", "../x", "a/../b", "a/..", "a//../b", ".", "./x.hex",
                          "a/./b", ".bashrc", "a/.ssh/rc", ".ssh/rc", "..x.hex", "a/..b/c", "x/.", "x/.y"})
    EXPECT_FALSE(hex_dans_le_repertoire(bad)) << bad;
}

TEST_F(SettingsFiles, ProgrammerIdIsTheFirstLineUpToThirteenCharacters) {
  struct Case {
    std::string content;
    std::string id;
  };
  // The identifier ends at the first blank, control or non-ASCII byte, or after 13 characters. An
  // escape sequence at the start therefore leaves an empty identifier, and "caf\xc3\xa9" leaves
  // "caf".
  const Case cases[] = {{"abcdefghijklmnopqrst", "abcdefghijklm"},
                        {"dapa", "dapa"},
                        {"", ""},
                        {"usbasp\n", "usbasp"},
                        {"usbasp\r\n", "usbasp"},
                        {"stk500v1\nignored", "stk500v1"},
                        {"us\bbasp", "us"},
                        {"dapa\tx", "dapa"},
                        {"\x1b]0;pwned\a", ""},
                        {"da pa", "da"},
                        {"caf\xc3\xa9", "caf"}};
  for (const Case& c : cases) {
    put(chemin_programmateur(), c.content);
    EXPECT_EQ(lit_programmateur(ouvre_donnees()), c.id) << c.content;
  }
  // A missing file gives nullopt, whereas the empty file among the cases gives an empty
  // identifier; callers can tell the two apart.
  fs::remove(chemin_programmateur());
  EXPECT_EQ(lit_programmateur(ouvre_donnees()), std::nullopt);
}

TEST_F(SettingsFiles, ProjectRecordOfAnyLengthReadsAsFortyFiveBytes) {
  const std::string full =
      std::string("h.hex") + std::string(10, '\0') + "usb" + std::string(12, '\0') + "m8" + std::string(13, '\0');
  struct Case {
    std::size_t length;
    const char* hex;
    const char* port;
    const char* uc;
  };
  // The lengths fall on slot boundaries: 30 bytes hold the hex file and port slots but no uc,
  // which then reads as empty. At 60 the extra bytes lie past the third slot and must not disturb
  // the first three.
  for (Case c : {Case{0, "", "", ""}, Case{30, "h.hex", "usb", ""}, Case{45, "h.hex", "usb", "m8"},
                 Case{60, "h.hex", "usb", "m8"}}) {
    std::string content = (full + std::string(15, 'q')).substr(0, c.length);
    put(courant(), content);
    const ProjectRecord r = lit_projet(ouvre_donnees()).value();
    EXPECT_EQ(texte_slot(r, Slot::hex_file), c.hex) << c.length;
    EXPECT_EQ(texte_slot(r, Slot::port), c.port) << c.length;
    EXPECT_EQ(texte_slot(r, Slot::uc), c.uc) << c.length;
  }
  // The control byte sits in the middle, near the end and at the very start of a text; the last
  // leaves nothing, even though "m8" follows it.
  put(courant(), harness::record("a\rb.hex", "/dev/tty\x1b[2J", "\tm8"));
  const ProjectRecord r = lit_projet(ouvre_donnees()).value();
  EXPECT_EQ(texte_slot(r, Slot::hex_file), "a") << "a control byte ends a slot text";
  EXPECT_EQ(texte_slot(r, Slot::port), "/dev/tty");
  EXPECT_EQ(texte_slot(r, Slot::uc), "");
  fs::remove(courant());
  EXPECT_EQ(lit_projet(ouvre_donnees()), std::nullopt);
}

TEST_F(SettingsFiles, SettingsOfACommandAreWhatEachFileHoldsAndOneMissingLeavesTheOther) {
  put(chemin_programmateur(), "usbasp\n");
  put(courant(), harness::record("a.hex", "/dev/ttyUSB0", "m328p"));
  Reglages r = lit_reglages(ouvre_donnees());
  EXPECT_EQ(id_programmateur(r), "usbasp");
  EXPECT_EQ(texte_projet(r, Slot::hex_file), "a.hex");
  EXPECT_EQ(texte_projet(r, Slot::port), "/dev/ttyUSB0");
  EXPECT_EQ(texte_projet(r, Slot::uc), "m328p");
  // Each file is read for itself, so losing one gives nullopt for that member and leaves the other
  // filled. The second half removes the files the other way round.
  fs::remove(chemin_programmateur());
  r = lit_reglages(ouvre_donnees());
  EXPECT_EQ(r.programmateur, std::nullopt);
  EXPECT_EQ(texte_projet(r, Slot::uc), "m328p");
  put(chemin_programmateur(), "dapa");
  fs::remove(courant());
  r = lit_reglages(ouvre_donnees());
  EXPECT_EQ(r.programmateur, "dapa");
  EXPECT_EQ(r.projet, std::nullopt);
}

TEST_F(SettingsFiles, CopyMakesASavedProjectCurrent) {
  const std::string saved = std::string("x.hex") + std::string(40, '\0');
  put(named("p1"), saved);
  put(courant(), "old");
  ASSERT_EQ(cpfich(ouvre_donnees(), "p1"), Copie::faite);
  EXPECT_EQ(get(courant()), saved);

  // A file shorter than a record is still copied, filled up with NULs to the full 45 bytes: 2 from
  // the file and 43 added.
  put(named("short"), "ab");
  ASSERT_EQ(cpfich(ouvre_donnees(), "short"), Copie::faite);
  EXPECT_EQ(get(courant()), std::string("ab") + std::string(43, '\0'));
}

TEST_F(SettingsFiles, FailedCopyLeavesTheCurrentProjectByteForByte) {
  // The filler is 0x01 rather than NUL, so a current project that was rebuilt or padded, and not
  // simply left alone, would compare unequal.
  const std::string current = std::string("keep.hex") + std::string(37, '\x01');
  put(courant(), current);
  fs::create_directories(named("adir"));
  // The target is made absolute because a relative one would be resolved from the link's own
  // directory and might dangle, which would test a missing file instead of a link.
  fs::create_symlink(fs::absolute(courant()), named("link"));
  ASSERT_EQ(mkfifo(named("fifo").c_str(), 0666), 0);
  for (const char* source : {"missing", "adir", ".", "link", "fifo"}) {
    EXPECT_EQ(cpfich(ouvre_donnees(), source), Copie::source_illisible) << source;
    EXPECT_EQ(get(courant()), current) << source;
  }
  // Copying the current project onto itself counts as done and must not empty or alter the file it
  // reads from.
  EXPECT_EQ(cpfich(ouvre_donnees(), "proj.prj"), Copie::faite) << "the project named proj.prj";
  EXPECT_EQ(get(courant()), current);
}

TEST_F(SettingsFiles, CopyThatCannotWriteTheCurrentProjectSaysSo) {
  put(named("p1"), std::string(45, 'x'));
  // The source p1 is readable here, so the result has to be the write failure and not
  // source_illisible.
  fs::create_directories(courant());  // a directory where the current project file goes
  EXPECT_EQ(cpfich(ouvre_donnees(), "p1"), Copie::echec_ecriture);
}

TEST_F(SettingsFiles, WritersReplaceTheWholeFileAndLeaveNothingBeside) {
  ProjectRecord r =
      fait_record((std::string(14, 'n') + "a.hex         usb           m8            " + std::string(16, ' ')).c_str());
  // The old content is 15 bytes longer than the new record; writing over it in place without
  // truncating would leave a tail of 'o'. The programmer is likewise saved long first, then short.
  put(named("p"), std::string(60, 'o'));
  ASSERT_EQ(ecrit_projet(ouvre_donnees(), "p", r), 0);
  EXPECT_EQ(get(named("p")), std::string(r.data(), RECORD));

  ASSERT_EQ(ecrit_programmateur(ouvre_donnees(), "pony-stk200"), 0);
  ASSERT_EQ(ecrit_programmateur(ouvre_donnees(), "dapa"), 0);
  ASSERT_EQ(ecrit_projet(ouvre_donnees(), "q", r), 0);
  EXPECT_EQ(get(chemin_programmateur()), "dapa");

  std::vector<std::string> names;
  // This lists the top of the data directory alone, so p and q, saved inside projet/, do not
  // appear; a temporary file left by the programmer's save would.
  for (const auto& e : fs::directory_iterator(DATA_DIR)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"programmateur.txt", "projet"})) << "no file left beside";
  fs::rename(chemin_projets(), std::string(DATA_DIR) + "moved");
  EXPECT_NE(ecrit_projet(ouvre_donnees(), "p", r), 0) << "no projet/ to save into";
}

// Root's saves are its own, so that no member of the group can change what
// root runs; anyone else's are the group's; whatever the umask.
TEST_F(SettingsFiles, EachSaveIsMode0644ByRootAnd0664ByAnyoneElse) {
  struct Saver {
    uid_t uid;
    mode_t mode;
  };
  // Run as root, the test covers both modes by adding a second uid; run by anyone else, it can
  // check just that user's own saves, since changing uid needs root.
  std::vector<Saver> savers = {{::geteuid(), ::geteuid() == 0 ? 0644u : 0664u}};
  if (::geteuid() == 0) savers.push_back({4242, 0664});  // a uid with no account
  put(named("src"), std::string(45, 's'));
  // Where another user may save.
  for (const std::string& d : {dir.string(), std::string(DATA_DIR), chemin_projets()}) ::chmod(d.c_str(), 0777);
  const std::function<int()> saves[] = {
      [] { return ecrit_programmateur(ouvre_donnees(), "dapa"); },
      [] { return cpfich(ouvre_donnees(), "src") == Copie::faite ? 0 : 1; },
      [] { return ecrit_projet(ouvre_donnees(), "p", ProjectRecord{}); },
  };
  // In the same order as saves: the file at index i is the one that save i writes.
  const std::string paths[] = {chemin_programmateur(), courant(), named("p")};
  for (const Saver& saver : savers) {
    for (std::size_t i = 0; i < std::size(saves); ++i) {
      SCOPED_TRACE(std::to_string(saver.uid) + " saves " + paths[i]);
      // Removed so that each saver creates the file afresh; the owner and mode checked below then
      // cannot be left over from the previous saver.
      fs::remove(paths[i]);
      // The save runs in a child because the umask and the uid belong to the whole process: the
      // parent has to stay root for the next saver and keep its own umask.
      const pid_t child = ::fork();
      if (child == 0) {
        ::umask(077);
        // The group is changed before the user, because once root's uid is given up the process
        // may no longer change its gid. Exit code 125 sets a failed switch apart from a failed
        // save, which gives 1.
        if (saver.uid != ::geteuid() &&
            (::setresgid(saver.uid, saver.uid, saver.uid) != 0 || ::setresuid(saver.uid, saver.uid, saver.uid) != 0))
          ::_exit(125);
        ::_exit(saves[i]() == 0 ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      struct stat st {};
      ASSERT_EQ(::stat(paths[i].c_str(), &st), 0);
      // With umask 077 a mode passed to open would lose its group and other bits, 0664 becoming
      // 0600, so the save has to set the mode explicitly. The mask 07777 also catches stray set-id
      // or sticky bits.
      EXPECT_EQ(st.st_mode & 07777, saver.mode);
      EXPECT_EQ(st.st_uid, saver.uid);
    }
  }
}

TEST_F(SettingsFiles, WritersRefuseAnythingButARegularFileAndChangeNothing) {
  put(named("src"), "s");
  struct Save {
    std::string target;
    std::function<bool()> run;
  };
  const Save saves[] = {
      {chemin_programmateur(), [] { return ecrit_programmateur(ouvre_donnees(), "dapa") == 0; }},
      {courant(), [] { return cpfich(ouvre_donnees(), "src") == Copie::faite; }},
      {named("p"), [] { return ecrit_projet(ouvre_donnees(), "p", ProjectRecord{}) == 0; }},
  };
  const fs::path outside = dir / "outside";
  // Each target is tried in turn as a link, a FIFO and a directory, and removed in between so that
  // the next kind can take its name. The object must still be there after the refusal: a save that
  // renamed a new file over it would leave outside untouched and yet be wrong.
  for (const Save& save : saves) {
    SCOPED_TRACE(save.target);
    put(outside, "outside stays");
    fs::create_symlink(outside, save.target);
    EXPECT_FALSE(save.run()) << "a link";
    EXPECT_EQ(get(outside), "outside stays");
    EXPECT_TRUE(fs::is_symlink(save.target));
    fs::remove(save.target);

    ASSERT_EQ(mkfifo(save.target.c_str(), 0666), 0);
    EXPECT_FALSE(save.run()) << "a FIFO";
    EXPECT_EQ(fs::status(save.target).type(), fs::file_type::fifo);
    fs::remove(save.target);

    fs::create_directory(save.target);
    EXPECT_FALSE(save.run()) << "a directory";
    fs::remove(save.target);
  }
}

TEST_F(SettingsFiles, ReadersFindNothingThroughALinkOrInAFifo) {
  put(dir / "outside", "secret-passwd-line");
  for (const std::string& target : {chemin_programmateur(), courant()}) {
    // The link leads to a readable regular file, so nullopt can only come from refusing the link
    // itself.
    fs::create_symlink(dir / "outside", target);
  }
  EXPECT_EQ(lit_programmateur(ouvre_donnees()), std::nullopt);
  EXPECT_EQ(lit_projet(ouvre_donnees()), std::nullopt);
  for (const std::string& target : {chemin_programmateur(), courant()}) {
    fs::remove(target);
    ASSERT_EQ(mkfifo(target.c_str(), 0666), 0);  // no writer: a blocking open would hang
  }
  EXPECT_EQ(lit_programmateur(ouvre_donnees()), std::nullopt);
  EXPECT_EQ(lit_projet(ouvre_donnees()), std::nullopt);
}

TEST_F(SettingsFiles, ASaveRemovesWhatAKillLeftOfItsOwnEarlierSavesOnly) {
  // Sets both times of the file back by the given number of seconds, since a save judges by age
  // whether a leftover is abandoned.
  const auto aged = [&](const std::string& name, int seconds) {
    const std::string path = std::string(DATA_DIR) + name;
    put(path, "left");
    const struct timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  aged(".programmateur.txt.0123456789abcdef", 7200);  // ours, abandoned
  aged(".programmateur.txt.fedcba9876543210", 60);    // ours, perhaps a save under way
  aged(".programmateur.txt.0123", 7200);              // not the form a save gives
  aged(".programmateur.txt.0123456789ABCDEF", 7200);  // nor this
  aged(".autre.txt.0123456789abcdef", 7200);          // another setting's
  ASSERT_EQ(ecrit_programmateur(ouvre_donnees(), "dapa"), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(DATA_DIR)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // Of the five files planted just one has gone: 16 lowercase hex digits after this setting's own
  // name, and two hours old. The one aged 60 seconds has the right form but is kept, as another
  // process may still be writing it.
  EXPECT_EQ(names, (std::vector<std::string>{".autre.txt.0123456789abcdef", ".programmateur.txt.0123",
                                             ".programmateur.txt.0123456789ABCDEF",
                                             ".programmateur.txt.fedcba9876543210", "programmateur.txt", "projet"}));
}

TEST_F(SettingsFiles, AProjetThatIsALinkIsNeitherReadNorWritten) {
  const fs::path outside = dir / "outside";
  fs::create_directory(outside);
  put(outside / "proj.prj", std::string(45, 'o'));
  put(outside / "p1", std::string(45, 'p'));
  fs::remove_all(chemin_projets());
  fs::create_directory_symlink(outside, chemin_projets());
  // Opened after the swap, so it meets the link in place of projet/. The directory behind it holds
  // a full proj.prj and p1, which means that following the link would make the calls below
  // succeed.
  const Donnees d = ouvre_donnees();
  EXPECT_EQ(lit_projet(d), std::nullopt);
  EXPECT_EQ(cpfich(d, "p1"), Copie::source_illisible);
  // The writer returns an errno value, and here the exact one is required, not merely something
  // other than 0.
  EXPECT_EQ(ecrit_projet(d, "new", ProjectRecord{}), ENOTDIR);
  EXPECT_EQ(liste_projets(d).total, 0);
  EXPECT_FALSE(fs::exists(outside / "new"));
  EXPECT_EQ(get((outside / "proj.prj").string()), std::string(45, 'o'));
}

TEST_F(SettingsFiles, TheProjectListKeepsTheFirstNamesInByteOrderAndCountsThemAll) {
  // Created from n149 down to n100, so that a list in creation order would fail; with three digits
  // throughout, byte order and numeric order agree.
  for (int i = 49; i >= 0; --i) put(named("n" + std::to_string(100 + i)), "x");
  put(named("proj.prj"), "x");
  const ListeProjets l = liste_projets(ouvre_donnees());
  // There are 51 files but the total is 50, because the current project, proj.prj, is not counted
  // among the saved ones. The total goes on counting past the PROJETS_GARDES names that are kept.
  EXPECT_EQ(l.total, 50);
  ASSERT_EQ(l.gardes, PROJETS_GARDES);
  for (int i = 0; i < PROJETS_GARDES; ++i)
    EXPECT_EQ(l.noms[static_cast<std::size_t>(i)], "n" + std::to_string(100 + i));
}

namespace {

// The new-project form's values with the three options typed in their fields.
std::string form_values(const std::string& bauds, const std::string& horloge, const std::string& reset) {
  // Pads with blanks, then cuts to the width, so each value starts at its fixed column: 4 x 14 + 7
  // + 8 + 1 = 72 characters in all. A longer value would be cut without notice.
  const auto field = [](const std::string& s, std::size_t width) {
    return (s + std::string(width, ' ')).substr(0, width);
  };
  return field("p", 14) + field("a.hex", 14) + field("usb", 14) + field("m8", 14) + field(bauds, 7) +
         field(horloge, 8) + field(reset, 1);
}

}  // namespace

TEST(ProjectOptions, EachFieldIsCheckedByItsRuleUpToItsFirstBlank) {
  // Text after a blank counts against the field: "57600 x" is refused although it starts with a
  // valid rate, because the slot keeps the x after the NUL that replaces the blank. A field left
  // empty is accepted.
  struct Case {
    Slot option;
    const char* typed;
    bool accepted;
  };
  // clang-format off
  const Case cases[] = {
      {Slot::baud, "", true}, {Slot::baud, "300", true}, {Slot::baud, "57600", true}, {Slot::baud, "115200", true},
      {Slot::baud, "250000", true}, {Slot::baud, "2000000", true},
      {Slot::baud, "57601", false}, {Slot::baud, "0", false}, {Slot::baud, "057600", false},
      {Slot::baud, "5760 0", false}, {Slot::baud, " 57600", false}, {Slot::baud, "57600 x", false},
      {Slot::baud, "fast", false},
      {Slot::bitclock, "", true}, {Slot::bitclock, "10", true}, {Slot::bitclock, "0.5", true},
      {Slot::bitclock, "125kHz", true}, {Slot::bitclock, "1MHz", true}, {Slot::bitclock, "100Hz", true},
      {Slot::bitclock, "1.5MHz", true}, {Slot::bitclock, "007", true},
      {Slot::bitclock, "0", false}, {Slot::bitclock, "0.0", false}, {Slot::bitclock, "0Hz", false},
      {Slot::bitclock, "1.", false}, {Slot::bitclock, ".5", false}, {Slot::bitclock, "1.2.3", false},
      {Slot::bitclock, "10khz", false}, {Slot::bitclock, "10KHz", false}, {Slot::bitclock, "10 kHz", false},
      {Slot::bitclock, "kHz", false}, {Slot::bitclock, "1e3", false}, {Slot::bitclock, "-1", false},
      {Slot::bitclock, "10kHzHz", false},
      {Slot::reset1200, "", true}, {Slot::reset1200, "O", true}, {Slot::reset1200, "o", true},
      {Slot::reset1200, "x", false}, {Slot::reset1200, "0", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in option " + std::to_string(static_cast<int>(c.option)));
    // The other two options stay blank, which is valid, so options_projet, which fails as soon as
    // one option is wrong, must agree with the single check.
    const std::string values =
        form_values(c.option == Slot::baud ? c.typed : "", c.option == Slot::bitclock ? c.typed : "",
                    c.option == Slot::reset1200 ? c.typed : "");
    const ProjectRecord r = fait_record(values.c_str());
    EXPECT_EQ(option_valide(r, c.option), c.accepted);
    EXPECT_EQ(options_projet(r).has_value(), c.accepted);
  }
}

TEST(ProjectOptions, StoredAfterTheRecordOnlyWhenOneIsSet) {
  const ProjectRecord r = fait_record(form_values("57600", "125kHz", "o").c_str());
  const std::string_view stored = octets_projet(r);
  ASSERT_EQ(stored.size(), 90u);
  // Offset 45 is where the options begin, in three more 15-byte slots: 5 + 10 for the speed, 6 + 9
  // for the clock, 1 + 14 for the reset.
  EXPECT_EQ(stored.substr(45), std::string("57600") + std::string(10, '\0') + "125kHz" + std::string(9, '\0') + "O" +
                                   std::string(14, '\0'))
      << "o stored as O";
  const std::optional<OptionsProjet> o = options_projet(r);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->bauds, "57600");
  EXPECT_EQ(o->horloge, "125kHz");
  EXPECT_TRUE(o->reset);
  // One option is enough to store all 90 bytes, even the last with the two before it empty; with
  // none the file stays at 45.
  EXPECT_EQ(octets_projet(fait_record(form_values("", "", "O").c_str())).size(), 90u);
  EXPECT_EQ(octets_projet(fait_record(form_values("", "", "").c_str())).size(), 45u);
}

TEST(ProjectOptions, ATamperedSlotIsRefusedWhateverFollowsItsText) {
  struct Case {
    Slot option;
    std::string slot;  // its 15 bytes
    bool accepted;
  };
  // Fills a text up with NULs to the slot's 15 bytes. The case with an embedded NUL passes its
  // length, 7, or the literal would end at "57600" and be accepted.
  const auto slot = [](const std::string& s) { return (s + std::string(15, '\0')).substr(0, 15); };
  const Case cases[] = {
      {Slot::baud, slot("57600"), true},
      {Slot::baud, slot(std::string("57600\0x", 7)), false},
      {Slot::baud, slot("57600\x01"), false},
      {Slot::baud, slot("57600 "), false},
      {Slot::baud, std::string(14, '\0') + "1", false},
      {Slot::bitclock, slot("10;rm"), false},
      {Slot::bitclock, slot("-U"), false},
      {Slot::reset1200, slot("O"), true},
      {Slot::reset1200, slot("OO"), false},
      {Slot::reset1200, slot("\x1b"), false},
  };
  for (const Case& c : cases) {
    ProjectRecord r{};
    // Copied straight into the record, without fait_record, so that bytes a form could not produce
    // reach the check. The refused slot of 14 NULs and a "1" reads as empty text, which shows that
    // the bytes after the text are examined too.
    std::copy(c.slot.begin(), c.slot.end(), r.begin() + static_cast<int>(c.option) * SLOT);
    EXPECT_EQ(option_valide(r, c.option), c.accepted) << c.slot;
  }
}

TEST_F(SettingsFiles, AProjectFileIsReadForNinetyBytesAndCopiedAsItIs) {
  const std::string base = harness::record("h.hex", "usb", "m8");
  // These are 30 bytes, the speed and clock slots in full with the reset slot absent, so the copy
  // has to add 15 NULs to reach 90.
  const std::string options = std::string("57600") + std::string(10, '\0') + "10" + std::string(13, '\0');
  struct Case {
    std::string saved;
    std::string copied;
    const char* bauds;
  };
  // The copy comes out at 45 or 90 bytes whatever the source's length: options that are all NUL
  // are dropped, a partial set is filled up (50 bytes become 90), and what lies past byte 90 is
  // left behind.
  const Case cases[] = {
      {base, base, ""},
      {base + std::string(45, '\0'), base, ""},
      {base + options, base + options + std::string(15, '\0'), "57600"},
      {base + options + std::string(15, '\0') + "ignored", base + options + std::string(15, '\0'), "57600"},
      {base + "57600", base + "57600" + std::string(40, '\0'), "57600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved.size());
    put(named("p"), c.saved);
    ASSERT_EQ(cpfich(ouvre_donnees(), "p"), Copie::faite);
    EXPECT_EQ(get(courant()), c.copied);
    const ProjectRecord r = lit_projet(ouvre_donnees()).value();
    EXPECT_EQ(texte_slot(r, Slot::uc), "m8");
    EXPECT_EQ(texte_slot(r, Slot::baud), c.bauds);
  }
}

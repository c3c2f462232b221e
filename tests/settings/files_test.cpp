#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "harness/quilbex.h"
#include "settings/settings.h"

using namespace quilbex;
namespace fs = std::filesystem;

namespace {

// Each test runs in its own working directory holding the relative data dir.
struct SettingsFiles : ::testing::Test {
  fs::path old_cwd = fs::current_path();
  fs::path dir;
  void SetUp() override {
    char templ[] = "/tmp/quilbex-unit-XXXXXX";
    dir = mkdtemp(templ);
    fs::current_path(dir);
    fs::create_directories(std::string(DATA_DIR) + "projet");
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    fs::remove_all(dir);
  }
  static void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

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
  const Case cases[] = {
      {"prog.hex      ", bytes({0x70, 0x72, 0x6F, 0x67, 0x2E, 0x68, 0x65, 0x78, 0, 0, 0, 0, 0, 0, 0}),
       "prog.hex"},
      {"a b.hex       ", bytes({0x61, 0, 0x62, 0x2E, 0x68, 0x65, 0x78, 0, 0, 0, 0, 0, 0, 0, 0}), "a"},
      {"abcdefghijklmn", std::string("abcdefghijklmn") + '\0', "abcdefghijklmn"},
      {"a\tb\x01" "cdefghijk", bytes({'a', 0, 'b', 0, 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 0, 0}), "a"},
  };
  for (const Case& c : cases) {
    std::array<char, SLOT> slot;
    slot.fill('x');
    fait_slot(slot.data(), c.field);
    EXPECT_EQ(std::string(slot.data(), SLOT), c.slot) << c.field;
    ProjectRecord r{};
    std::copy(slot.begin(), slot.end(), r.begin() + SLOT);
    EXPECT_EQ(texte_slot(r, port), c.text);
    EXPECT_EQ(nom_projet(c.field), c.text);
  }
}

TEST(Slot, ReadingNeverTakesMoreThanFourteenBytes) {
  ProjectRecord r;
  r.fill('z');  // no NUL anywhere, as in a file not written by the system
  EXPECT_EQ(texte_slot(r, hex_file), std::string(14, 'z'));
  EXPECT_EQ(texte_slot(r, uc), std::string(14, 'z'));
}

TEST(Slot, RecordFromTheNewProjectForm) {
  const std::string values = std::string("proj1         ") + "a.hex         " + "usb           " +
                             "m8            ";
  const ProjectRecord r = fait_record(values.c_str());
  EXPECT_EQ(texte_slot(r, hex_file), "a.hex");
  EXPECT_EQ(texte_slot(r, port), "usb");
  EXPECT_EQ(texte_slot(r, uc), "m8");
  EXPECT_EQ(r[14], '\0');
  EXPECT_EQ(r[29], '\0');
  EXPECT_EQ(r[44], '\0');
}

TEST(ProjectName, ThoseThatWouldLeaveTheDirectoryAreRefused) {
  for (const char* good : {"proj1", "proj.prj", "a..b", "...", "x.", "abcdefghijklmn"})
    EXPECT_TRUE(nom_valide(good)) << good;
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc", "x/"}) EXPECT_FALSE(nom_valide(bad)) << bad;
}

TEST_F(SettingsFiles, ProgrammerIdIsTheFirstLineUpToThirteenCharacters) {
  struct Case {
    std::string content;
    std::string id;
  };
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
    EXPECT_EQ(lit_programmateur(), c.id) << c.content;
  }
  fs::remove(chemin_programmateur());
  EXPECT_EQ(lit_programmateur(), std::nullopt);
}

TEST_F(SettingsFiles, ProjectRecordOfAnyLengthReadsAsFortyFiveBytes) {
  const std::string full = std::string("h.hex") + std::string(10, '\0') + "usb" + std::string(12, '\0') +
                           "m8" + std::string(13, '\0');
  struct Case {
    std::size_t length;
    const char* hex;
    const char* port;
    const char* uc;
  };
  for (Case c : {Case{0, "", "", ""}, Case{30, "h.hex", "usb", ""}, Case{45, "h.hex", "usb", "m8"},
                 Case{60, "h.hex", "usb", "m8"}}) {
    std::string content = (full + std::string(15, 'q')).substr(0, c.length);
    put(chemin_courant(), content);
    const ProjectRecord r = lit_projet().value();
    EXPECT_EQ(texte_slot(r, hex_file), c.hex) << c.length;
    EXPECT_EQ(texte_slot(r, port), c.port) << c.length;
    EXPECT_EQ(texte_slot(r, uc), c.uc) << c.length;
  }
  put(chemin_courant(), harness::record("a\rb.hex", "/dev/tty\x1b[2J", "\tm8"));
  const ProjectRecord r = lit_projet().value();
  EXPECT_EQ(texte_slot(r, hex_file), "a") << "a control byte ends a slot text";
  EXPECT_EQ(texte_slot(r, port), "/dev/tty");
  EXPECT_EQ(texte_slot(r, uc), "");
  fs::remove(chemin_courant());
  EXPECT_EQ(lit_projet(), std::nullopt);
}

TEST_F(SettingsFiles, CopyMakesASavedProjectCurrent) {
  const std::string saved = std::string("x.hex") + std::string(40, '\0');
  put(chemin_projets() + "p1", saved);
  put(chemin_courant(), "old");
  ASSERT_EQ(cpfich(chemin_projets() + "p1"), Copie::faite);
  EXPECT_EQ(get(chemin_courant()), saved);

  put(chemin_projets() + "short", "ab");
  ASSERT_EQ(cpfich(chemin_projets() + "short"), Copie::faite);
  EXPECT_EQ(get(chemin_courant()), std::string("ab") + std::string(43, '\0'));
}

TEST_F(SettingsFiles, FailedCopyLeavesTheCurrentProjectByteForByte) {
  const std::string current = std::string("keep.hex") + std::string(37, '\x01');
  put(chemin_courant(), current);
  fs::create_directories(chemin_projets() + "adir");
  fs::create_symlink(fs::absolute(chemin_courant()), chemin_projets() + "link");
  ASSERT_EQ(mkfifo((chemin_projets() + "fifo").c_str(), 0666), 0);
  for (const char* source : {"missing", "adir", ".", "link", "fifo"}) {
    EXPECT_EQ(cpfich(chemin_projets() + source), Copie::source_illisible) << source;
    EXPECT_EQ(get(chemin_courant()), current) << source;
  }
  EXPECT_EQ(cpfich(chemin_courant()), Copie::faite) << "the project named proj.prj";
  EXPECT_EQ(get(chemin_courant()), current);
}

TEST_F(SettingsFiles, CopyThatCannotWriteTheCurrentProjectSaysSo) {
  put(chemin_projets() + "p1", std::string(45, 'x'));
  fs::create_directories(chemin_courant());  // a directory where the current project file goes
  EXPECT_EQ(cpfich(chemin_projets() + "p1"), Copie::echec_ecriture);
}

TEST_F(SettingsFiles, WritersReplaceTheWholeFileAndLeaveNothingBeside) {
  ProjectRecord r = fait_record((std::string(14, 'n') + "a.hex         usb           m8            ").c_str());
  put(chemin_projets() + "p", std::string(60, 'o'));
  ASSERT_TRUE(ecrit_projet(chemin_projets() + "p", r));
  EXPECT_EQ(get(chemin_projets() + "p"), std::string(r.data(), r.size()));

  ::umask(027);
  ASSERT_TRUE(ecrit_programmateur("pony-stk200"));
  ASSERT_TRUE(ecrit_programmateur("dapa"));
  EXPECT_EQ(get(chemin_programmateur()), "dapa");
  EXPECT_EQ(fs::status(chemin_programmateur()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "0666 less the umask";
  ::umask(022);

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(DATA_DIR)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"programmateur.txt", "projet"})) << "no file left beside";
  EXPECT_FALSE(ecrit_projet(std::string(DATA_DIR) + "nodir/p", r));
}

TEST_F(SettingsFiles, WritersRefuseAnythingButARegularFileAndChangeNothing) {
  put(chemin_projets() + "src", "s");
  struct Save {
    std::string target;
    std::function<bool()> run;
  };
  const Save saves[] = {
      {chemin_programmateur(), [] { return ecrit_programmateur("dapa"); }},
      {chemin_courant(), [] { return cpfich(chemin_projets() + "src") == Copie::faite; }},
      {chemin_projets() + "p", [] { return ecrit_projet(chemin_projets() + "p", ProjectRecord{}); }},
  };
  const fs::path outside = dir / "outside";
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
  for (const std::string& target : {chemin_programmateur(), chemin_courant()}) {
    fs::create_symlink(dir / "outside", target);
  }
  EXPECT_EQ(lit_programmateur(), std::nullopt);
  EXPECT_EQ(lit_projet(), std::nullopt);
  for (const std::string& target : {chemin_programmateur(), chemin_courant()}) {
    fs::remove(target);
    ASSERT_EQ(mkfifo(target.c_str(), 0666), 0);  // no writer: a blocking open would hang
  }
  EXPECT_EQ(lit_programmateur(), std::nullopt);
  EXPECT_EQ(lit_projet(), std::nullopt);
}

TEST(MissingSetting, NotFoundOrEmptyNamesTheEntryThatSetsIt) {
  const auto projet = [](const char* hex, const char* port, const char* uc) {
    const std::string bytes = harness::record(hex, port, uc);
    ProjectRecord r;
    std::copy(bytes.begin(), bytes.end(), r.begin());
    return std::optional<ProjectRecord>(r);
  };
  const char* prog = " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR ";
  const char* proj = " PAS DE PROJET CHARGE : MENU CHARGE  PRJ ";
  struct Case {
    Reglages r;
    const char* memoire;
    const char* fusible;
  };
  const Case cases[] = {
      {{std::nullopt, projet("a.hex", "usb", "m8")}, prog, prog},
      {{std::string(""), projet("a.hex", "usb", "m8")}, prog, prog},
      {{std::nullopt, std::nullopt}, prog, prog},
      {{std::string("dapa"), std::nullopt}, proj, proj},
      {{std::string("dapa"), projet("", "usb", "m8")}, proj, nullptr},
      {{std::string("dapa"), projet("a.hex", "", "m8")}, proj, proj},
      {{std::string("dapa"), projet("a.hex", "usb", "")}, proj, proj},
      {{std::string("dapa"), projet("a.hex", "usb", "m8")}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto same = [](const char* a, const char* b) { return a == b || (a && b && std::string(a) == b); };
    EXPECT_TRUE(same(reglage_manquant(c.r, true), c.memoire)) << (c.memoire ? c.memoire : "none");
    EXPECT_TRUE(same(reglage_manquant(c.r, false), c.fusible)) << (c.fusible ? c.fusible : "none");
  }
}

/*
 * Drives the new-project form and the load form, entries 1 and 2 of the main menu, and checks the
 * screens against the files in projet/. Creating writes a file under the name typed, and loading
 * copies such a file over proj.prj, the current project that the memory commands use. The Projects
 * fixture puts a programmer and an old current project in place before a test starts its Terminal,
 * so a write to the wrong file shows up as a difference. The later tests cover two helpers of the
 * creation form: F2 lists the serial ports and F3 reads the chip's signature to offer matching
 * parts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "harness/quilbex.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// Its values differ from those the tests save, so a current project that should have been left
// alone can be told from one overwritten.
const std::string kOld = record("old.hex", "olderport", "m16");

struct Field {
  int row;
  const char* label;
  int width;
};
// The labels have 10 columns from column 40, so each field starts at column 50. A width of 14
// leaves at least one zero byte at the end of a 15-byte slot. Row 12, between the record and the
// options, is where the form's messages go.
const Field kFields[] = {{4, " PROJET : ", 14}, {6, " .HEX   : ", 14}, {8, " PORT   : ", 14}, {10, " UC     : ", 14},
                         {14, " BAUDS  : ", 7}, {16, " ISP -B : ", 8}, {18, " 1200 BD: ", 1}};

// The form over the main menu, with what its fields hold.
Grid new_project_form(const std::vector<std::string>& values = {}) {
  Grid g = main_screen(1);
  g.put(23, 26, " <F1> SAUVEGARDE  <F8>SORTIE ", '1');
  g.put(22, 26, " <F2> PORTS  <F3> LIRE LA PUCE ", '1');
  for (std::size_t k = 0; k < std::size(kFields); ++k) {
    const Field& f = kFields[k];
    g.put(f.row, 40, f.label, '1');
    // Values left off the end count as blank fields.
    const std::string v = k < values.size() ? values[k] : "";
    // Padded and cut to the width of the field, so the whole field is compared and not only its
    // text.
    g.put(f.row, 50, (v + std::string(f.width, ' ')).substr(0, f.width), '4');
  }
  return g;
}

// The load form over the main menu, the saved projects listed below it:
// `listed` is their first row as drawn from column 20.
Grid load_form(const std::string& listed = "AUCUN") {
  // Further rows of a longer list are added by the caller, from row 11 on.
  Grid g = main_screen(2);
  g.put(6, 20, " PROJET : ", '1');
  g.put(6, 30, std::string(14, ' '), '4');
  g.put(20, 34, " <F1>=VALID ", '4');
  g.put(9, 20, " PROJETS : ", '1');
  g.put(10, 20, listed, '2');
  return g;
}

// Types the four fields of the new-project form and validates.
void create(Terminal& t, const std::string& name, const std::string& hex, const std::string& port,
            const std::string& uc) {
  // Also expects the form to open empty, with nothing kept from a project created before. The
  // option fields stay blank, so what gets saved is the bare record.
  choose(t, 1);
  EXPECT_TRUE(t.screen_is(new_project_form()));
  for (const std::string* s : {&name, &hex, &port}) {
    t.type(*s);
    t.key("kcud1");
  }
  // No arrow after the last field: F1 validates from wherever the cursor is. What follows depends
  // on the values, so the caller checks the next screen.
  t.type(uc);
  t.key("kf1");
}

void load(Terminal& t, const std::string& name, const std::string& listed = "AUCUN") {
  // The whole screen is compared, so `listed` must name the projects saved at that moment.
  // proj.prj is not among them: with nothing but the current project the list says AUCUN.
  choose(t, 2);
  EXPECT_TRUE(t.screen_is(load_form(listed)));
  t.type(name);
  t.key("kf1");
}

// Each test gets a fixture and so a sandbox of its own. Files a test needs at the start are
// written before its Terminal is created.
struct Projects : ::testing::Test {
  Sandbox box;
  void SetUp() override {
    box.write(box.data() + "programmateur.txt", "dapa");
    box.write(current(), kOld);
  }
  std::string current() const { return box.data() + "projet/proj.prj"; }
  std::string named(const std::string& n) const { return box.data() + "projet/" + n; }
};

}  // namespace

// Three slots of 15 bytes make the 45. The current project changes only when the new one is
// loaded.
TEST_F(Projects, NewProjectWritesFortyFiveBytesAndLeavesTheCurrentOne) {
  Terminal t(box);
  create(t, "proj1", "a.hex", "usb", "m8");
  ASSERT_TRUE(t.screen_is(main_screen(1))) << "back to the menu with no message";
  EXPECT_EQ(box.read(named("proj1")), record("a.hex", "usb", "m8"));
  EXPECT_EQ(box.read(current()), kOld);
}

TEST_F(Projects, ANameWithABlankAndAFourteenCharacterName) {
  Terminal t(box);
  create(t, "mon projet", "a b.hex", "usb", "m8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  // A blank is saved as a zero byte and ends the value: "a b.hex" becomes 'a', a zero, "b.hex" and
  // 8 more zeros, 15 bytes in all. The name is cut the same way, so the file is "mon". substr(15)
  // takes the port and UC slots from a record with an empty first slot.
  EXPECT_EQ(box.read(named("mon")),
            std::string("a") + '\0' + "b.hex" + std::string(8, '\0') + record("", "usb", "m8").substr(15));
  create(t, "abcdefghijklmn", "x.hex", "usb", "m8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(named("abcdefghijklmn")), record("x.hex", "usb", "m8"));

  // The name typed to load is cut at the blank as well and finds "mon". The header then shows "a",
  // the part of the .HEX name before its zero byte.
  load(t, "mon projet", "abcdefghijklmn mon");
  EXPECT_TRUE(t.wait_text(5, 45, " FICHIER .HEX : a"));
  EXPECT_EQ(box.read(current()), box.read(named("mon")));
}

TEST_F(Projects, ABlankFirstCharacterKeepsTheOperatorInTheForm) {
  Terminal t(box);
  choose(t, 1);
  ASSERT_TRUE(t.screen_is(new_project_form()));
  t.type("p");
  // Two arrows pass over .HEX and leave it blank.
  t.key("kcud1", 2);
  t.type("usb");
  t.key("kf1");  // .HEX and UC are blank: the cursor comes back to .HEX
  ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 6 && t.cursor_col() == 50; })) << t.dump();
  t.type("h.hex");
  // The cursor goes to the first blank field from the top, so UC is reached only once .HEX is
  // filled. What was typed before is kept.
  t.key("kf1");  // now UC
  ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 10 && t.cursor_col() == 50; })) << t.dump();
  EXPECT_FALSE(box.exists(named("p")));
  t.type("m8");
  t.key("kf1");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(named("p")), record("h.hex", "usb", "m8"));
}

TEST_F(Projects, CreatingAnExistingNameReplacesItAndProjPrjIsTheCurrentFile) {
  box.write(named("p"), record("first.hex", "a", "b"));
  Terminal t(box);
  create(t, "p", "second.hex", "c", "d");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(named("p")), record("second.hex", "c", "d"));
  // proj.prj is accepted as a project name, and creating it replaces the current project directly,
  // without a load.
  create(t, "proj.prj", "z.hex", "e", "f");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(current()), record("z.hex", "e", "f"));
}

TEST_F(Projects, LoadShowsTheFullHeaderAndCopiesByteForByte) {
  const std::string saved = record("prog.hex", "/dev/ttyUSB0", "m328p");
  box.write(named("proj1"), saved);
  Terminal t(box);
  load(t, "proj1", "proj1");
  Grid g = load_form("proj1");
  g.put(6, 30, "proj1", '4');
  g.put(4, 45, "PROGRAMMATEUR : dapa", '2');
  g.put(5, 45, " FICHIER .HEX : prog.hex", '2');
  g.put(6, 45, " PORT : /dev/ttyUSB0", '2');
  g.put(7, 45, " uc : m328p", '2');
  // The header appears beside the form and stays until a key is pressed. The copy is already done
  // by then, so the file is checked before the key.
  ASSERT_TRUE(t.screen_is(g));
  EXPECT_EQ(box.read(current()), saved);
  t.type("k");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  choose(t, 3);  // the memory commands now use it
  ASSERT_TRUE(t.wait_text(6, 45, " PORT : /dev/ttyUSB0"));
}

TEST_F(Projects, NamesWithoutAReadableFileShowProjetInexistant) {
  std::filesystem::create_symlink(current(), named("link"));
  // Where "../../x" leads from the projects directory: the working directory.
  box.write(box.work() + "/x", record("evil.hex", "e", "e"));
  // "a/b", like "link" and "../../x", leads to a file that does exist. Only a refusal of the name
  // or of the link can give PROJET INEXISTANT for them.
  std::filesystem::create_directories(box.data() + "projet/a");
  box.write(box.data() + "projet/a/b", record("evil.hex", "e", "e"));
  for (const char* name : {"nothing", ".", "..", "../../x", "link", "a/b"}) {
    SCOPED_TRACE(name);
    Terminal t(box);
    load(t, name);
    Grid g = load_form();
    g.put(6, 30, name, '4');
    g.put(5, 30, " PROJET INEXISTANT ", '3');
    ASSERT_TRUE(t.screen_is(g));
    EXPECT_EQ(box.read(current()), kOld);
    t.type("k");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
  }
}

// Each form is left after a name has been typed, when there is something to lose. The second half
// saves a project named "gone" so that a load by mistake would change proj.prj.
TEST_F(Projects, F8InEitherFormWritesNothing) {
  Terminal t(box);
  choose(t, 1);
  ASSERT_TRUE(t.screen_is(new_project_form()));
  t.type("gone");
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_FALSE(box.exists(named("gone")));
  box.write(named("gone"), record("g.hex", "g", "g"));
  choose(t, 2);
  ASSERT_TRUE(t.screen_is(load_form("gone")));
  t.type("gone");
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(main_screen(1))) << "straight back, no key awaited";
  EXPECT_EQ(box.read(current()), kOld);
  EXPECT_EQ(box.read(named("gone")), record("g.hex", "g", "g"));
}

TEST_F(Projects, AHexNameThatLeavesTheWorkingDirectoryOrIsHiddenIsNotSaved) {
  // The accepted name must stay last. The sandbox is shared by all the rounds, and once "p" is
  // saved a refused name would no longer find it missing. A subdirectory is accepted without
  // having to exist, while "..", a part starting with a dot, a leading slash and a lone "-" are
  // not.
  for (const char* hex : {"/etc/passwd", "-", "../x.hex", "a/../b", ".bashrc", "a/.ssh/rc", "./x.hex", "sub/x.hex"}) {
    SCOPED_TRACE(hex);
    const bool refused = std::string(hex) != "sub/x.hex";
    Terminal t(box);
    create(t, "p", hex, "usb", "m8");
    if (refused) {
      ASSERT_TRUE(t.wait_text(12, 40, " NOM .HEX HORS DU REPERTOIRE COURANT "));
      EXPECT_EQ(t.row_pairs(12).substr(40, 37), std::string(37, '3'));
      t.type("k");
    }
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    // A file that does not exist reads as empty, which is what a refusal must leave.
    EXPECT_EQ(box.read(named("p")), refused ? "" : record(hex, "usb", "m8"));
  }
}

TEST_F(Projects, NamesThatWouldLeaveTheDirectoryAreRefusedOnCreation) {
  std::filesystem::create_directories(box.root + "/outside");
  // The target does not exist though its directory does, so following the link when saving would
  // create it, and the check further down would find it.
  std::filesystem::create_symlink(box.root + "/outside/target", named("link"));
  for (const char* name : {"..", ".", "../x", "a/b"}) {
    SCOPED_TRACE(name);
    Terminal t(box);
    create(t, name, "x.hex", "usb", "m8");
    ASSERT_TRUE(t.wait_text(12, 40, " NOM DE PROJET INVALIDE "));
    EXPECT_EQ(t.row_pairs(12).substr(40, 24), std::string(24, '3'));
    t.type("k");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
  }
  Terminal t(box);
  // "link" is a valid name, so it passes the check that stops the four above and fails only when
  // the file is saved. Hence the other message.
  create(t, "link", "x.hex", "usb", "m8");
  ASSERT_TRUE(t.wait_text(12, 40, " ECHEC : PROJET NON ENREGISTRE "));
  t.type("k");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_FALSE(box.exists(box.root + "/outside/target")) << "the link was not followed";
  EXPECT_FALSE(box.exists(box.root + "/x"));
  EXPECT_FALSE(box.exists(box.data() + "x"));
  EXPECT_EQ(box.read(current()), kOld);
}

TEST_F(Projects, ANamedFileThatCannotBeCreatedIsSaidAndNothingElseChanges) {
  // The name is valid, but a directory has it already, so the file cannot take its place.
  std::filesystem::create_directories(named("adir"));
  Terminal t(box);
  create(t, "adir", "x.hex", "usb", "m8");
  ASSERT_TRUE(t.wait_text(12, 40, " ECHEC : PROJET NON ENREGISTRE "));
  t.type("k");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(current()), kOld);
  EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "dapa");
}

TEST_F(Projects, AMissingProjectsDirectoryIsSaidToo) {
  // The save must report the missing directory and not create it again.
  std::filesystem::remove_all(box.data() + "projet");
  Terminal t(box);
  create(t, "p", "x.hex", "usb", "m8");
  ASSERT_TRUE(t.wait_text(12, 40, " ECHEC : PROJET NON ENREGISTRE "));
  t.type("k");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_FALSE(box.exists(box.data() + "projet"));
}

TEST_F(Projects, TheSavedProjectsAreListedWhenLoading) {
  namespace fs = std::filesystem;
  {
    SCOPED_TRACE("a few, among what is no project");
    // The list is in byte order, capitals before small letters: "Alpha" comes before
    // "abcdefghijklmn". Each name gets 15 columns, four to a row.
    for (const char* name : {"zeta", "Alpha", "b-2", "abcdefghijklmn"}) box.write(named(name), kOld);
    box.write(named("abcdefghijklmno"), kOld);             // 15 bytes: no name the load takes
    box.write(named(".proj.prj.0123456789abcdef"), kOld);  // a save under way
    // The link, the directory and the FIFO have names short enough to be listed, so they are left
    // out for what they are.
    fs::create_symlink(current(), named("link"));
    fs::create_directory(named("adir"));
    ASSERT_EQ(mkfifo(named("fifo").c_str(), 0600), 0);
    Terminal t(box);
    choose(t, 2);
    ASSERT_TRUE(t.screen_is(load_form("Alpha          abcdefghijklmn b-2            zeta")));
  }
  {
    SCOPED_TRACE("forty");
    // Empties the directory, the current project included, so that exactly the forty files below
    // are left.
    for (const auto& e : fs::directory_iterator(box.data() + "projet")) fs::remove_all(e.path());
    // Starting at 100 gives each name the same length, so byte order is also the order of the
    // numbers.
    for (int i = 0; i < 40; ++i) box.write(named("p" + std::to_string(100 + i)), kOld);
    Terminal t(box);
    choose(t, 2);
    // Nine rows of four make 36 places. The last one goes to the count, so p100 to p134 are
    // listed, 35 names, and 5 of the 40 remain.
    Grid g = load_form("p100           p101           p102           p103");
    // clang-format off
    const char* rows[] = {"p104           p105           p106           p107",
                          "p108           p109           p110           p111",
                          "p112           p113           p114           p115",
                          "p116           p117           p118           p119",
                          "p120           p121           p122           p123",
                          "p124           p125           p126           p127",
                          "p128           p129           p130           p131",
                          "p132           p133           p134           + 5 AUTRES"};
    // clang-format on
    for (int r = 0; r < 8; ++r) g.put(11 + r, 20, rows[r], '2');
    ASSERT_TRUE(t.screen_is(g));
  }
}

TEST_F(Projects, AProjetThatIsALinkListsNothing) {
  namespace fs = std::filesystem;
  const std::string outside = box.root + "/outside";
  fs::create_directory(outside);
  box.write(outside + "/secret", kOld);
  fs::remove_all(box.data() + "projet");
  // The link leads to a directory with a valid project in it, so a list that followed it would
  // show "secret" instead of AUCUN.
  fs::create_directory_symlink(outside, box.data() + "projet");
  Terminal t(box);
  choose(t, 2);
  ASSERT_TRUE(t.screen_is(load_form()));
  // The directory behind the link must still hold that one file and nothing new.
  EXPECT_EQ(std::vector<std::string>{"secret"}, [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(outside)) names.push_back(e.path().filename());
    return names;
  }());
}

namespace {

// A list over the cleared screen: its title, one row per entry across
// columns 4 to 78, the one at `highlighted` in pair 3.
Grid list_screen(const std::string& title, const std::vector<std::array<std::string, 3>>& rows, int highlighted) {
  Grid g = Grid::blank('2');
  g.put(2, 24, title, '4');
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The columns of a row start at 0, 16 and 27, on screen 4, 20 and 31. The third text may run
    // past the 75 characters and is cut there, which leaves it 48.
    std::string row(75, ' ');
    row.replace(0, rows[i][0].size(), rows[i][0]);
    row.replace(16, rows[i][1].size(), rows[i][1]);
    row.replace(27, rows[i][2].size(), rows[i][2]);
    g.put(4 + static_cast<int>(i), 4, row.substr(0, 75), static_cast<int>(i) == highlighted ? '3' : '4');
  }
  return g;
}

// A USB serial port as the kernel shows it: its device node (a plain file
// here), its tty in sysfs under the interface of a USB device.
void plug(const Sandbox& box, const std::string& tty, const std::string& vid, const std::string& pid,
          const std::string& product) {
  const std::string w = box.work();
  fs::create_directories(w + "/dev");
  box.write(w + "/dev/" + tty, "");
  // Without a vendor id the port has a device node only and nothing in sysfs, so there are no ids
  // or name to show for it.
  if (vid.empty()) return;
  // The ids and the product name belong to the USB device, one level above the interface that the
  // tty's "device" link points to. A reader has to go up from the link to find them.
  const std::string device = w + "/sys/devices/pci0000:00/usb1/1-" + tty;
  fs::create_directories(device + "/1-1:1.0/tty/" + tty);
  // The line end has to be removed by the reader, as with the real files in sysfs.
  box.write(device + "/idVendor", vid + "\n");
  box.write(device + "/idProduct", pid + "\n");
  box.write(device + "/product", product + "\n");
  fs::create_directories(w + "/sys/class/tty/" + tty);
  fs::create_symlink(device + "/1-1:1.0", w + "/sys/class/tty/" + tty + "/device");
}

}  // namespace

TEST_F(Projects, F2ListsThePortsPluggedInAndEnterPutsOneInThePortField) {
  // Gives 2341:8036 a name of its own, which the list must prefer to the "Leonardo" that the
  // device reports.
  box.write(box.work() + "/boards.txt",
            "leonardo.name=Arduino Leonardo\nleonardo.vid.1=0x2341\nleonardo.pid.1=0x8036\n");
  plug(box, "ttyUSB0", "1a86", "7523", "USB2.0-Serial \x1b[2J with a very long name that goes past the last column");
  plug(box, "ttyACM0", "2341", "8036", "Leonardo");
  plug(box, "ttyS0", "", "", "");
  plug(box, "ttyUSB1234567", "", "", "");
  Terminal t(box);
  choose(t, 1);
  ASSERT_TRUE(t.screen_is(new_project_form()));
  t.type("p");
  t.key("kf2");
  // ttyS0 is left out and "usb" is added at the end. The escape byte in the second name shows as
  // "?", and the name is cut after 48 characters, at "that go".
  const std::vector<std::array<std::string, 3>> rows = {
      {"dev/ttyACM0", "2341:8036", "Arduino Leonardo"},
      {"dev/ttyUSB0", "1a86:7523", "USB2.0-Serial ?[2J with a very long name that go"},
      {"dev/ttyUSB1234567", "", ""},
      {"usb", "", " PROGRAMMATEUR USB "}};
  ASSERT_TRUE(t.screen_is(list_screen(" PORTS PRESENTS ", rows, 0)));
  // The third port has 17 characters and the field takes 14. It is refused and the list stays
  // open, so another can be taken without pressing F2 again.
  t.key("kcud1", 2);
  t.key("enter");
  Grid refused = list_screen(" PORTS PRESENTS ", rows, 2);
  refused.put(20, 25, " NOM DE PORT TROP LONG ", '3');
  ASSERT_TRUE(t.screen_is(refused));
  t.key("kcuu1");
  t.key("enter");
  // The port lands in the PORT field although F2 was pressed in PROJET, and the cursor moves
  // there. The name typed before is kept.
  ASSERT_TRUE(t.screen_is(new_project_form({"p", "", "dev/ttyUSB0"})));
  EXPECT_TRUE(cursor_at(t, 8, 50));

  // Leaving without a choice keeps the port already in the field, and the list opens again on its
  // first row each time.
  for (const char* leave : {"kf8", "escape"}) {
    SCOPED_TRACE(leave);
    t.key("kf2");
    ASSERT_TRUE(t.screen_is(list_screen(" PORTS PRESENTS ", rows, 0)));
    t.key("kcud1");
    if (std::string(leave) == "escape")
      t.send("\x1b");
    else
      t.key(leave);
    ASSERT_TRUE(t.screen_is(new_project_form({"p", "", "dev/ttyUSB0"})));
    EXPECT_TRUE(cursor_at(t, 8, 50));
  }
}

TEST_F(Projects, F2WithNoSerialPortOffersTheUsbProgrammersAlone) {
  Terminal t(box);
  choose(t, 1);
  ASSERT_TRUE(t.screen_is(new_project_form()));
  t.key("kcud1", 2);
  // Longer than "usb", so the field must be emptied before the choice is written: overwriting
  // alone would leave "usbv/ttyS0".
  t.type("/dev/ttyS0");
  t.key("kcud1");
  t.type("m8");
  t.key("kf2");
  Grid g = list_screen(" PORTS PRESENTS ", {{"usb", "", " PROGRAMMATEUR USB "}}, 0);
  g.put(20, 25, " AUCUN PORT SERIE USB BRANCHE ", '3');
  ASSERT_TRUE(t.screen_is(g));
  t.key("enter");
  ASSERT_TRUE(t.screen_is(new_project_form({"", "", "usb", "m8"})));
  EXPECT_TRUE(cursor_at(t, 8, 50));
  // From PORT, two rows of the form up to PROJET. Saving then shows that the port taken from the
  // list is what goes into the record.
  t.key("kcuu1", 2);
  t.type("p");
  t.key("kcud1");
  t.type("x.hex");
  t.key("kf1");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(named("p")), record("x.hex", "usb", "m8"));
}

namespace {

// The form filled with a port and a part, F3 pressed and the run's key
// given: the form is back.
void detect(Terminal& t, const Sandbox& box, const std::vector<std::string>& values) {
  fill_new_project(t, values);
  t.key("kf3");
  // The two runs are the clear of the screen and avrdude itself. The key is given only once the
  // program reads again, after the output of the run.
  ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 2; }));
  ASSERT_TRUE(t.wait_reading());
  t.type("k");
}

}  // namespace

TEST_F(Projects, F3ReadsTheSignatureAndOffersItsParts) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    std::string uc;                 // typed in the UC field
    // A part known from the UC field is the one asked with, so atmega32u4 gives m32u4. A blank or
    // unknown UC falls back on m328p.
    std::vector<std::string> part;  // the -p, -b and -B words that run
    const char* title;              // of the list, or nothing
    std::vector<std::array<std::string, 3>> rows;
    int downs;          // before Enter
    const char* taken;  // then in the UC field
    const char* line;   // else said at (12, 40)
  };
  const std::string out = "FAKE_OUT_signature=";
  // A signature counts only when the run succeeded and gave three bytes: the failed run prints
  // those of a known part and is still refused. All zeros or all ones mean that no chip answered.
  // Bytes are shown with two digits, so 0xf becomes 0F.
  const Case cases[] = {
      {"one part",
       {out + "0x1e,0x95,0x87\\n"},
       "",
       {"m328p"},
       " SIGNATURE 1E 95 87 ",
       {{"m32u4", "ATmega32U4", ""}},
       0,
       "m32u4",
       ""},
      {"two parts, the UC field's own as the probe",
       {out + "0x1e,0x95,0xf\\n"},
       "atmega32u4",
       {"m32u4"},
       " SIGNATURE 1E 95 0F ",
       {{"m328p", "ATmega328P", ""}, {"lgt8f328p", "LGT8F328P", ""}},
       1,
       "lgt8f328p",
       ""},
      {"a mute chip",
       {out + "0x0,0x0,0x0\\n"},
       "m8",
       {"m8"},
       nullptr,
       {},
       0,
       "m8",
       " PUCE MUETTE : CABLAGE, HORLOGE OU -B ? "},
      {"all ones",
       {out + "0xff,0xff,0xff"},
       "",
       {"m328p"},
       nullptr,
       {},
       0,
       "",
       " PUCE MUETTE : CABLAGE, HORLOGE OU -B ? "},
      {"unknown",
       {out + "0x1e,0x95,0x99\\n"},
       "nopart",
       {"m328p"},
       nullptr,
       {},
       0,
       "nopart",
       " SIGNATURE INCONNUE : 1E 95 99 "},
      {"a failed run",
       {out + "0x1e,0x95,0xf\\n", "FAKE_STATUS_signature=1"},
       "",
       {"m328p"},
       nullptr,
       {},
       0,
       "",
       " LECTURE IMPOSSIBLE "},
      {"two bytes", {out + "0x1e,0x95\\n"}, "", {"m328p"}, nullptr, {}, 0, "", " LECTURE IMPOSSIBLE "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's sandbox, so each case starts with no runs recorded.
    Sandbox box;
    box.write(box.data() + "programmateur.txt", "dapa");
    Options o;
    o.extra_env = c.env;
    Terminal t(box, o);
    detect(t, box, {"", "", "usb", c.uc});
    std::vector<std::string> run = {"avrdude", "-c", "dapa", "-P", "usb", "-p"};
    run.insert(run.end(), c.part.begin(), c.part.end());
    // -F makes avrdude go on when the chip's signature is not that of the -p part, as must be
    // expected when the part is only a probe.
    run.insert(run.end(), {"-F", "-U", "signature:r:-:h"});
    EXPECT_EQ(box.runs(), (std::vector<std::vector<std::string>>{{"clear"}, run}));
    Grid form = new_project_form({"", "", "usb", c.uc});
    // A signature with parts leads to a list, even for a single one, and the part chosen replaces
    // the UC field. Otherwise the field stays as typed and the reason appears on row 12.
    if (c.title != nullptr) {
      ASSERT_TRUE(t.screen_is(list_screen(c.title, c.rows, 0)));
      t.key("kcud1", c.downs);
      t.key("enter");
      form = new_project_form({"", "", "usb", c.taken});
    } else {
      form.put(12, 40, c.line, '3');
    }
    ASSERT_TRUE(t.screen_is(form));
    EXPECT_TRUE(cursor_at(t, 10, 50));
  }
}

TEST_F(Projects, F3RunsNothingWithoutAUsableProgrammerOrAPortOrWithAnOptionRefused) {
  struct Case {
    const char* name;
    bool programmer;
    std::vector<std::string> values;
    const char* line;  // at (12, 40) until a key, or nothing
    int row;           // where the cursor goes on
    uid_t owner = 0;   // of the programmer file, given only when run by root
    mode_t mode = 0644;
  };
  // A missing programmer or port is said on row 12 and the cursor goes on to UC. A refused option
  // has no message: the cursor in its field, row 14 or 16, is the only sign.
  const Case cases[] = {
      {"no programmer", false, {"", "", "usb"}, " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR ", 10},
      {"no port", true, {"", "", "", "m8"}, " PORT VIDE ", 10},
      {"a rate refused", true, {"", "", "usb", "m8", "57601"}, nullptr, 14},
      {"a clock refused", true, {"", "", "usb", "m8", "57600", "0"}, nullptr, 16},
      {"root's run, the programmer by another uid",
       true,
       {"", "", "usb"},
       " PROGRAMMATEUR ECRIT PAR UID 4242 : LE CHOISIR A NOUVEAU ",
       10,
       4242},
      {"root's run, the programmer writable by the group",
       true,
       {"", "", "usb"},
       " PROGRAMMATEUR ECRIT PAR UID 0 : LE CHOISIR A NOUVEAU ",
       10,
       0,
       0664},
      {"root's run, a long uid: right of the menu, cut at the last column",
       true,
       {"", "", "usb"},
       " PROGRAMMATEUR ECRIT PAR UID 4000000000 : LE CHOISIR A NOUVE",
       10,
       4000000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The defaults mean that the file stays as written. Either a different owner or a different
    // mode makes it a case for root, so the group-writable one counts although its owner is 0.
    const bool by_root = c.owner != 0 || c.mode != 0644;
    if (by_root && geteuid() != 0) continue;  // only root can give a file away
    Sandbox box;
    if (c.programmer) box.write(box.data() + "programmateur.txt", "dapa");
    if (by_root) {
      const std::string file = box.data() + "programmateur.txt";
      ASSERT_EQ(::chown(file.c_str(), c.owner, 0), 0);
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    }
    Terminal t(box);
    fill_new_project(t, c.values);
    t.key("kf3");
    std::vector<std::string> values = c.values;
    // The cases give only the fields they type, and the rest of the seven are blank in the
    // expected form.
    values.resize(7);
    Grid form = new_project_form(values);
    if (c.line != nullptr) {
      Grid said = form;
      // A message starts at column 40 unless it would pass column 79, in which case it moves left.
      // The one for uid 4242 has 57 characters and starts at 23. The long one is cut to 60 and
      // starts at 20, just right of the menu.
      said.put(12, std::min<int>(40, 80 - static_cast<int>(std::strlen(c.line))), c.line, '3');
      ASSERT_TRUE(t.screen_is(said));
      t.type("k");
    }
    ASSERT_TRUE(t.screen_is(form));
    EXPECT_TRUE(cursor_at(t, c.row, 50));
    EXPECT_TRUE(box.runs().empty());
  }
}

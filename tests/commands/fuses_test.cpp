#include <gtest/gtest.h>

#include <filesystem>

#include "harness/quilbex.h"

using namespace harness;

namespace {

struct FuseCase {
  int entry;
  const char* title;
  const char* names[8];
  const char* memory;
};

const FuseCase kFuses[] = {
    {6, "LOW BYTE FUSE      NON PROGRAMME=1 PROGRAMME=0         ",
     {" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
     "lfuse"},
    {7, "HIGHT BYTE FUSE    NON PROGRAMME=1 PROGRAMME=0         ",
     {"RSTDISBL", "DWEN    ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "},
     "hfuse"},
    {8, "EXTEND BYTE FUSE   NON PROGRAMME=1 PROGRAMME=0         ",
     {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BIT    3", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "},
     "efuse"},
};

const char* const kPrompt = "  <F1> PROJ OK  <AUTRE>REJET  ";
const char* const kHelp = "      F1=VALIDATION             F8=ECHAP               ";
const char* const kConfirm = " <F1> ECRIRE LE BIT FUSIBLE :      <F8> ANNULE ";

Grid short_header(int entry) {
  Grid g = main_screen(entry);
  g.put(4, 45, "PROGRAMMATEUR : dapa", '2');
  g.put(5, 45, " PORT : usb", '2');
  g.put(6, 45, " UC: ", '2');
  g.put(6, 51, "m8", '2');
  return g;
}

Grid fuse_form(const FuseCase& f, const std::string& bits = "        ") {
  Grid g = short_header(f.entry);
  g.put(20, 25, std::string(30, ' '), '2');
  g.put(2, 24, f.title, '4');
  g.put(14, 24, kHelp, '4');
  for (int k = 0; k < 8; ++k) {
    g.put(4 + k, 24, f.names[k], '4');
    g.put(4 + k, 32, " ", '4');
    g.put(4 + k, 33, std::string(1, bits[k]), '3');
  }
  return g;
}

struct Fuses : ::testing::Test {
  Sandbox box;
  void SetUp() override { settings(box, "dapa", record("p.hex", "usb", "m8")); }
};

// From the main menu to the blank form of a fuse, through its prompt.
void open_form(Terminal& t, const FuseCase& f) {
  choose(t, f.entry);
  ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
  t.key("kf1");
  ASSERT_TRUE(t.screen_is(fuse_form(f)));
}

void enter_bits(Terminal& t, const std::string& bits) {
  for (char b : bits) {
    t.type(std::string(1, b));
    t.key("kcud1");  // the last Down validates
  }
}

const std::vector<std::string> kArgs = {"-c", "dapa", "-P", "usb", "-p", "m8", "-U"};

std::vector<std::string> avrdude(const std::string& word) {
  std::vector<std::string> v = {"avrdude"};
  v.insert(v.end(), kArgs.begin(), kArgs.end());
  v.push_back(word);
  return v;
}

}  // namespace

TEST(FuseForms, EachFormAndTheByteItWrites) {
  struct Bits {
    std::string bits;
    const char* hex;
  };
  const Bits kBits[] = {
      {"11111111", "0xff"}, {"00000000", "0x0"}, {"10000000", "0x80"}, {"00000001", "0x1"}, {"11001000", "0xc8"}};
  for (const FuseCase& f : kFuses) {
    for (const Bits& b : kBits) {
      SCOPED_TRACE(std::string(f.memory) + " " + b.bits);
      Sandbox box;
      settings(box, "dapa", record("p.hex", "usb", "m8"));
      Terminal t(box);
      choose(t, f.entry);
      Grid prompt = short_header(f.entry);
      prompt.put(20, 25, kPrompt, '3');
      ASSERT_TRUE(t.screen_is(prompt));
      t.key("kf1");
      ASSERT_TRUE(t.screen_is(fuse_form(f)));
      ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 4 && t.cursor_col() == 33; }));
      enter_bits(t, b.bits);
      Grid confirm = fuse_form(f, b.bits);
      confirm.put(14, 24, kConfirm, '4');
      confirm.put(14, 53, b.hex, '3');
      ASSERT_TRUE(t.screen_is(confirm));
      t.key("kf1");
      const std::string word = std::string(f.memory) + ":w:" + b.hex + ":m";
      confirm.put(23, 1, "avrdude -c dapa -P usb -p m8 -U " + word, '3');
      ASSERT_TRUE(t.screen_is(confirm));
      EXPECT_TRUE(box.runs().empty());
      t.type("x");
      ASSERT_TRUE(t.wait_until([&] { return t.output.find("FAKE avrdude RAN") != std::string::npos; }));
      EXPECT_EQ(box.runs(), (std::vector<std::vector<std::string>>{{"clear"}, avrdude(word)}));
      ASSERT_TRUE(t.wait_reading());
      t.type("x");
      ASSERT_TRUE(t.screen_is(main_screen(1)));
    }
  }
}

TEST_F(Fuses, ABitOtherThanZeroOrOneKeepsTheForm) {
  Terminal t(box);
  open_form(t, kFuses[0]);
  enter_bits(t, "1102 111");  // field 3 holds 2, field 4 a blank
  ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 7 && t.cursor_col() == 33; })) << t.dump();
  EXPECT_TRUE(t.screen_is(fuse_form(kFuses[0], "1102 111")));
  t.type("0");
  t.key("kcud1");
  t.type("1");
  t.key("kf1");
  EXPECT_TRUE(t.wait_text(14, 53, "0xcf"));
}

TEST_F(Fuses, NonF1AtEitherPromptOrF8InTheFormRunsNothing) {
  Terminal t(box);
  choose(t, 6);
  ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
  t.type("\n");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  open_form(t, kFuses[2]);
  t.type("101");
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  open_form(t, kFuses[1]);  // a second fuse form starts blank
  enter_bits(t, "10101010");
  ASSERT_TRUE(t.wait_text(14, 53, "0xaa"));
  t.type("q");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(box.runs().empty());
}

TEST_F(Fuses, ReadingRunsClearAndAvrdudeThreeTimesWithAKeyAfterEach) {
  const auto before = std::filesystem::directory_iterator(box.work());
  Terminal t(box);
  choose(t, 10);
  Grid prompt = short_header(10);
  prompt.put(20, 25, kPrompt, '3');
  ASSERT_TRUE(t.screen_is(prompt));
  t.key("kf1");
  const char* words[] = {"lfuse:r:-:h", "hfuse:r:-:h", "efuse:r:-:h"};
  std::vector<std::vector<std::string>> expected;
  for (const char* w : words) {
    expected.push_back({"clear"});
    expected.push_back(avrdude(w));
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == expected.size(); })) << w;
    EXPECT_EQ(box.runs(), expected);
    ASSERT_TRUE(t.wait_reading());
    t.type("k");
  }
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.runs(), expected);
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(box.work())) entries.push_back(e.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"data"}) << "no file named m, nor any other";
}

TEST_F(Fuses, ReadingDeclinedLeavesFullScreenAndRunsNothing) {
  Terminal t(box);
  choose(t, 10);
  ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
  const std::size_t before = t.output.size();
  t.type("n");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  const std::size_t left = t.output.find("\x1b[?1049l", before);
  ASSERT_NE(left, std::string::npos) << "full-screen mode was not left";
  EXPECT_NE(t.output.find("\x1b[?1049h", left), std::string::npos) << "and entered again for the menu";
  EXPECT_TRUE(box.runs().empty());
}

TEST_F(Fuses, MissingSettingsShowTheShortHeaderAndRunNothing) {
  std::filesystem::remove(box.data() + "projet/proj.prj");
  for (int entry : {6, 10}) {
    Terminal t(box);
    choose(t, entry);
    Grid g = main_screen(entry);
    g.put(4, 45, "PROGRAMMATEUR : dapa", '2');
    g.put(5, 45, " PORT : ", '2');
    g.put(6, 45, " UC: ", '2');
    g.put(20, 25, " PAS DE PROJET CHARGE : MENU CHARGE  PRJ ", '3');
    ASSERT_TRUE(t.screen_is(g));
    t.key("kf1");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
  }
  EXPECT_TRUE(box.runs().empty());
}

TEST(FuseWarnings, AByteThatLocksTheProgrammerOutIsNamedBeforeF1) {
  const char* const rstdisbl = " ATTENTION : RSTDISBL=0 : PLUS DE PROGRAMMATION ISP ";
  const char* const dwen = " ATTENTION : DWEN=0 : PLUS DE PROGRAMMATION ISP ";
  const char* const cksel = " ATTENTION : CKSEL=0000 : HORLOGE EXTERNE OBLIGATOIRE ";
  struct Case {
    const char* part;
    int fuse;  // index in kFuses
    std::string bits;
    const char* hex;
    std::vector<const char*> lines;  // from row 16 down
  };
  const Case cases[] = {
      {"m168", 1, "01111111", "0x7f", {rstdisbl}},
      {"m168", 1, "10111111", "0xbf", {dwen}},
      {"m168", 1, "00111111", "0x3f", {rstdisbl, dwen}},
      {"m168", 0, "11110000", "0xf0", {cksel}},
      {"ATmega328P", 0, "00000000", "0x0", {cksel}},
      {"m168", 1, "11111111", "0xff", {}},
      {"m168", 1, "11011001", "0xd9", {}},
      {"m168", 0, "11111111", "0xff", {}},
      {"m168", 0, "01100010", "0x62", {}},
      {"m168", 2, "00000000", "0x0", {}},
      {"m8", 1, "00111111", "0x3f", {}},
      {"m32", 1, "00111111", "0x3f", {}},
      {"m32", 0, "11110000", "0xf0", {}},
  };
  for (const Case& c : cases) {
    const FuseCase& f = kFuses[c.fuse];
    SCOPED_TRACE(std::string(c.part) + " " + f.memory + " " + c.hex);
    Sandbox box;
    box.write(box.data() + "programmateur.txt", "dapa");
    box.write(box.data() + "projet/proj.prj", record("p.hex", "usb", c.part));
    Terminal t(box);
    choose(t, f.entry);
    ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
    t.key("kf1");
    enter_bits(t, c.bits);
    Grid g = fuse_form(f, c.bits);
    g.put(6, 51, c.part, '2');
    g.put(14, 24, kConfirm, '4');
    g.put(14, 53, c.hex, '3');
    for (std::size_t i = 0; i < c.lines.size(); ++i) g.put(16 + static_cast<int>(i), 24, c.lines[i], '3');
    ASSERT_TRUE(t.screen_is(g));
    ASSERT_TRUE(t.wait_reading());
    ASSERT_TRUE(t.screen_is(g)) << "no line comes after the key wait began";
    t.key("kf1");
    const std::string word = std::string(f.memory) + ":w:" + c.hex + ":m";
    ASSERT_TRUE(t.wait_text(23, 1, std::string("avrdude -c dapa -P usb -p ") + c.part + " -U " + word));
    t.type("x");
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 2; }));
    EXPECT_EQ(box.runs()[1], (std::vector<std::string>{"avrdude", "-c", "dapa", "-P", "usb", "-p", c.part, "-U", word}));
  }
}

/*
 * Drives the program's fuse forms (entries 6 to 8) and its fuse reading (entry 10) through a
 * scripted terminal, with a fake avrdude in a sandbox. A test writes the settings with `project`,
 * starts a Terminal on that Sandbox, sends keys, and compares whole screens and the log of runs.
 * Expected screens come from one table of parts: `fuse_form` builds the open form, and
 * `confirmation` and `with_message` lay later rows over it. Before a key is sent, the tests mostly
 * wait for a screen, a cursor position or a key wait, since output and input run side by side. An
 * accepted write or a read logs two runs, `clear` and then avrdude.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/quilbex.h"

using namespace harness;

namespace {

// `entry` is the main menu's entry, and `memory` is the word that avrdude is expected to get
// before `:w:` or `:r:`.
struct FuseCase {
  int entry;
  const char* title;
  const char* memory;
};

// The order is low, high, extended, and it must match that of `Part::has`, `Part::names` and
// `kLacks`: an element's distance from the start of this array is the index into all three.
const FuseCase kFuses[] = {
    {6, "LOW BYTE FUSE      NON PROGRAMME=1 PROGRAMME=0         ", "lfuse"},
    {7, "HIGHT BYTE FUSE    NON PROGRAMME=1 PROGRAMME=0         ", "hfuse"},
    {8, "EXTEND BYTE FUSE   NON PROGRAMME=1 PROGRAMME=0         ", "efuse"},
};

using Names = std::array<const char*, 8>;  // rows 4 to 11: bit 7 first

// Names are eight characters wide, blanks included, so that one drawn from column 24 ends at
// column 31, just before the separator and the bit's field.
const Names kUnnamed = {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BIT    3", "BIT    2", "BIT    1", "BIT    0"};

// What each part's forms name, from its datasheet's fuse tables as avr-libc
// spells them (corrected by the errata); `has` the bytes it has, L, H and E
// in turn, `-` for one it lacks; `factory` whether it gives factory values;
// `unknown` for a part the forms name no bit of.
struct Part {
  // The spelling written into the project and expected after avrdude's `-p`; `part` looks it up
  // with its case.
  const char* uc;
  // Indexed like kFuses: in "LH-" the character at 2 is the dash, so the third form is refused.
  const char* has;
  // Decides which second help row the form carries: with F3 when true, with F2 alone when false.
  bool factory;
  bool unknown;
  // One list for each byte in the order of kFuses. Lists left out of an initializer hold null
  // pointers, as the third one of t13 does, so a form must not be built for a byte that `has`
  // marks with a dash.
  Names names[3];
};

// Indexed by the same byte number as `Part::has`; the message stands at row 20, where the prompt
// was.
const char* const kLacks[] = {" PAS D'OCTET BAS SUR CETTE PUCE ", " PAS D'OCTET HAUT SUR CETTE PUCE ",
                              " PAS D'OCTET ETENDU SUR CETTE PUCE "};

// clang-format off
const Part kParts[] = {
    {"m168", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "DWEN    ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BIT    3", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "}}},
    {"m328p", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "DWEN    ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BIT    3", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "}}},
    {"m328pb", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "DWEN    ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "CFD     ", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "}}},
    {"m168pa", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "DWEN    ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BIT    3", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "}}},
    {"m169p", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"OCDEN   ", "JTAGEN  ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BODLEV2 ", "BODLEV1 ", "BODLEV0 ", "RSTDISBL"}}},
    {"t88", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", "BIT    3", "BIT    2", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "DWEN    ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BIT    3", "BIT    2", "BIT    1", "SELFPRG "}}},
    {"t85", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "DWEN    ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "BIT    3", "BIT    2", "BIT    1", "SELFPRG "}}},
    {"t13", "LH-", true, false,
     {{" SPIEN  ", " EESAVE ", " WDTON  ", " CKDIV8 ", " SUT1   ", " SUT0   ", " CKSEL1 ", " CKSEL0 "},
      {"BIT    7", "BIT    6", "BIT    5", "SELFPRG ", "DWEN    ", "BODLEV1 ", "BODLEV0 ", "RSTDISBL"}}},
    {"m8", "LH-", true, false,
     {{"BODLEVEL", " BODEN  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "WDTON   ", "SPIEN   ", "CKOPT   ", "EESAVE  ", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "}}},
    {"m8a", "LH-", true, false,
     {{"BODLEVEL", " BODEN  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"RSTDISBL", "WDTON   ", "SPIEN   ", "CKOPT   ", "EESAVE  ", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "}}},
    {"m32", "LH-", true, false,
     {{"BODLEVEL", " BODEN  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"OCDEN   ", "JTAGEN  ", "SPIEN   ", "CKOPT   ", "EESAVE  ", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "}}},
    {"m32u4", "LHE", true, false,
     {{" CKDIV8 ", " CKOUT  ", " SUT1   ", " SUT0   ", " CKSEL3 ", " CKSEL2 ", " CKSEL1 ", " CKSEL0 "},
      {"OCDEN   ", "JTAGEN  ", "SPIEN   ", "WDTON   ", "EESAVE  ", "BOOTSZ1 ", "BOOTSZ0 ", "BOOTRST "},
      {"BIT    7", "BIT    6", "BIT    5", "BIT    4", "HWBE    ", "BODLEV2 ", "BODLEV1 ", "BODLEV0 "}}},
    {"t10", "L--", false, false, {kUnnamed}},
    {"m4809", "---", false, false, {}},
    {"lgt8f328p", "LHE", false, true, {kUnnamed, kUnnamed, kUnnamed}},
    {"x99", "LHE", false, true, {kUnnamed, kUnnamed, kUnnamed}},
};
// clang-format on

const Part& part(const std::string& uc) {
  // The match is exact, case included. A test that spells a part otherwise passes the table's name
  // here and gives its own spelling to `fuse_form` as `shown`.
  for (const Part& p : kParts)
    if (uc == p.uc) return p;
  // A part mistyped in a case stops that test with its name, instead of comparing the screen with
  // some other part's form.
  throw std::logic_error("no such part in the test table: " + uc);
}

const char* const kPrompt = "  <F1> PROJ OK  <AUTRE>REJET  ";
const char* const kHelp = "      F1=VALIDATION             F8=ECHAP               ";
const char* const kHelpF2F3 = "      F2=LIRE LA PUCE           F3=VALEUR D'USINE      ";
const char* const kHelpF2 = "      F2=LIRE LA PUCE                                  ";
// The text is drawn from column 24 and its colon is the 29th character, so the gap after it begins
// at column 53, where `confirmation` puts the hex value.
const char* const kConfirm = " <F1> ECRIRE LE BIT FUSIBLE :      <F8> ANNULE ";
const char* const kUnknown = " BITS NON NOMMES : PUCE INCONNUE ";
// Drawn from column 24, it clears columns 24 to 78, the width of the form's rows.
const std::string kBlank55(55, ' ');

// The values here repeat what `project` writes, "dapa" and "usb", so a change to one needs the
// same change in the other. The part goes in by a second `put` because it is the piece that varies
// between tests.
Grid short_header(int entry, const std::string& uc) {
  Grid g = main_screen(entry);
  g.put(4, 45, "PROGRAMMATEUR : dapa", '2');
  g.put(5, 45, " PORT : usb", '2');
  g.put(6, 45, " UC: ", '2');
  g.put(6, 51, uc, '2');
  return g;
}

// The form as it opens, with `bits` in its fields; `uc` is a part of
// kParts, or of the same names spelt otherwise when `shown` says how.
Grid fuse_form(const FuseCase& f, const std::string& uc, const std::string& bits = "        ",
               const std::string& shown = "") {
  // Names and flags come from the table's spelling, while the header below shows the project's own
  // spelling when `shown` is given.
  const Part& pt = part(uc);
  const bool factory = pt.factory;
  Grid g = short_header(f.entry, shown.empty() ? uc : shown);
  // Thirty blanks are exactly the width of kPrompt, which stood here until F1 was pressed.
  g.put(20, 25, std::string(30, ' '), '2');
  g.put(2, 24, f.title, '4');
  g.put(14, 24, kHelp, '4');
  g.put(15, 24, factory ? kHelpF2F3 : kHelpF2, '4');
  // The byte number is found from the address, so `f` has to refer to an element of kFuses itself.
  // A copy of one would give a meaningless index.
  const int byte = &f - kFuses;
  for (int k = 0; k < 8; ++k) {
    // Row 4 holds bit 7 and row 11 bit 0: at step k the row is 4 + k and the bit is 7 - k.
    g.put(4 + k, 24, pt.names[byte][k], '4');
    g.put(4 + k, 32, " ", '4');
    // `bits` is read at indexes 0 to 7 and so needs all eight characters, blanks standing for
    // empty fields, as in "1010    ".
    g.put(4 + k, 33, std::string(1, bits[k]), '3');
  }
  // Row 12 is also where `confirmation` writes the boot section; the unknown parts in these tests
  // are given no boot section, so the two do not meet.
  if (pt.unknown) g.put(12, 24, kUnknown, '3');
  return g;
}

// The confirmation of step 10 over a form: row 15 blanked, and the boot
// section the byte selects, if any.
Grid confirmation(Grid g, const std::string& hex, const std::string& boot = "") {
  // Replaces the first help row. `g` is a copy, so the caller's form can be used again for another
  // comparison.
  g.put(14, 24, kConfirm, '4');
  // The value has no leading zero, as the program writes it with `0x%x`: the byte 00000001 is
  // expected as "0x1".
  g.put(14, 53, hex, '3');
  g.put(15, 24, kBlank55, '2');
  if (!boot.empty()) g.put(12, 24, " AMORCE : " + boot + " ", '1');
  return g;
}

// The row is cleared first so that nothing of an earlier, longer message shows after the new text.
Grid with_message(Grid g, const std::string& text, char pair) {
  g.put(13, 24, kBlank55, '2');
  g.put(13, 24, text, pair);
  return g;
}

// The tests call this before they start the Terminal. The programmer has a file of its own, apart
// from the project, so removing the project alone still leaves "dapa" in the header.
void project(const Sandbox& box, const std::string& uc) {
  box.write(box.data() + "programmateur.txt", "dapa");
  box.write(box.data() + "projet/proj.prj", record("p.hex", "usb", uc));
}

// From the main menu through the prompt to the fuse form, waiting for it.
void open_form(Terminal& t, const FuseCase& f, const Grid& form) {
  choose(t, f.entry);
  // A failed ASSERT here returns from this helper alone; the calling test is marked as failed but
  // goes on with its next line.
  ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
  t.key("kf1");
  ASSERT_TRUE(t.screen_is(form));
  // The cursor is waited for apart from the screen: keys sent next must land in the first field,
  // at row 4, column 33.
  ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 4 && t.cursor_col() == 33; }));
}

// Eight bits make eight Downs. Seven of them move through the fields and the eighth asks for the
// confirmation, as F1 would, so callers do not press F1 to reach it.
void enter_bits(Terminal& t, const std::string& bits) {
  for (char b : bits) {
    t.type(std::string(1, b));
    t.key("kcud1");  // the last Down validates
  }
}

// The word order follows `vecteur` in the tool: programmer, port, part, then the operation. "dapa"
// and "usb" are the values that `project` stores.
std::vector<std::string> avrdude(const std::string& uc, const std::string& word) {
  return {"avrdude", "-c", "dapa", "-P", "usb", "-p", uc, "-U", word};
}

// A FIFO in the sandbox that a fake tool blocks on until it is written and closed.
std::string fifo(const Sandbox& box, const std::string& name) {
  const std::string path = box.root + "/" + name;
  // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void and
  // this one returns the path.
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  return path;
}

void release(const std::string& fifo_path) {
  // A FIFO opened for writing without blocking fails at once when nobody reads it, so the test
  // cannot hang if the fake tool is already gone. When there is a reader, opening and then closing
  // gives it the end of file it blocks on.
  const int fd = open(fifo_path.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) close(fd);
}

}  // namespace

// The bits to the byte have their table in the unit tests: here one pattern
// per form, none the same read backwards, and each form's own memory.
TEST(FuseForms, EachFormAndTheByteItWrites) {
  struct Case {
    int fuse;  // index in kFuses
    std::string bits;
    const char* hex;
  };
  // The patterns are lopsided so that a reversed bit order would show: 11001000 is 0xc8, but read
  // from the other end it would be 0x13. The last one also checks that a value below 0x10 is
  // written with a single digit.
  const Case cases[] = {{0, "11001000", "0xc8"}, {1, "10000000", "0x80"}, {2, "00000001", "0x1"}};
  for (const Case& c : cases) {
    const FuseCase& f = kFuses[c.fuse];
    SCOPED_TRACE(std::string(f.memory) + " " + c.bits);
    Sandbox box;
    // "x99" has all three bytes in the table and no named bit, so one part serves the three forms
    // and the confirmation is expected with no warning and no boot section.
    project(box, "x99");
    Terminal t(box);
    choose(t, f.entry);
    Grid prompt = short_header(f.entry, "x99");
    prompt.put(20, 25, kPrompt, '3');
    ASSERT_TRUE(t.screen_is(prompt));
    t.key("kf1");
    ASSERT_TRUE(t.screen_is(fuse_form(f, "x99")));
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 4 && t.cursor_col() == 33; }));
    enter_bits(t, c.bits);
    Grid confirm = confirmation(fuse_form(f, "x99", c.bits), c.hex);
    ASSERT_TRUE(t.screen_is(confirm));
    t.key("kf1");
    const std::string word = std::string(f.memory) + ":w:" + c.hex + ":m";
    // The command line is added to the same confirmation screen, so the byte and the command that
    // will write it are seen together.
    confirm.put(23, 1, "avrdude -c dapa -P usb -p x99 -U " + word, '3');
    ASSERT_TRUE(t.screen_is(confirm));
    // Nothing may have run while the command line is on show; the key sent next is what starts it.
    EXPECT_TRUE(box.runs().empty());
    t.type("x");
    ASSERT_TRUE(t.wait_until([&] { return t.output.find("FAKE avrdude RAN") != std::string::npos; }));
    // The log must hold exactly these two runs in this order: the screen is cleared first, then
    // avrdude gets the word that was shown.
    EXPECT_EQ(box.runs(), (std::vector<std::vector<std::string>>{{"clear"}, avrdude("x99", word)}));
    // The key must come when the program waits for it after the run; then it ends that wait and
    // the menu comes back.
    ASSERT_TRUE(t.wait_reading());
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
  }
}

// Each part of a different shape, each of its forms; a part without an
// extended byte refuses that form and runs nothing. The part is found by
// avrdude's id or avr-libc's name, in any case.
TEST(FuseForms, EachPartNamesItsOwnBits) {
  for (const Part& pt : kParts) {
    for (const FuseCase& f : kFuses) {
      SCOPED_TRACE(std::string(pt.uc) + " " + f.memory);
      Sandbox box;
      project(box, pt.uc);
      Terminal t(box);
      choose(t, f.entry);
      ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
      t.key("kf1");
      const int byte = &f - kFuses;
      // The dash is tested before `fuse_form` is called, because the names of a lacking byte are
      // null pointers. The refusal takes one key and returns to the menu without even a `clear`.
      if (pt.has[byte] == '-') {
        Grid g = short_header(f.entry, pt.uc);
        g.put(20, 25, kLacks[byte], '3');
        ASSERT_TRUE(t.screen_is(g));
        t.key("kf1");
        ASSERT_TRUE(t.screen_is(main_screen(1)));
        EXPECT_TRUE(box.runs().empty());
        continue;
      }
      ASSERT_TRUE(t.screen_is(fuse_form(f, pt.uc)));
      t.key("kf8");
      ASSERT_TRUE(t.screen_is(main_screen(1)));
    }
  }
  // The extended form tells close parts apart: its low three bits are BODLEV on m328p but BOOTSZ
  // on m168, and bit 3 is named CFD on m328pb. The header must keep the project's spelling while
  // the names come from m328p.
  for (const char* spelt : {"ATmega328P", "atmega328p", "M328P"}) {
    SCOPED_TRACE(spelt);
    Sandbox box;
    project(box, spelt);
    Terminal t(box);
    open_form(t, kFuses[2], fuse_form(kFuses[2], "m328p", "        ", spelt));
  }
}

TEST(FuseForms, ABitOtherThanZeroOrOneKeepsTheForm) {
  Sandbox box;
  project(box, "m168");
  Terminal t(box);
  open_form(t, kFuses[0], fuse_form(kFuses[0], "m168"));
  enter_bits(t, "1102 111");  // field 3 holds 2, field 4 a blank
  // The last Down asks for validation, which sends the cursor back to the first wrong field: index
  // 3, so row 4 + 3 = 7. The blank at index 4 is wrong too but comes later.
  ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 7 && t.cursor_col() == 33; })) << t.dump();
  EXPECT_TRUE(t.screen_is(fuse_form(kFuses[0], "m168", "1102 111")));
  t.type("0");
  t.key("kcud1");
  t.type("1");
  // With index 3 set to 0 and index 4 to 1 the fields read 11001111, which is 0xcf. F1 validates
  // from the middle of the form, without a pass through the last fields.
  t.key("kf1");
  EXPECT_TRUE(t.wait_text(14, 53, "0xcf"));
}

TEST(FuseForms, NonF1AtEitherPromptOrF8InTheFormRunsNothing) {
  Sandbox box;
  project(box, "m168");
  Terminal t(box);
  choose(t, 6);
  ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
  // Enter stands for a key other than F1 at the project prompt; it rejects the project and the
  // form is not opened.
  t.type("\n");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  open_form(t, kFuses[2], fuse_form(kFuses[2], "m168"));
  t.type("101");
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  // The same Terminal opened the extended form and typed 101 just before, so the blank fields
  // expected here show that nothing typed is carried over from one form to the next.
  open_form(t, kFuses[1], fuse_form(kFuses[1], "m168"));  // a second fuse form starts blank
  enter_bits(t, "10101010");
  ASSERT_TRUE(t.wait_text(14, 53, "0xaa"));
  // The confirmation is refused by a key other than F1, not just by the F8 it names.
  t.type("q");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(box.runs().empty());
}

// The line of the write is the last chance to refuse it.
TEST(FuseForms, F8OrEscapeAtTheLineOfTheWriteRunsNothing) {
  for (const std::string key : {"kf8", "\x1b"}) {
    SCOPED_TRACE(key == "kf8" ? "F8" : "Escape");
    Sandbox box;
    project(box, "m168");
    Terminal t(box);
    to_fuse_write(t, 7, "11011111");
    // Marks where the output stood before the key, so the search below covers just what the key
    // caused.
    const std::size_t before = t.output.size();
    if (key == "kf8")
      t.key(key);
    else
      t.send(key);
    EXPECT_TRUE(t.screen_is(main_screen(1)));
    // This sequence leaves the alternate screen. The hand-off to avrdude ends full-screen mode
    // before it runs anything, so its absence shows that the hand-off did not begin.
    EXPECT_EQ(t.output.find("\x1b[?1049l", before), std::string::npos) << "full-screen mode was left";
    EXPECT_TRUE(box.runs().empty()) << "neither clear nor avrdude";
  }
}

// F3 puts the factory byte in the fields and runs nothing; where the part
// gives none (an unknown part), F3 means nothing.
TEST(FuseForms, F3TakesTheFactoryByte) {
  struct Case {
    const char* uc;
    int fuse;  // index in kFuses
    const char* bits;
    const char* hex;
  };
  const Case cases[] = {{"m328p", 1, "11011001", "0xd9"},
                        {"m32u4", 0, "01010010", "0x52"},
                        {"m32u4", 1, "10011001", "0x99"},
                        {"m32u4", 2, "11111011", "0xfb"}};
  for (const Case& c : cases) {
    const FuseCase& f = kFuses[c.fuse];
    SCOPED_TRACE(std::string(c.uc) + " " + f.memory);
    Sandbox box;
    project(box, c.uc);
    Terminal t(box);
    open_form(t, f, fuse_form(f, c.uc));
    // A typed 0 and a moved cursor set the scene: F3 must overwrite the field already filled,
    // since m328p's high byte begins with 1, and must bring the cursor back to the first field.
    t.type("0");
    t.key("kcud1");  // the cursor on the second field
    t.key("kf3");
    const std::string line = std::string(" VALEUR D'USINE : ") + c.hex + " ";
    ASSERT_TRUE(t.screen_is(with_message(fuse_form(f, c.uc, c.bits), line, '1')));
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 4 && t.cursor_col() == 33; }));
    // F1 straight after F3 shows that the fields really hold the byte: 11011001 must come out as
    // 0xd9, not merely be drawn that way.
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(14, 53, c.hex));
    EXPECT_TRUE(box.runs().empty());
  }
  {
    Sandbox box;
    project(box, "x99");
    Terminal t(box);
    const Grid form = fuse_form(kFuses[0], "x99");
    open_form(t, kFuses[0], form);
    t.key("kf3");
    t.type("1");
    Grid typed = fuse_form(kFuses[0], "x99", "1       ");
    ASSERT_TRUE(t.screen_is(typed)) << "F3 ended nothing: the key after it is typed in the first field";
    EXPECT_TRUE(box.runs().empty());
  }
}

// F2 reads the byte from the chip: what the run gives decides what comes
// into the fields and the line at row 13; any key after the run, F8 and
// Escape included, returns to the form.
TEST(FuseForms, F2ReadsTheByteFromTheChip) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    const char* key_after;  // a terminfo name, or "esc"
    std::string bits;       // the fields after the read
    const char* line;
    char pair;
  };
  // In the values below `\\n` is a backslash followed by an n, so the environment carries those
  // two characters and not a line end.
  const std::string out = "FAKE_OUT_hfuse=";
  // A good read replaces all eight fields, so 0x7 becomes 00000111; any other result leaves the
  // typed "1010    " alone. Zero is well formed but held doubtful, and it does not reach the
  // fields either. The long case prints 4 + 70 = 74 bytes, past the 64 of its name, and is refused
  // although it starts with a good byte.
  const Case cases[] = {
      {"a byte", {out + "0xd9\\n"}, "kf8", "11011001", " SUR LA PUCE : 0xd9 ", '1'},
      {"upper case, blanks after", {out + "0xDF \\n\\n"}, "esc", "11011111", " SUR LA PUCE : 0xdf ", '1'},
      {"one digit, no line end", {out + "0x7"}, "kf1", "00000111", " SUR LA PUCE : 0x7 ", '1'},
      {"after a line of text", {out + "hfuse: 0xd9\\n"}, "kf1", "1010    ", " LECTURE IMPOSSIBLE ", '3'},
      {"three digits", {out + "0x1d9\\n"}, "kf1", "1010    ", " LECTURE IMPOSSIBLE ", '3'},
      {"no byte at all", {}, "kf1", "1010    ", " LECTURE IMPOSSIBLE ", '3'},
      {"a failed run", {out + "0xd9\\n", "FAKE_STATUS_hfuse=1"}, "kf1", "1010    ", " LECTURE IMPOSSIBLE ", '3'},
      {"a zero", {out + "0x0\\n"}, "kf1", "1010    ", " LECTURE DOUTEUSE : 0x0 ", '3'},
      {"more than 64 bytes", {out + "0xd9" + std::string(70, ' ')}, "kf1", "1010    ", " LECTURE IMPOSSIBLE ", '3'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    project(box, "m328p");
    Options o;
    o.extra_env = c.env;
    Terminal t(box, o);
    open_form(t, kFuses[1], fuse_form(kFuses[1], "m328p"));
    // Four digits sent with no Down between them fill the first four fields. They let a failed
    // read be told from a good one: the first must keep them, the second must replace them.
    t.type("1010");
    const std::size_t before = t.output.size();
    t.key("kf2");
    // Two entries mean that `clear` and avrdude have both been logged; the key wait after the run
    // is waited for apart, below.
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 2; }));
    EXPECT_EQ(box.runs(), (std::vector<std::vector<std::string>>{{"clear"}, avrdude("m328p", "hfuse:r:-:h")}));
    ASSERT_TRUE(t.wait_reading());
    EXPECT_NE(t.output.find("$ avrdude -c dapa -P usb -p m328p -U hfuse:r:-:h", before), std::string::npos);
    if (!c.env.empty()) {
      // Three characters are enough to find the output and short enough to stop before the escaped
      // line end: "0xd" for 0xd9, or the whole of "0x7".
      EXPECT_NE(t.output.find(c.env[0].substr(out.size(), 3), before), std::string::npos)
          << "what avrdude writes reaches the terminal";
    }
    if (std::string(c.key_after) == "esc")
      t.send("\x1b");
    else
      t.key(c.key_after);
    ASSERT_TRUE(t.screen_is(with_message(fuse_form(kFuses[1], "m328p", c.bits), c.line, c.pair)));
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == 4 && t.cursor_col() == 33; }));
    // F8 after the run went back to the form; here, in the form itself, it goes back to the menu.
    // The log still holding two runs shows that leaving writes nothing.
    t.key("kf8");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_EQ(box.runs().size(), 2u);
  }
}

// A child of avrdude that keeps its output open does not hold the run; the
// tool is left no descriptor but 0 to 2.
TEST(FuseForms, F2EndsWithAvrdudeNotWithItsChildren) {
  Sandbox box;
  project(box, "m328p");
  const std::string linger = fifo(box, "linger");
  Options o;
  o.extra_env = {"FAKE_OUT_lfuse=0x62\\n", "FAKE_LINGER=" + linger, "FAKE_MODES=" + box.root + "/modes"};
  leave_a_descriptor_open(box, o);
  Terminal t(box, o);
  open_form(t, kFuses[0], fuse_form(kFuses[0], "m328p"));
  t.key("kf2");
  // The FIFO has not been released yet, so the fake's child still holds the pipe open and no end
  // of file can come. The success line can appear only if the end of avrdude itself is what stops
  // the copying.
  const bool ended =
      t.wait_until([&] { return t.output.find(" REUSSI : UNE TOUCHE POUR CONTINUER ") != std::string::npos; });
  // A plain EXPECT with an `if` lets the test go on to `release` after a timeout; an ASSERT would
  // return here and leave the child blocked on the FIFO.
  EXPECT_TRUE(ended);
  if (ended) {
    ASSERT_TRUE(t.wait_reading());
    t.type("x");
    EXPECT_TRUE(t.screen_is(with_message(fuse_form(kFuses[0], "m328p", "01100010"), " SUR LA PUCE : 0x62 ", '1')));
  }
  release(linger);
  EXPECT_NE(box.read(box.root + "/modes").find("fds=0"), std::string::npos)
      << "neither end of the pipe reaches the tool beyond its standard output: " << box.read(box.root + "/modes");
  EXPECT_EQ(box.read(box.root + "/fds"), only_0_to_2_in_each_run(box)) << "nor what quilbex was left open";
}

// Nor does one that keeps writing on it: what is left once avrdude has
// ended is taken in up to a bound, and a byte drowned in it is no byte.
TEST(FuseForms, F2EndsWithAvrdudeNotWithAChildThatKeepsWriting) {
  Sandbox box;
  project(box, "m328p");
  Options o;
  o.extra_env = {"FAKE_OUT_lfuse=0x62\\n", "FAKE_CHATTER=1"};
  Terminal t(box, o);
  open_form(t, kFuses[0], fuse_form(kFuses[0], "m328p"));
  t.key("kf2");
  // After avrdude has ended, up to 1 MiB (1 << 20 bytes) of the child's chatter may still be
  // copied to the terminal, so this wait gets a limit of its own.
  ASSERT_TRUE(
      t.wait_until([&] { return t.output.find(" REUSSI : UNE TOUCHE POUR CONTINUER ") != std::string::npos; }, 20000));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");
  // The run itself succeeded, but the byte is followed by far more output than a read may give, so
  // the fields stay blank.
  EXPECT_TRUE(t.screen_is(with_message(fuse_form(kFuses[0], "m328p"), " LECTURE IMPOSSIBLE ", '3')));
}

// After a read from the chip, the confirmation shows in pair 3 the names of
// the bits that the byte to write changes.
TEST(FuseForms, TheConfirmationNamesWhatChanges) {
  Sandbox box;
  project(box, "m328p");
  Options o;
  o.extra_env = {"FAKE_OUT_hfuse=0xd9\\n"};
  Terminal t(box, o);
  open_form(t, kFuses[1], fuse_form(kFuses[1], "m328p"));
  t.key("kf2");
  ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 2; }));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");
  const Grid read = with_message(fuse_form(kFuses[1], "m328p", "11011001"), " SUR LA PUCE : 0xd9 ", '1');
  ASSERT_TRUE(t.screen_is(read));
  t.key("kcud1");
  t.type("0");  // DWEN programmed
  // The cursor is on DWEN, index 1, and five Downs bring it to BOOTSZ0, index 6. From 11011001 the
  // three edits give 10011010, which is 0x9a.
  t.key("kcud1", 5);
  t.type("1");  // BOOTSZ0 unprogrammed
  t.key("kcud1");
  t.type("0");  // BOOTRST programmed
  t.key("kf1");
  // The line of the read stays at row 13 under the confirmation. BOOTSZ1 and BOOTSZ0 are now 0 and
  // 1, which selects 2048 bytes; in 32 KiB of flash they start at 0x8000 - 0x800 = 0x7800.
  Grid g = confirmation(with_message(fuse_form(kFuses[1], "m328p", "10011010"), " SUR LA PUCE : 0xd9 ", '1'), "0x9a",
                        "2048 OCTETS A 0x7800");
  // Rows follow the bit's index, 4 + 1 for DWEN, then 4 + 6 and 4 + 7. The other five names keep
  // pair 4 because their bits equal those read.
  g.put(5, 24, "DWEN    ", '3');
  g.put(10, 24, "BOOTSZ0 ", '3');
  g.put(11, 24, "BOOTRST ", '3');
  g.put(16, 24, " ATTENTION : DWEN=0 : PLUS DE PROGRAMMATION ISP ", '3');
  ASSERT_TRUE(t.screen_is(g));
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.runs().size(), 2u) << "nothing written";
}

// A programmed fuse is a 0, so RSTDISBL and DWEN warn at 0, while SPIEN warns at 1 because serial
// programming is then off.
TEST(FuseWarnings, AByteThatLocksTheProgrammerOutIsNamedBeforeF1) {
  const char* const rstdisbl = " ATTENTION : RSTDISBL=0 : PLUS DE PROGRAMMATION ISP ";
  const char* const dwen = " ATTENTION : DWEN=0 : PLUS DE PROGRAMMATION ISP ";
  const char* const spien = " ATTENTION : SPIEN=1 : PLUS DE PROGRAMMATION ISP ";
  const char* const cksel = " ATTENTION : CKSEL=0000 : HORLOGE EXTERNE OBLIGATOIRE ";
  const char* const cksel2 = " ATTENTION : CKSEL=00 : HORLOGE EXTERNE OBLIGATOIRE ";
  struct Case {
    const char* part;
    int fuse;  // index in kFuses
    std::string bits;
    const char* hex;
    std::vector<const char*> lines;  // from row 16 down
    const char* boot = "";           // the boot section's line, without its head
    // Needed for t10, whose single fuse is shown in the low byte's form but is called `fuse` by
    // avrdude.
    const char* memory = nullptr;    // avrdude's, where it is not the form's
  };
  // The same value means different things on different parts: 0x3f warns of three bits on m168, of
  // two on m8, of SPIEN alone on m32u4, and of nothing on the unknown x99. Warnings keep the order
  // RSTDISBL, DWEN, SPIEN, CKSEL. The boot section follows BOOTSZ whatever BOOTRST is: 0xdd on
  // m328p has BOOTSZ at 10, so 1024 bytes from 0x8000 - 0x400 = 0x7C00.
  const Case cases[] = {
      {"m168", 1, "01011111", "0x5f", {rstdisbl}},
      {"m168", 1, "10011111", "0x9f", {dwen}},
      {"m168", 1, "11111111", "0xff", {spien}},
      {"m168", 1, "00111111", "0x3f", {rstdisbl, dwen, spien}},
      {"m168", 1, "11011111", "0xdf", {}},
      {"m168", 0, "11110000", "0xf0", {cksel}},
      {"m168", 0, "01100010", "0x62", {}},
      {"m168", 2, "00000000", "0x0", {}, "2048 OCTETS A 0x3800"},
      {"m328p", 0, "00000000", "0x0", {cksel}},
      {"m328p", 1, "11011111", "0xdf", {}, "512 OCTETS A 0x7E00"},
      {"m328p", 1, "11011101", "0xdd", {}, "1024 OCTETS A 0x7C00"},
      {"m328p", 1, "11011011", "0xdb", {}, "2048 OCTETS A 0x7800"},
      {"m328p", 1, "11011001", "0xd9", {}, "4096 OCTETS A 0x7000"},
      {"m8", 1, "00111111", "0x3f", {rstdisbl, spien}, "256 OCTETS A 0x1F00"},
      {"m8", 0, "11110000", "0xf0", {cksel}},
      {"m32", 1, "10011001", "0x99", {}, "4096 OCTETS A 0x7000"},
      {"m32", 1, "11111111", "0xff", {spien}, "512 OCTETS A 0x7E00"},
      {"m8a", 0, "11110000", "0xf0", {cksel}},
      {"m8a", 0, "11100000", "0xe0", {cksel}},
      {"m8a", 0, "11110001", "0xf1", {}},
      {"t13", 0, "11111100", "0xfc", {spien, cksel2}},
      {"t13", 1, "11100110", "0xe6", {rstdisbl, dwen}},
      {"t85", 2, "00000000", "0x0", {}},
      {"m32u4", 1, "00111111", "0x3f", {spien}, "512 OCTETS A 0x7E00"},
      {"m168pa", 0, "11110000", "0xf0", {cksel}},
      {"m169p", 2, "11111110", "0xfe", {rstdisbl}},
      {"m169p", 2, "11111111", "0xff", {}},
      {"t88", 0, "01101100", "0x6c", {cksel2}},
      {"t88", 0, "01101110", "0x6e", {}},
      {"t10", 0, "11111110", "0xfe", {}, "", "fuse"},
      {"x99", 1, "00111111", "0x3f", {}},
      {"x99", 0, "00000000", "0x0", {}},
  };
  for (const Case& c : cases) {
    const FuseCase& f = kFuses[c.fuse];
    SCOPED_TRACE(std::string(c.part) + " " + f.memory + " " + c.hex);
    Sandbox box;
    project(box, c.part);
    Terminal t(box);
    choose(t, f.entry);
    ASSERT_TRUE(t.wait_text(20, 25, kPrompt));
    t.key("kf1");
    enter_bits(t, c.bits);
    Grid g = confirmation(fuse_form(f, c.part, c.bits), c.hex, c.boot);
    // Warnings fill consecutive rows from 16, so three of them reach row 18; a missing, extra or
    // misplaced one makes the screen differ.
    for (std::size_t i = 0; i < c.lines.size(); ++i) g.put(16 + static_cast<int>(i), 24, c.lines[i], '3');
    ASSERT_TRUE(t.screen_is(g));
    ASSERT_TRUE(t.wait_reading());
    // Compared a second time once the program waits for a key: a warning drawn after that point
    // could be missed by an operator who has already pressed F1.
    ASSERT_TRUE(t.screen_is(g)) << "no line comes after the key wait began";
    t.key("kf1");
    const std::string word = std::string(c.memory != nullptr ? c.memory : f.memory) + ":w:" + c.hex + ":m";
    ASSERT_TRUE(t.wait_text(23, 1, std::string("avrdude -c dapa -P usb -p ") + c.part + " -U " + word));
    t.type("x");
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 2; }));
    // Index 0 is the `clear` that comes before the write. A warning informs but does not forbid,
    // so these bytes are written too.
    EXPECT_EQ(box.runs()[1], avrdude(c.part, word));
  }
}

namespace {

// From the main menu through LIRE FUSIBLES's prompt, accepted.
void start_reading(Terminal& t, const std::string& uc) {
  choose(t, 10);
  Grid prompt = short_header(10, uc);
  prompt.put(20, 25, kPrompt, '3');
  // The whole prompt screen is checked before F1, so a wrong header is reported here and not as a
  // missing run later.
  ASSERT_TRUE(t.screen_is(prompt));
  t.key("kf1");
}

Options with_env(const std::vector<std::string>& env) {
  Options o;
  o.extra_env = env;
  return o;
}

// The reads that run, in order, each waited for and ended by `key` (a
// terminfo name, or "esc").
void reads(Terminal& t, const Sandbox& box, const std::string& uc, const std::vector<std::string>& words,
           const std::string& key = "kf1") {
  std::vector<std::vector<std::string>> expected;
  // Two runs are added for each word and the whole log is compared each time. A read that began
  // without waiting for its key would make the log longer than expected.
  for (const std::string& w : words) {
    expected.push_back({"clear"});
    expected.push_back(avrdude(uc, w));
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == expected.size(); })) << w;
    EXPECT_EQ(box.runs(), expected);
    // The key is sent once the program waits for it, so that it ends this read and is not taken at
    // another moment.
    ASSERT_TRUE(t.wait_reading());
    if (key == "esc")
      t.send("\x1b");
    else
      t.key(key);
  }
}

}  // namespace

// No read gives a byte here (the fake writes its line only): every key
// after a read goes on, and the last one ends the command.
TEST(Reading, EachByteThePartHasWithAKeyAfterEach) {
  struct Case {
    const char* uc;
    std::vector<std::string> words;
  };
  // The words follow the bytes the part has: t13 has no extended byte and so two reads, while t10
  // has the single memory `fuse`.
  const Case cases[] = {
      {"m168", {"lfuse:r:-:h", "hfuse:r:-:h", "efuse:r:-:h"}},
      {"t13", {"lfuse:r:-:h", "hfuse:r:-:h"}},
      {"t10", {"fuse:r:-:h"}},
      {"x99", {"lfuse:r:-:h", "hfuse:r:-:h", "efuse:r:-:h"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uc);
    Sandbox box;
    project(box, c.uc);
    Terminal t(box);
    start_reading(t, c.uc);
    reads(t, box, c.uc, c.words);
    // With no byte read there is nothing to sum up, so the menu comes straight back without the
    // summary screen.
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_EQ(box.runs().size(), 2 * c.words.size());
    // The `-` in a read word stands for standard output, so a read must leave no file behind; the
    // working directory may hold just the sandbox's own `data`.
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(box.work())) entries.push_back(e.path().filename());
    EXPECT_EQ(entries, std::vector<std::string>{"data"}) << "no file named m, nor any other";
  }
}

// A part without a byte that the forms can read runs nothing; one whose
// only fuse is `fuse` shows it in the low byte's column.
TEST(Reading, APartWithoutClassicFusesReadsWhatItHas) {
  {
    Sandbox box;
    project(box, "m4809");
    Terminal t(box);
    start_reading(t, "m4809");
    Grid g = short_header(10, "m4809");
    // The table marks all three bytes of m4809 as lacking. The refusal replaces the prompt, and
    // not even `clear` is run.
    g.put(20, 25, " PAS D'OCTET LISIBLE SUR CETTE PUCE ", '3');
    ASSERT_TRUE(t.screen_is(g));
    t.key("kf1");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_TRUE(box.runs().empty());
  }
  Sandbox box;
  project(box, "t10");
  Terminal t(box, with_env({"FAKE_OUT_fuse=0xfe\\n"}));
  start_reading(t, "t10");
  reads(t, box, "t10", {"fuse:r:-:h"});
  ASSERT_TRUE(t.wait_text(8, 4, " BAS : 0xfe "));
  // 0xfe is 11111110: bit 7, on the first row under the heading, is 1, and bit 0, seven rows
  // lower, is 0.
  EXPECT_TRUE(t.wait_text(9, 4, "BIT    7 1"));
  EXPECT_TRUE(t.wait_text(16, 4, "BIT    0 0"));
  EXPECT_TRUE(t.wait_text(8, 28, "                          ")) << "no other column";
}

TEST(Reading, TheSummaryShowsEachByteAndItsBits) {
  Sandbox box;
  project(box, "m328p");
  // The high byte prints a good value but exits with status 1, so its column says ECHEC and lists
  // no bits. The extended byte succeeds with zero, which is shown as DOUTEUX, again without bits.
  Terminal t(box, with_env({"FAKE_OUT_lfuse=0x62\\n", "FAKE_OUT_hfuse=0xd9\\n", "FAKE_STATUS_hfuse=1",
                            "FAKE_OUT_efuse=0x0\\n"}));
  start_reading(t, "m328p");
  reads(t, box, "m328p", {"lfuse:r:-:h", "hfuse:r:-:h", "efuse:r:-:h"});
  // clang-format off
  const Grid summary = Grid::literal(
      {"",
       "",
       "                         FUSIBLES LUS SUR LA PUCE",
       "",
       "                                             PROGRAMMATEUR : dapa",
       "                                              PORT : usb",
       "                                              UC:  m328p",
       "",
       "     BAS : 0x62              HAUT : ECHEC            ETENDU : DOUTEUX",
       "     CKDIV8  0",
       "     CKOUT   1",
       "     SUT1    1",
       "     SUT0    0",
       "     CKSEL3  0",
       "     CKSEL2  0",
       "     CKSEL1  1",
       "     CKSEL0  0",
       "",
       "",
       "",
       "                           UNE TOUCHE POUR CONTINUER"},
      {"",
       "",
       "22222222222222222222222244444444444444444444444444",
       "",
       "",
       "",
       "",
       "",
       "2222111111111111222222222222333333333333332222222222333333333333333333",
       "22224444444423",
       "22224444444422",
       "22224444444422",
       "22224444444423",
       "22224444444423",
       "22224444444423",
       "22224444444422",
       "22224444444423",
       "",
       "",
       "",
       "2222222222222222222222222333333333333333333333333333333"},
      '2');
  // clang-format on
  ASSERT_TRUE(t.screen_is(summary));
  t.type("x");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  // Three bytes, each with its `clear`, make six runs: the failed high byte did not stop the
  // extended one from being read.
  EXPECT_EQ(box.runs().size(), 6u);
}

// F8 or Escape at the key after a read ends the reading; the summary shows
// the bytes of the reads that ran, nothing for the others.
TEST(Reading, F8OrEscapeAfterAReadEndsTheReading) {
  for (const char* key : {"kf8", "esc"}) {
    SCOPED_TRACE(key);
    Sandbox box;
    project(box, "t13");
    // The high byte is given a readable value as well, so an extra read would show up as a second
    // column in the summary.
    Terminal t(box, with_env({"FAKE_OUT_lfuse=0x6a\\n", "FAKE_OUT_hfuse=0xff\\n"}));
    start_reading(t, "t13");
    // One word is expected to run, and the key that ends its wait is F8 or Escape instead of F1.
    reads(t, box, "t13", {"lfuse:r:-:h"}, key);
    // clang-format off
    const Grid summary = Grid::literal(
        {"",
         "",
         "                         FUSIBLES LUS SUR LA PUCE",
         "",
         "                                             PROGRAMMATEUR : dapa",
         "                                              PORT : usb",
         "                                              UC:  t13",
         "",
         "     BAS : 0x6a",
         "     SPIEN   0",
         "     EESAVE  1",
         "     WDTON   1",
         "     CKDIV8  0",
         "     SUT1    1",
         "     SUT0    0",
         "     CKSEL1  1",
         "     CKSEL0  0",
         "",
         "",
         "",
         "                           UNE TOUCHE POUR CONTINUER"},
        {"",
         "",
         "22222222222222222222222244444444444444444444444444",
         "",
         "",
         "",
         "",
         "",
         "2222111111111111",
         "22224444444423",
         "22224444444422",
         "22224444444422",
         "22224444444423",
         "22224444444422",
         "22224444444423",
         "22224444444422",
         "22224444444423",
         "",
         "",
         "",
         "2222222222222222222222222333333333333333333333333333333"},
        '2');
    // clang-format on
    ASSERT_TRUE(t.screen_is(summary));
    EXPECT_EQ(box.runs().size(), 2u) << "the high byte was not read";
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
  }
}

TEST(Reading, DeclinedLeavesFullScreenAndRunsNothing) {
  Sandbox box;
  project(box, "m168");
  Terminal term(box);
  choose(term, 10);
  ASSERT_TRUE(term.wait_text(20, 25, kPrompt));
  const std::size_t before = term.output.size();
  term.type("n");
  ASSERT_TRUE(term.screen_is(main_screen(1)));
  // Declining the reading does leave full-screen mode, unlike refusing a fuse write. The next
  // search starts from this position, so the return to full screen must come after the exit.
  const std::size_t left = term.output.find("\x1b[?1049l", before);
  ASSERT_NE(left, std::string::npos) << "full-screen mode was not left";
  EXPECT_NE(term.output.find("\x1b[?1049h", left), std::string::npos) << "and entered again for the menu";
  EXPECT_TRUE(box.runs().empty());
}

TEST(FuseCommands, MissingSettingsShowTheShortHeaderAndRunNothing) {
  Sandbox box;
  project(box, "m168");
  // The project is removed but the programmer's file stays, so the header still names "dapa" while
  // port and part are empty.
  std::filesystem::remove(box.data() + "projet/proj.prj");
  // Entry 6 stands for the fuse forms and entry 10 for the reading; both are expected to stop at
  // the same message, before any prompt.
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
  // Both entries used the same sandbox, so one look at its log covers them together.
  EXPECT_TRUE(box.runs().empty());
}

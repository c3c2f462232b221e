/*
 * Drives the menu program through a test terminal, lets it launch the real avrdude, and checks
 * what reaches an emulated STK500 programmer. The fixture puts the tool in a sandbox, creates and
 * loads a project whose port is the emulator's address, and stops at the main screen, where the
 * tests begin. They pick menu entries, wait for the tool's words and the key prompt, then compare
 * the screen, the terminal output and the sandbox files with the emulator's memories. Positions in
 * the output are taken before an action so that text from earlier runs cannot satisfy a search.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "device/stk500_emulator.h"
#include "harness/quilbex.h"

using namespace harness;

namespace {

constexpr const char* kAvrdude = "/usr/bin/avrdude";

// The last lines the tool wrote, for a failure message.
std::string tail(const std::string& output, std::size_t from) {
  // Never reaches back before `from`, which must not exceed the output's size or substr throws.
  // With `from` at 500, 5000 characters of output give a start of 3000, and 1500 characters give
  // 500.
  const std::size_t start = output.size() > from + 2000 ? output.size() - 2000 : from;
  return output.substr(start);
}

// A small Intel HEX image: 40 bytes from address 0, then 4 at 0x100.
std::vector<std::uint8_t> image(std::string& text) {
  // Bytes no record covers stay 0xff, as in erased flash, so the result can be compared with the
  // chip as one range. The size 0x104 is one past the last byte, at 0x103.
  std::vector<std::uint8_t> flash(0x104, 0xff);
  auto record = [&](int address, const std::vector<std::uint8_t>& data) {
    char line[80];
    // The checksum makes all bytes of a record add up to 0 modulo 256; the record type is 00 and
    // adds nothing. For c at address 32: 8 + 0 + 32 + (0 + 1 + ... + 7 = 28) = 68 = 0x44, so the
    // line ends in BC.
    int sum = static_cast<int>(data.size()) + (address >> 8) + (address & 0xff);
    std::snprintf(line, sizeof line, ":%02X%04X00", static_cast<unsigned>(data.size()), address);
    text += line;
    for (std::size_t i = 0; i < data.size(); ++i) {
      std::snprintf(line, sizeof line, "%02X", data[i]);
      text += line;
      sum += data[i];
      flash[address + i] = data[i];
    }
    std::snprintf(line, sizeof line, "%02X\n", (-sum) & 0xff);
    text += line;
  };
  std::vector<std::uint8_t> a(16), b(16), c(8), d = {0xde, 0xad, 0xbe, 0xef};
  for (int i = 0; i < 16; ++i) a[i] = static_cast<std::uint8_t>(0x0c + i * 7);
  for (int i = 0; i < 16; ++i) b[i] = static_cast<std::uint8_t>(0x94 ^ (i * 13));
  for (int i = 0; i < 8; ++i) c[i] = static_cast<std::uint8_t>(i);
  record(0, a);
  record(16, b);
  record(32, c);
  record(0x100, d);
  text += ":00000001FF\n";
  return flash;
}

// Members are destroyed in reverse order, so the terminal goes before the emulator and the sandbox
// it was built on. A failed ASSERT in a helper leaves only that helper: the calling method or test
// body carries on with its next step.
struct RealAvrdude : ::testing::Test {
  Sandbox box;
  device::Emulator emu;
  std::unique_ptr<Terminal> t;

  void SetUp() override {
    // The skip returns from SetUp at once and the test body does not run; t is still null then,
    // which is why TearDown checks it.
    if (access(kAvrdude, X_OK) != 0) GTEST_SKIP() << "avrdude is not installed at " << kAvrdude;
    box.remove_tool("avrdude");
    box.add_tool("avrdude", kAvrdude);
    // A programmer the menu does not offer, written by hand as an operator would.
    box.write(box.data() + "programmateur.txt", "stk500v1");
    t = std::make_unique<Terminal>(box);
    create_and_load();
  }

  void TearDown() override {
    if (t) {
      EXPECT_TRUE(emu.unknown().empty()) << "the emulator was sent a command it does not know";
    }
  }

  void create_and_load() {
    choose(*t, 1);
    ASSERT_TRUE(t->wait_text(4, 40, " PROJET : "));
    // The form takes name, hex file and port in this order, with cursor down moving to the next
    // field. F3ReadsThePartFromTheChip relies on the same order to reach the port.
    for (const std::string& v : {std::string("emu"), std::string("prog.hex"), emu.address()}) {
      t->type(v);
      t->key("kcud1");
    }
    t->type("m328p");
    t->key("kf1");
    choose(*t, 2);
    ASSERT_TRUE(t->wait_text(6, 20, " PROJET : "));
    t->type("emu");
    t->key("kf1");
    // The emulator picks its port anew for each test, so seeing its address here shows that the
    // project just created is the one loaded.
    ASSERT_TRUE(t->wait_text(6, 45, " PORT : " + emu.address()));
    t->type("k");
    ASSERT_TRUE(t->screen_is(main_screen(1)));
  }

  // The key wait after the n-th run since `from`. avrdude's last words come
  // before the program has judged the run: the verdict comes after, right
  // before the wait, and a key typed before it would be dropped.
  void after_run(std::size_t from, int n = 1) {
    ASSERT_TRUE(t->wait_until(
        [&] {
          // Rescans from the same start on each poll, so the count does not depend on how the
          // output was cut into pieces.
          std::size_t at = from;
          for (int i = 0; i < n; ++i) {
            at = t->output.find("UNE TOUCHE POUR CONTINUER", at);
            if (at == std::string::npos) return false;
            // Steps past the start of this match; otherwise the next find would return the same
            // prompt and one wait would count n times.
            ++at;
          }
          return true;
        },
        60000))
        << tail(t->output, from);
    ASSERT_TRUE(t->wait_reading());
  }

  // Runs a memory entry through its prompt and "HIT A KEY", waits for the
  // tool's own words, and comes back to the menu.
  void memory_entry(int entry, const std::string& expected_output) {
    // Taken before the entry is chosen, so after_run counts only the prompt of this run.
    const std::size_t from = t->output.size();
    choose(*t, entry);
    t->key("kf1");
    ASSERT_TRUE(t->wait_text(20, 20, "         HIT A KEY           "));
    t->type("x");
    ASSERT_TRUE(t->wait_until(
        [&] {
          // Searches the rendered rows rather than the raw output, so the expected text must fit
          // on a single row and still be visible.
          for (int r = 0; r < t->rows; ++r)
            if (t->row_text(r).find(expected_output) != std::string::npos) return true;
          return false;
        },
        60000))
        << "not on the screen: " << expected_output << "\n"
        << tail(t->output, from);
    after_run(from);
    t->type("x");
    ASSERT_TRUE(t->screen_is(main_screen(1)));
  }

  // Types the bits from 7 down to 0, one field per character: "11100010" is 128 + 64 + 32 + 2 =
  // 0xe2. The command line showing up on row 23 means the form was accepted, and the next key lets
  // the run go on.
  void fuse_entry(int entry, const std::string& bits) {
    const std::size_t from = t->output.size();
    choose(*t, entry);
    ASSERT_TRUE(t->wait_text(20, 25, "  <F1> PROJ OK  <AUTRE>REJET  "));
    t->key("kf1");
    for (char b : bits) {
      t->type(std::string(1, b));
      t->key("kcud1");
    }
    t->key("kf1");
    ASSERT_TRUE(t->wait_text(23, 1, "avrdude -c stk500v1"));
    t->type("x");
    after_run(from);
    t->type("x");
    ASSERT_TRUE(t->screen_is(main_screen(1)));
  }
};

}  // namespace

// The three entries build on one another: the read replaces the contents of prog.hex with the raw
// EEPROM, and the verify then compares that same file with the chip.
TEST_F(RealAvrdude, WriteTheFlashThenReadAndVerifyTheEeprom) {
  std::string text;
  const std::vector<std::uint8_t> flash = image(text);
  box.write(box.work() + "/prog.hex", text);

  memory_entry(3, "bytes of flash verified");
  const device::Memories m = emu.dump();
  EXPECT_TRUE(std::equal(flash.begin(), flash.end(), m.flash.begin()));
  EXPECT_TRUE(std::all_of(m.flash.begin() + static_cast<long>(flash.size()), m.flash.end(),
                          [](std::uint8_t b) { return b == 0xff; }));

  std::vector<std::uint8_t> eeprom(1024);
  // The factor 37 is odd, so any 256 consecutive bytes of the pattern take every value once,
  // including NUL and line ends that a text-mode copy could damage.
  for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>((i * 37 + 5) & 0xff);
  eeprom[0] = 0x42;  // not ':' nor 'S': the raw file must not look like Intel HEX or S-records
  emu.set_eeprom(eeprom);
  const std::size_t before_read = t->output.size();
  memory_entry(4, "writing output file");
  EXPECT_NE(t->output.find(" -p m328p -U eeprom:r:-:r\r\n", before_read), std::string::npos)
      << "avrdude writes the EEPROM on its standard output, and the program writes the file";
  const std::string read_back = box.read(box.work() + "/prog.hex");
  // Compared inside EXPECT_TRUE so that a failure reports the size instead of printing 1024 raw
  // bytes.
  EXPECT_TRUE(read_back == std::string(eeprom.begin(), eeprom.end()))
      << "the file holds " << read_back.size() << " bytes that are not the EEPROM";

  // m was copied before the EEPROM work began, so it still holds the flash as the write left it.
  memory_entry(5, "bytes of eeprom verified");
  EXPECT_EQ(emu.dump().flash, m.flash) << "reading and verifying the EEPROM never touch the flash";
}

TEST_F(RealAvrdude, WriteFusesBitByBitThenReadAllThree) {
  fuse_entry(6, "11100010");
  EXPECT_EQ(emu.dump().lfuse, 0xe2);
  fuse_entry(7, "11011000");
  EXPECT_EQ(emu.dump().hfuse, 0xd8);

  const std::size_t from = t->output.size();
  choose(*t, 10);
  ASSERT_TRUE(t->wait_text(20, 25, "  <F1> PROJ OK  <AUTRE>REJET  "));
  t->key("kf1");
  // Entry 10 runs the tool once per fuse, each run ending in its own key wait. Since `from` stays
  // fixed, the run number says how many prompts must have appeared; without it the second pass
  // would accept the first prompt again.
  for (int run = 1; run <= 3; ++run) {
    after_run(from, run);
    t->type("x");
  }
  // What the chip holds, decoded with the ATmega328P's names.
  // clang-format off
  Grid summary = Grid::literal(
      {"", "", "                         FUSIBLES LUS SUR LA PUCE", "", "", "", "", "",
       "     BAS : 0xe2              HAUT : 0xd8             ETENDU : 0xff",
       "     CKDIV8  1              RSTDISBL 1              BIT    7 1",
       "     CKOUT   1              DWEN     1              BIT    6 1",
       "     SUT1    1              SPIEN    0              BIT    5 1",
       "     SUT0    0              WDTON    1              BIT    4 1",
       "     CKSEL3  0              EESAVE   1              BIT    3 1",
       "     CKSEL2  0              BOOTSZ1  0              BODLEV2  1",
       "     CKSEL1  1              BOOTSZ0  0              BODLEV1  1",
       "     CKSEL0  0              BOOTRST  0              BODLEV0  1",
       "", "", "",
       "                           UNE TOUCHE POUR CONTINUER"},
      {"", "", "22222222222222222222222244444444444444444444444444", "", "", "", "", "",
       "2222111111111111222222222222111111111111122222222222111111111111111",
       "222244444444222222222222222244444444222222222222222244444444",
       "222244444444222222222222222244444444222222222222222244444444",
       "222244444444222222222222222244444444232222222222222244444444",
       "222244444444232222222222222244444444222222222222222244444444",
       "222244444444232222222222222244444444222222222222222244444444",
       "222244444444232222222222222244444444232222222222222244444444",
       "222244444444222222222222222244444444232222222222222244444444",
       "222244444444232222222222222244444444232222222222222244444444",
       "", "", "",
       "2222222222222222222222222333333333333333333333333333333"},
      '2');
  // clang-format on
  summary.put(4, 45, "PROGRAMMATEUR : stk500v1", '2');
  // The port differs from run to run, so this line cannot be part of the literal above.
  summary.put(5, 45, " PORT : " + emu.address(), '2');
  summary.put(6, 45, " UC: ", '2');
  summary.put(6, 51, "m328p", '2');
  ASSERT_TRUE(t->screen_is(summary));
  t->type("x");
  ASSERT_TRUE(t->screen_is(main_screen(1)));
  const std::string out = t->output.substr(from);
  // Three different values make the order visible: the first appearance of each must come in the
  // sequence low, high, extended.
  const std::size_t low = out.find("0xe2"), high = out.find("0xd8"), ext = out.find("0xff");
  ASSERT_NE(low, std::string::npos) << out;
  ASSERT_NE(high, std::string::npos) << out;
  ASSERT_NE(ext, std::string::npos) << out;
  EXPECT_LT(low, high);
  EXPECT_LT(high, ext);
  EXPECT_FALSE(box.exists(box.work() + "/m")) << "nothing written to a file named m";
}

TEST_F(RealAvrdude, AHexNameWithAColonIsWrittenFromThatFile) {
  // Without its format written out, avrdude would take "0x0c,0x94:m" for
  // two literal bytes and write them instead of the file.
  std::string text;
  const std::vector<std::uint8_t> flash = image(text);
  box.write(box.work() + "/0x0c,0x94:m", text);
  // The project loaded by SetUp names prog.hex, which this test does not create. Replacing the
  // project file under the running program means the entry has to pick up the new name from disk.
  box.write(box.data() + "projet/proj.prj", record("0x0c,0x94:m", emu.address(), "m328p"));

  memory_entry(3, "bytes of flash verified");
  const device::Memories m = emu.dump();
  // Tells the two readings apart at address 1: the image holds 0x0c, 0x13 there, while the literal
  // bytes would give 0x0c, 0x94.
  EXPECT_TRUE(std::equal(flash.begin(), flash.end(), m.flash.begin()));
}

TEST_F(RealAvrdude, F3ReadsThePartFromTheChip) {
  choose(*t, 1);
  ASSERT_TRUE(t->wait_text(18, 40, " 1200 BD: "));
  // Skips the name and hex file fields, which stay empty: reading the signature needs only the
  // port.
  t->key("kcud1", 2);
  t->type(emu.address());
  const std::size_t from = t->output.size();
  t->key("kf3");
  after_run(from);
  EXPECT_NE(t->output.find("$ avrdude -c stk500v1 -P '" + emu.address() + "' -p m328p -F -U signature:r:-:h", from),
            std::string::npos);
  // avrdude's hex format does not pad, so the third byte appears as 0xf here and as 0F in the
  // program's own heading.
  EXPECT_NE(t->output.find("0x1e,0x95,0xf", from), std::string::npos) << tail(t->output, from);
  t->type("x");
  ASSERT_TRUE(t->wait_text(2, 24, " SIGNATURE 1E 95 0F ")) << t->dump();
  ASSERT_TRUE(t->wait_text(4, 4, "m328p           ATmega328P"));
  t->key("enter");
  ASSERT_TRUE(t->wait_text(10, 50, "m328p         "));
  // Pads the address to the 14 columns of the field, so leftovers from the part list would show up
  // as a difference.
  EXPECT_EQ(t->row_text(8).substr(50, 14), (emu.address() + "              ").substr(0, 14));
  t->key("kf8");
  ASSERT_TRUE(t->screen_is(main_screen(1)));
}

/*
 * Drives the real program through one whole session on a simulated terminal, where each step
 * relies on what the steps before it saved. The programmer choice and the project form fill the
 * data directory, the load and the flash write use them, and the fuse entries then write one byte
 * and read three back. Nearly every key waits for the screen that expects it. At the end the
 * recorded tool runs and the two saved files are compared with what was typed.
 */
#include <gtest/gtest.h>

#include "harness/quilbex.h"

using namespace harness;

// One operator's session from an empty data directory to the fuses read back.
TEST(Session, FromProgrammerChoiceToFusesReadBack) {
  Sandbox box;
  Terminal t(box);

  choose(t, 9);  // programmer: STK200
  t.key("kcud1", 2);
  t.key("enter");
  ASSERT_TRUE(t.wait_text(15, 34, " VALEUR ENREGISTRE STK200      "));
  ASSERT_TRUE(t.wait_text(16, 34, " ATTENTION : INCONNU DE CET avrdude "));
  ASSERT_TRUE(t.wait_reading());
  t.key("kcud1", 4);
  t.key("enter");

  choose(t, 1);  // new project
  ASSERT_TRUE(t.wait_text(4, 40, " PROJET : "));
  t.type("blink");
  t.key("kcud1");
  t.type("blink.hex");
  t.key("kcud1");
  t.type("/dev/ttyUSB0");
  t.key("kcud1");
  t.type("m328p");
  t.key("kcud1", 4);  // past the options, left blank: Down on the last field validates

  choose(t, 2);  // load it
  ASSERT_TRUE(t.wait_text(6, 20, " PROJET : "));
  t.type("blink");
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(7, 45, " uc : m328p"));
  t.type(" ");

  choose(t, 3);  // write the flash
  ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.key("enter");
  ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
  ASSERT_TRUE(t.wait_reading());
  // Off full-screen mode too a key is read whole, Alt with an arrow
  // included: were its tail left unread, the menu would take it as Down.
  t.type("\x1b" + key_bytes(t.term, "kcud1"));
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  // The screen is checked again once the program is waiting for input. A leftover arrow tail might
  // not have been handled at the first check, but by now it would have moved the highlight to
  // entry 2.
  ASSERT_TRUE(t.wait_reading());
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  choose(t, 7);  // high fuse 0xd9
  ASSERT_TRUE(t.wait_text(20, 25, "  <F1> PROJ OK  <AUTRE>REJET  "));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(4, 24, "RSTDISBL"));
  t.type("1");
  // The form takes the top bit first, RSTDISBL being bit 7. The 1 already typed and these seven
  // give 11011001, which is 0xd9.
  for (char bit : std::string("1011001")) {
    t.key("kcud1");
    t.type(std::string(1, bit));
  }
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(14, 53, "0xd9"));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(23, 1, "avrdude -c stk200"));
  t.type("x");
  // Four runs so far: the programmer query, the flash write, then clear and the hfuse write.
  ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 4; }));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");

  choose(t, 10);  // read the fuses
  ASSERT_TRUE(t.wait_text(20, 25, "  <F1> PROJ OK  <AUTRE>REJET  "));
  t.key("kf1");
  // Each read adds two runs, clear then avrdude, so the count goes from 4 to 6, 8 and 10 for the
  // low, high and extended bytes. The key typed after each one lets the program go on.
  for (std::size_t runs = 6; runs <= 10; runs += 2) {
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == runs; }));
    ASSERT_TRUE(t.wait_reading());
    t.type("x");
  }
  choose(t, 11);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_EQ(WEXITSTATUS(t.status), 0);

  const std::vector<std::string> base = {"avrdude", "-c", "stk200", "-P", "/dev/ttyUSB0", "-p", "m328p", "-U"};
  // Works on a copy of the common words, so each expected run differs only in its last word.
  auto run = [&](const char* word) {
    std::vector<std::string> v = base;
    v.push_back(word);
    return v;
  };
  const std::vector<std::vector<std::string>> expected = {{"avrdude", "-c", "?"},
                                                          run("flash:w:blink.hex"),
                                                          {"clear"},
                                                          run("hfuse:w:0xd9:m"),
                                                          {"clear"},
                                                          run("lfuse:r:-:h"),
                                                          {"clear"},
                                                          run("hfuse:r:-:h"),
                                                          {"clear"},
                                                          run("efuse:r:-:h")};
  EXPECT_EQ(box.runs(), expected);
  EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "stk200");
  EXPECT_EQ(box.read(box.data() + "projet/proj.prj"), record("blink.hex", "/dev/ttyUSB0", "m328p"));
}

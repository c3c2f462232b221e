/*
 * Drives the main menu through a terminal and compares whole screens with main_screen(n), the menu
 * with entry n highlighted. Each test starts its own program in a new sandbox. Most wait for the
 * first screen before sending keys, so that a key's effect is measured from a known entry.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/quilbex.h"

using harness::Sandbox;
using harness::Terminal;

using harness::choose;
using harness::main_screen;

TEST(MainMenu, StartScreenCellByCellWithTheCursorParked) {
  Sandbox box;
  Terminal t(box);
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(t.wait_until([&] { return t.cursor_row() == 24 && t.cursor_col() == 79; })) << t.dump();
}

TEST(MainMenu, HighlightMovesAndStopsAtBothEnds) {
  Sandbox box;
  Terminal t(box);
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  t.key("kcuu1");  // nothing above entry 1
  t.key("kcud1");
  EXPECT_TRUE(t.screen_is(main_screen(2)));
  // Twelve steps from entry 2 would reach 14; the highlight must stop at 11 and not wrap round.
  t.key("kcud1", 12);  // past the last entry
  EXPECT_TRUE(t.screen_is(main_screen(11)));
  t.key("kcuu1");
  EXPECT_TRUE(t.screen_is(main_screen(10)));
}

TEST(MainMenu, KeysWithoutMeaningAreIgnoredAndF8RedrawsFromEntryOne) {
  Sandbox box;
  Terminal t(box);
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  t.key("kcud1", 3);
  // Moves off entry 1 first, otherwise the jump made by F8 could not be seen.
  ASSERT_TRUE(t.screen_is(main_screen(4)));
  t.type(
      "\x13"
      "a1 \t");  // Ctrl-S first: a key without meaning, not a freeze
  t.key("kf3");
  t.key("kcub1");
  EXPECT_TRUE(t.screen_is(main_screen(4)));
  t.key("kf8");
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(box.runs().empty());
}

TEST(MainMenu, QuitEndsWithStatusZeroAndTheTerminalAsItWas) {
  Sandbox box;
  Terminal t(box);
  choose(t, 11);
  ASSERT_TRUE(t.wait_exit());
  EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0) << t.status;
  EXPECT_TRUE(harness::same_modes(t.modes(), t.initial_modes)) << "the terminal's modes were not given back";
}

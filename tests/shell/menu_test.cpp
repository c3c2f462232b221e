#include <gtest/gtest.h>

#include "harness/quilbex.h"

using harness::Grid;
using harness::Sandbox;
using harness::Terminal;

using harness::main_screen;

TEST(MainMenu, StartScreenCellByCell) {
  Grid expected;
  expected.text = {
      "", "", "", "", "",
      "     NOUV PROJET",
      "     CHARGE  PRJ",
      "     ECRIRE .HEX",
      "     LIRE   .HEX",
      "     VERIF  .HEX",
      "     LOW BYTE",
      "     HIGHT BYTE",
      "     EXT. BYTE",
      "     PROGRAMMATEUR",
      "     LIRE FUSIBLES",
      "     QUITTER",
      "", "", "", "", "", "", "", "", "",
  };
  // Columns 4 to 19: the frame in pair 4, entry 1 in pair 3 inside it.
  const std::string blank(80, '2');
  const std::string frame = std::string(4, '2') + std::string(16, '4') + std::string(60, '2');
  const std::string first = std::string(4, '2') + "4" + std::string(14, '3') + "4" + std::string(60, '2');
  expected.pairs = {blank, blank, blank, blank, frame, first, frame, frame, frame, frame, frame, frame, frame,
                    frame, frame, frame, frame, blank, blank, blank, blank, blank, blank, blank, blank};
  for (auto& row : expected.text) row.resize(80, ' ');
  Sandbox box;
  Terminal t(box);
  EXPECT_TRUE(t.screen_is(expected));
  EXPECT_TRUE(t.wait_until([&] { return t.cursor_row() == 24 && t.cursor_col() == 79; })) << t.dump();
  EXPECT_TRUE(t.screen_is(main_screen(1))) << "the grid the other tests build is this one";
}

TEST(MainMenu, HighlightMovesAndStopsAtBothEnds) {
  Sandbox box;
  Terminal t(box);
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  t.key("kcuu1");  // nothing above entry 1
  t.key("kcud1");
  EXPECT_TRUE(t.screen_is(main_screen(2)));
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
  ASSERT_TRUE(t.screen_is(main_screen(4)));
  t.type("a1 \t");
  t.key("kf2");
  t.key("kcub1");
  EXPECT_TRUE(t.screen_is(main_screen(4)));
  t.key("kf8");
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(box.runs().empty());
}

TEST(MainMenu, QuitEndsWithStatusZero) {
  Sandbox box;
  Terminal t(box);
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  t.key("kcud1", 10);
  ASSERT_TRUE(t.screen_is(main_screen(11)));
  t.key("enter");
  ASSERT_TRUE(t.wait_exit());
  EXPECT_TRUE(WIFEXITED(t.status));
  EXPECT_EQ(WEXITSTATUS(t.status), 0);
}

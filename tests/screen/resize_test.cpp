// A resize at any wait, and a terminal too small for the screens.
#include <gtest/gtest.h>

#include "harness/quilbex.h"

using namespace harness;

// At this prompt any key but F1 abandons, so a resize read as a key would close it. Both new sizes
// stay at or above 24 by 80, so the small-terminal notice does not come into play.
TEST(Resize, IsNotAKeyAtAPromptOrInAForm) {
  Sandbox box;
  settings(box);
  Terminal t(box);
  choose(t, 3);
  ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
  t.resize(30, 100);
  ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
  t.resize(25, 80);
  ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           ")) << "the prompt still took F1";
  t.type("x");
  ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");

  choose(t, 2);
  ASSERT_TRUE(t.wait_text(6, 20, " PROJET : "));
  t.type("ab");
  // The resize falls between two letters of one value. The field must then read "abc" followed by
  // blanks: nothing lost, nothing inserted, and the form still open to take F1.
  t.resize(26, 90);
  t.type("c");
  ASSERT_TRUE(t.wait_text(6, 30, "abc           "));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(5, 30, " PROJET INEXISTANT "));
}

TEST(SmallTerminal, NoticeUntilItIsLargeEnough) {
  // Each size is short in one dimension only: 23 rows is one too few with enough columns, 79
  // columns is one too few with enough rows.
  for (auto [rows, cols] : {std::pair{23, 80}, std::pair{25, 79}}) {
    SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
    Sandbox box;
    Options o;
    o.rows = rows;
    o.cols = cols;
    Terminal t(box, o);
    ASSERT_TRUE(t.wait_text(0, 0, "TERMINAL TROP PETIT"));
    ASSERT_TRUE(t.wait_text(1, 0, "IL FAUT 24 LIGNES x 80 COLONNES"));
    t.type("x");
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(0, 0, "TERMINAL TROP PETIT")) << "other keys are not taken";
    t.resize(25, 80);
    // The menu opens on its first entry, so the x and the F1 typed under the notice were not kept
    // for it.
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    choose(t, 11);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(WEXITSTATUS(t.status), 0);
  }
}

// Each wait is reached in a fresh program, its whole grid is saved, the terminal is shrunk and
// enlarged, and the same grid and cursor must come back.
TEST(SmallTerminal, ShrunkAndEnlargedInAnyWaitShowsWhatItShowedBefore) {
  struct Wait {
    const char* where;
    void (*reach)(Terminal&);
    int row, col;  // where the cursor stays once all is drawn
  };
  // The cursor usually rests just after the last text drawn or typed. In the new-project form
  // "b.hex" starts at column 50 and ends at 55; "pro" in the load form goes from 30 to 33; "0xff"
  // from 53 to 57. The two menus park it in the last cell of a 25 by 80 terminal.
  const Wait waits[] = {
      {"main menu",
       [](Terminal& t) {
         t.key("kcud1");
         ASSERT_TRUE(t.screen_is(main_screen(2)));
         t.key("kcud1");
       },
       24, 79},
      {"programmer menu",
       [](Terminal& t) {
         choose(t, 9);
         t.key("kcud1");
         t.key("enter");
         ASSERT_TRUE(t.wait_text(15, 34, " VALEUR ENREGISTRE DAPA        "));
         ASSERT_TRUE(t.wait_text(16, 34, " ATTENTION : INCONNU DE CET avrdude "));
       },
       24, 79},
      {"new-project form",
       [](Terminal& t) {
         choose(t, 1);
         t.type("blink");
         t.key("kcud1");
         t.type("b.hex");
       },
       6, 55},
      {"load form",
       [](Terminal& t) {
         choose(t, 2);
         t.type("pro");
       },
       6, 33},
      {"fuse form",
       [](Terminal& t) {
         choose(t, 7);
         t.key("kf1");
         t.type("1");
         t.key("kcud1");
         t.type("0");
       },
       5, 34},
      {"fuse byte prompt",
       [](Terminal& t) {
         choose(t, 6);
         t.key("kf1");
         for (int i = 0; i < 8; ++i) {
           t.type("1");
           t.key("kcud1");
         }
         ASSERT_TRUE(t.wait_text(14, 53, "0xff"));
       },
       14, 57},
      {"fuse write line", [](Terminal& t) { to_fuse_write(t, 6, "11111111"); }, 23, 54},
      {"fuse prompt", [](Terminal& t) { choose(t, 10); }, 20, 55},
      {"memory prompt", [](Terminal& t) { choose(t, 4); }, 20, 48},
      {"hit a key",
       [](Terminal& t) {
         choose(t, 3);
         t.key("kf1");
         ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
       },
       20, 49},
      {"loaded project",
       [](Terminal& t) {
         choose(t, 2);
         t.type("p");
         t.key("kf1");
         ASSERT_TRUE(t.wait_text(7, 45, " uc : m8"));
       },
       7, 53},
  };
  for (const Wait& w : waits) {
    SCOPED_TRACE(w.where);
    Sandbox box;
    settings(box);
    // Written before the program starts, so that the "loaded project" case has a project named p
    // to load.
    box.write(box.data() + "projet/p", record("p.hex", "usb", "m8"));
    Terminal t(box);
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    w.reach(t);
    // The cursor is placed last: once it is there, the whole screen is.
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == w.row && t.cursor_col() == w.col; })) << t.dump();
    ASSERT_TRUE(t.wait_reading());
    // Saved only when the program is reading again, so no late output can change the screen after
    // the copy.
    const Grid before = t.grid();
    // Too small both ways, yet the notice's first line, 19 characters, still fits in 20 columns.
    t.resize(10, 20);
    ASSERT_TRUE(t.wait_text(0, 0, "TERMINAL TROP PETIT"));
    t.type("z");  // not taken: the notice waits for F8 or a larger terminal
    t.resize(25, 80);
    // In a form, a "z" that had been kept would show up here as an extra letter.
    EXPECT_TRUE(t.screen_is(before));
    EXPECT_TRUE(t.wait_until([&] { return t.cursor_row() == w.row && t.cursor_col() == w.col; })) << t.dump();
  }
}

// 24 rows by 80 columns are enough; below, the notice fits any size.
#include <gtest/gtest.h>

#include "harness/quilbex.h"

using namespace harness;

namespace {

Grid on_rows(Grid g, int rows) {
  g.text.resize(static_cast<std::size_t>(rows));
  g.pairs.resize(static_cast<std::size_t>(rows));
  return g;
}

}  // namespace

TEST(TwentyFourRows, EveryScreenFitsAndTheMenusParkOnTheLastRow) {
  for (const int rows : {24, 25}) {
    SCOPED_TRACE(rows);
    Sandbox box;
    settings(box, "dapa", record("p.hex", "usb", "m168"));
    Options o;
    o.rows = rows;
    Terminal t(box, o);
    ASSERT_TRUE(t.screen_is(on_rows(main_screen(1), rows)));
    EXPECT_TRUE(cursor_at(t, rows - 1, 79));

    choose(t, 3);  // a memory prompt
    ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
    t.key("kf8");

    to_fuse_write(t, 7, "00110000");  // a fuse form, a warning and its write line on row 23
    ASSERT_TRUE(t.wait_text(16, 24, " ATTENTION : RSTDISBL=0 : PLUS DE PROGRAMMATION ISP "));
    ASSERT_TRUE(t.wait_text(23, 1, "avrdude -c dapa -P usb -p m168 -U hfuse:w:0x30:m"));
    EXPECT_EQ(t.row_pairs(23).substr(1, 48), std::string(48, '3'));
    t.type("x");  // any key but F8 or Escape goes on to the run
    ASSERT_TRUE(t.wait_until([&] { return t.output.find(" REUSSI : ") != std::string::npos; }));
    ASSERT_TRUE(t.wait_reading());
    t.type("x");

    choose(t, 9);  // the programmer menu
    ASSERT_TRUE(t.wait_text(21, 20, " <F2> AUTRE PROGRAMMATEUR "));
    ASSERT_TRUE(t.wait_text(19, 20, "             "));
    EXPECT_TRUE(cursor_at(t, rows - 1, 79));
  }
}

TEST(TwentyFourRows, TheNoticeOfASmallerTerminalNeverWraps) {
  struct Case {
    int rows, cols;
    std::vector<std::string> text;
  };
  const Case cases[] = {
      {23,
       80,
       {"TERMINAL TROP PETIT", "IL FAUT 24 LIGNES x 80 COLONNES", "TAILLE ACTUELLE : 23 x 80",
        "AGRANDIR OU <F8> POUR QUITTER"}},
      {21, 21, {"TERMINAL TROP PETIT", "IL FAUT 24 LIGNES x 8", "21 x 21", "AGRANDIR OU <F8> POUR"}},
      {3, 24, {"TERMINAL TROP PETIT", "IL FAUT 24 LIGNES x 80 C", "TAILLE ACTUELLE : 3 x 24"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    Sandbox box;
    Options o;
    o.rows = c.rows;
    o.cols = c.cols;
    Terminal t(box, o);
    ASSERT_TRUE(t.screen_is(Grid::literal(c.text, {}, '2', c.rows, c.cols))) << t.dump();
    t.send("\x1b");  // a lone Escape is no F8 here
    ASSERT_TRUE(t.wait_reading());
    EXPECT_FALSE(t.reap());
    t.key("kf8");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0);
  }
}

// What the type of terminal decides: one that cannot place the cursor is
// refused, one without colours shows the pairs by attributes.
#include <gtest/gtest.h>

#include "harness/quilbex.h"

using namespace harness;

// Runs the program in a Sandbox under a chosen terminal type and compares what it shows or
// reports. The refusal test sends stderr to a file, so that the message and the terminal's own
// output, which must stay empty, are checked apart; it also wants exit status 1 and unchanged
// terminal modes. The vt100 test waits for the expected screen before it goes on, and reads the
// saved project only once the form has gone.
TEST(Terminal, OneThatCannotPlaceTheCursorIsRefusedBeforeAnythingIsDrawn) {
  struct Case {
    const char* term;
    const char* locale;
    const char* message;
  };
  // Each control character becomes one '?', counted as the locale sees characters: the bytes C2 9B
  // give a single '?' under C.UTF-8 but two under C, where guillemets and accents also fall back
  // to ASCII.
  const Case cases[] = {
      {"dumb", "C", "quilbex : terminal \" dumb \" inutilisable : il faut un terminal plein ecran (variable TERM)\n"},
      {"no-such-terminal", "C.UTF-8",
       "quilbex : terminal \u00ab\u00a0no-such-terminal\u00a0\u00bb inutilisable : il faut un terminal plein "
       "\u00e9cran (variable TERM)\n"},
      {"x\x1b]0;t\a", "C",
       "quilbex : terminal \" x?]0;t? \" inutilisable : il faut un terminal plein ecran (variable TERM)\n"},
      // An 8-bit CSI, raw and encoded, and a letter past C1 that UTF-8 keeps.
      {"x\x9b"
       "2J\xc2\x9b"
       "1m\xc3\xa9",
       "C.UTF-8",
       "quilbex : terminal \u00ab\u00a0x?2J?1m\u00e9\u00a0\u00bb inutilisable : il faut un terminal plein "
       "\u00e9cran (variable TERM)\n"},
      {"x\x9b"
       "2J\xc2\x9b"
       "1m",
       "C", "quilbex : terminal \" x?2J??1m \" inutilisable : il faut un terminal plein ecran (variable TERM)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Sandbox box;
    Options o;
    o.term = c.term;
    o.extra_env = {std::string("LC_ALL=") + c.locale};
    o.stderr_path = box.root + "/stderr";
    Terminal t(box, o);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 1) << t.status;
    EXPECT_EQ(box.read(o.stderr_path), c.message);
    EXPECT_EQ(t.output, "") << "nothing written to the terminal";
    EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
  }
}

TEST(Monochrome, MenuAndFormWorkWithAttributesForPairs) {
  Sandbox box;
  Options o;
  o.term = "vt100";
  Terminal t(box, o);
  auto highlight_on = [&](int entry) {
    return t.wait_until([&] {
      for (int j = 1; j <= 11; ++j) {
        // The chosen entry must be 'r' over all 14 cells and the other ten 'u', so a highlight
        // left behind on the old entry fails too.
        const char want = j == entry ? 'r' : 'u';
        if (t.row_attrs(4 + j).substr(5, 14) != std::string(14, want)) return false;
        if (t.row_text(4 + j).substr(5, 14) != harness::kMainItems[j - 1]) return false;
      }
      return true;
    });
  };
  ASSERT_TRUE(highlight_on(1)) << t.dump();
  t.key("kcud1");
  ASSERT_TRUE(highlight_on(2)) << t.dump();
  t.key("kcuu1");
  ASSERT_TRUE(highlight_on(1)) << t.dump();

  t.key("enter");
  ASSERT_TRUE(t.wait_text(4, 40, " PROJET : "));
  EXPECT_EQ(t.row_attrs(4).substr(40, 10), std::string(10, 'b')) << "labels";
  EXPECT_EQ(t.row_attrs(4).substr(50, 14), std::string(14, 'u')) << "values";
  t.type("mono");
  ASSERT_TRUE(t.wait_text(4, 50, "mono"));
  for (const char* v : {"m.hex", "usb", "m8"}) {
    t.key("kcud1");
    t.type(v);
  }
  t.key("kf1");
  // The 10 label columns and the 14 value columns from column 40 must go blank before the menu is
  // checked.
  ASSERT_TRUE(t.wait_until([&] { return t.row_text(4).substr(40, 24) == std::string(24, ' '); })) << t.dump();
  ASSERT_TRUE(highlight_on(1)) << t.dump();
  EXPECT_EQ(box.read(box.data() + "projet/mono"), record("m.hex", "usb", "m8"));
}

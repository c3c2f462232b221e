// Every tool run on the plain terminal: the line that runs before it, the
// verdict after it, and the terminal's modes while it runs.
#include <gtest/gtest.h>

#include "harness/quilbex.h"

using namespace harness;

namespace {

// From the main menu to the tool run of an entry: a memory command, the
// low fuse written as 0xaa, or the fuse reads.
void run_entry(Terminal& t, int entry, bool colours = true) {
  // The fuse form has its own path and is left just before the run, which the extra key starts.
  if (entry == 6) {
    to_fuse_write(t, 6, "10101010");
    t.type("x");
    return;
  }
  // Without colours the menu is recognised by one of its texts, and the highlight is moved by
  // hand: entry 3 takes two Downs from entry 1.
  if (colours) {
    choose(t, entry);
  } else {
    ASSERT_TRUE(t.wait_text(5, 5, "NOUV PROJET"));
    ASSERT_TRUE(t.wait_reading());
    t.key("kcud1", entry - 1);
    t.key("enter");
  }
  t.key("kf1");
  // Entries 3 to 5 stop at one more prompt before the tool runs. Typing ahead of it could lose the
  // step the key is meant for.
  if (entry >= 3 && entry <= 5) {
    ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  }
  // Entry 10 starts its first read right after F1. An extra key here would answer the verdict of
  // that read and skip it.
  if (entry != 10) t.type("x");
}

}  // namespace

// Each case gets a fresh sandbox and program, with the fake avrdude told through its environment
// how to end. The plain terminal is then compared row by row, before a last key goes back to the
// menu.
TEST(ToolFrame, TheLineThatRunsThenTheToolThenHowItEnded) {
  const std::string quoted = "$ avrdude -c dapa -P /dev/ttyS0 -p m8 -U ";
  struct Case {
    int entry;
    std::vector<std::string> env;
    // Rows of the plain terminal after the run, written out; the verdict row
    // with its pairs or attributes.
    std::vector<std::string> rows;
    int verdict_row;
    char look;  // pair '1', '3', '0', or attribute 'b', 'r'
  };
  // A word holding a semicolon is quoted on the command line, while eeprom:r:-:r stays bare. One
  // line break comes before the verdict: after output ending in a newline it leaves row 2 blank,
  // but with FAKE_NO_NEWLINE it only ends the tool's own row. That case still has its verdict on
  // row 3, because clear's output takes row 0.
  const Case cases[] = {
      {3,
       {"FAKE_STATUS=0"},
       {quoted + "'flash:w:a;b.hex'", "FAKE avrdude RAN", "", " REUSSI : UNE TOUCHE POUR CONTINUER "},
       3,
       '1'},
      {4,
       {"FAKE_STATUS=1"},
       {quoted + "eeprom:r:-:r", "FAKE avrdude RAN", "",
        " ECHEC (CODE 1) : UNE TOUCHE POUR CONTINUER  RIEN N'EST ECRIT "},
       3,
       '3'},
      {5,
       {"FAKE_SIGINT=1"},
       {quoted + "'eeprom:v:a;b.hex'", "FAKE avrdude RAN", "", " INTERROMPU (SIGNAL 2) : UNE TOUCHE POUR CONTINUER "},
       3,
       '3'},
      {6,
       {"FAKE_STATUS=255", "FAKE_NO_NEWLINE=1"},
       {"FAKE clear RAN", quoted + "lfuse:w:0xaa:m", "FAKE avrdude RAN",
        " ECHEC (CODE 255) : UNE TOUCHE POUR CONTINUER "},
       3,
       '3'},
      {3,
       {"FAKE_STATUS=0", "NO_COLOR=1"},
       {quoted + "'flash:w:a;b.hex'", "FAKE avrdude RAN", "", " REUSSI : UNE TOUCHE POUR CONTINUER "},
       3,
       'b'},
      {3,
       {"FAKE_STATUS=7", "NO_COLOR=1"},
       {quoted + "'flash:w:a;b.hex'", "FAKE avrdude RAN", "", " ECHEC (CODE 7) : UNE TOUCHE POUR CONTINUER "},
       3,
       'r'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + " " + c.env[0]);
    Sandbox box;
    settings(box, "dapa", record("a;b.hex", "/dev/ttyS0", "m8"));
    Options o;
    o.extra_env = c.env;
    // The path depends on this case's sandbox, so it can't stand in the table. Both this and the
    // open descriptor must be set in the options before the terminal is built from them.
    o.extra_env.push_back("FAKE_MODES=" + box.root + "/modes");
    leave_a_descriptor_open(box, o);
    Terminal t(box, o);
    const bool colours = c.look != 'b' && c.look != 'r';
    run_entry(t, c.entry, colours);
    ASSERT_TRUE(t.wait_text(c.verdict_row, 0, c.rows[static_cast<std::size_t>(c.verdict_row)]));
    ASSERT_TRUE(t.wait_reading());
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(t.row_text(static_cast<int>(r)), c.rows[r] + std::string(80 - c.rows[r].size(), ' ')) << r;
    // The verdicts are plain ASCII, so the byte count is also the width in columns. The first cell
    // past the text, look[n], must already be back to another look, and the cursor must rest on
    // it.
    const std::size_t n = c.rows[static_cast<std::size_t>(c.verdict_row)].size();
    const std::string look = colours ? t.row_pairs(c.verdict_row) : t.row_attrs(c.verdict_row);
    EXPECT_EQ(look.substr(0, n), std::string(n, c.look)) << t.dump();
    EXPECT_NE(look[n], c.look) << "nothing after it in its colours";
    EXPECT_EQ(t.cursor_row(), c.verdict_row);
    EXPECT_EQ(t.cursor_col(), static_cast<int>(n));
    // While the tool runs, echo is off, but line mode and signal keys are on.
    EXPECT_EQ(box.read(box.root + "/modes"), "echo=0 icanon=1 isig=1 fds=0\n") << "no descriptor reaches it";
    EXPECT_EQ(box.read(box.root + "/fds"), only_0_to_2_in_each_run(box)) << "nor clear";
    t.type("x");
    if (colours) {
      ASSERT_TRUE(t.screen_is(main_screen(1)));
    } else {
      ASSERT_TRUE(t.wait_text(5, 5, "NOUV PROJET"));
    }
  }
}

// One F1 leads to a chain of reads, each on a cleared terminal with its own verdict. The key after
// the first verdict starts the hfuse read, and the key after the second returns to the menu.
TEST(ToolFrame, EachFuseReadNamesItsByteAndSaysHowItEnded) {
  Sandbox box;
  settings(box);
  Terminal t(box);
  run_entry(t, 10);
  for (const char* memory : {"lfuse", "hfuse"}) {  // the ATmega8 has no extended byte
    SCOPED_TRACE(memory);
    // Both runs draw nearly the same rows, so the memory name on row 1 is what tells the second
    // from the first.
    ASSERT_TRUE(t.wait_text(1, 0, std::string("$ avrdude -c dapa -P /dev/ttyS0 -p m8 -U ") + memory));
    ASSERT_TRUE(t.wait_reading());
    const std::vector<std::string> rows = {"FAKE clear RAN",
                                           std::string("$ avrdude -c dapa -P /dev/ttyS0 -p m8 -U ") + memory + ":r:-:h",
                                           "FAKE avrdude RAN", "", " REUSSI : UNE TOUCHE POUR CONTINUER "};
    // The blank added to each row shows that the text ends there: a longer line would fail.
    for (std::size_t r = 0; r < rows.size(); ++r)
      EXPECT_EQ(t.row_text(static_cast<int>(r)).substr(0, rows[r].size() + 1), rows[r] + " ") << r;
    EXPECT_EQ(t.row_pairs(4).substr(0, 36), std::string(36, '1'));
    t.type("x");
  }
  ASSERT_TRUE(t.screen_is(main_screen(1)));
}

// With the tool gone from the sandbox, the command line is still shown, and the message takes the
// place of a verdict in pair 0. The message is 51 columns wide; the text check takes 52 to include
// the blank after it.
TEST(ToolFrame, AMissingAvrdudeIsTheVerdictUncoloured) {
  Sandbox box;
  settings(box);
  box.remove_tool("avrdude");
  Terminal t(box);
  run_entry(t, 3);
  ASSERT_TRUE(t.wait_text(2, 0, "PROGRAMME avrdude INTROUVABLE : IL FAUT L'INSTALLER"));
  ASSERT_TRUE(t.wait_reading());
  const std::string line = "$ avrdude -c dapa -P /dev/ttyS0 -p m8 -U flash:w:prog.hex";
  EXPECT_EQ(t.row_text(0).substr(0, line.size() + 1), line + " ");
  EXPECT_EQ(t.row_text(2).substr(0, 52), "PROGRAMME avrdude INTROUVABLE : IL FAUT L'INSTALLER ");
  EXPECT_EQ(t.row_pairs(2).substr(0, 51), std::string(51, '0'));
  t.type("x");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
}

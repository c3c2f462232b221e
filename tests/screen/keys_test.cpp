// The keys people press, on the real binary: editing keys in a field,
// Escape wherever F8 leaves, keys that terminfo does not know, and keys
// sent as sequences at the wait after a run.
#include <gtest/gtest.h>

#include "harness/quilbex.h"

using namespace harness;

TEST(EditingKeys, InTheLoadField) {
  struct Case {
    const char* what;
    std::string typed;
    std::vector<std::string> keys;  // terminfo names, or raw bytes when they start with \x1b or are one byte
    const char* field;              // the 14 characters at (6, 30)
    int col;                        // where the cursor stays
  };
  const Case cases[] = {
      {"backspace in the middle", "abcdef", {"kcub1", "kcub1", "kbs"}, "abcef         ", 33},
      {"backspace as the byte 8", "abcdef", {"\b"}, "abcde         ", 35},
      {"backspace at the first character", "abc", {"khome", "kbs"}, "abc           ", 30},
      {"backspace just after a full field", "abcdefghijklmn", {"kbs"}, "abcdefghijklm ", 43},
      {"home then end", "abc", {"khome", "kend"}, "abc           ", 44},
      {"home and end as PuTTY sends them", "abcd", {"\x1b[1~", "kcuf1", "\x1b[4~"}, "abcd          ", 44},
      {"rxvt's forms", "abcd", {"\x1b[7~", "\x1b[8~", "\x1b[7~"}, "abcd          ", 30},
      {"an unknown sequence is dropped whole", "abc", {"\x1b[25~"}, "abc           ", 33},
      {"the Linux console's F1, unknown here", "abc", {"\x1b[[A"}, "abc           ", 33},
      {"an unknown sequence after an Escape prefix", "abc", {"\x1b\x1b[25~"}, "abc           ", 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    Terminal t(box);
    choose(t, 2);
    ASSERT_TRUE(t.wait_text(6, 20, " PROJET : "));
    t.type(c.typed);
    for (const std::string& k : c.keys) {
      if (k[0] == '\x1b' || k.size() == 1)
        t.type(k);
      else
        t.key(k);
    }
    ASSERT_TRUE(t.wait_reading());  // every key taken before the field is looked at
    ASSERT_TRUE(t.wait_text(6, 30, c.field));
    EXPECT_TRUE(t.wait_until([&] { return t.cursor_row() == 6 && t.cursor_col() == c.col; })) << t.dump();
  }
}

TEST(EditingKeys, EnterAndTabGoOnAsDown) {
  Sandbox box;
  Terminal t(box);
  choose(t, 1);
  ASSERT_TRUE(t.wait_text(4, 40, " PROJET : "));
  const std::pair<const char*, int> steps[] = {{"p", 6}, {"p.hex", 8}, {"usb", 10}, {"m8", 14}, {"", 16}, {"", 18}};
  for (const auto& step : steps) {
    const char* text = step.first;
    const int row = step.second;
    t.type(std::string(text) + (row == 8 ? "\t" : "\r"));
    EXPECT_TRUE(t.wait_until([&] { return t.cursor_row() == row && t.cursor_col() == 50; })) << t.dump();
  }
  t.type("\r");  // on the last field: validated, as Down does
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(box.data() + "projet/p"), record("p.hex", "usb", "m8"));
}

TEST(Escape, LeavesWhereF8LeavesAndGoesOnWhereAnyKeyGoesOn) {
  struct Case {
    const char* where;
    std::function<void(Terminal&)> reach;
  };
  const Case cases[] = {
      {"main menu", [](Terminal& t) { t.key("kcud1", 3); }},
      {"programmer menu",
       [](Terminal& t) {
         choose(t, 9);
         ASSERT_TRUE(t.wait_text(21, 20, " <F2> AUTRE PROGRAMMATEUR "));
         t.key("kcud1");
         t.send("\x1b");
         // Redrawn with the highlight on its first item, then QUITTER.
         ASSERT_TRUE(t.wait_until([&] { return t.row_pairs(14).substr(21, 11) == std::string(11, '3'); }));
         ASSERT_TRUE(t.wait_reading());
         t.key("kcud1", 4);
         t.key("enter");
         ASSERT_TRUE(t.screen_is(main_screen(1)));
       }},
      {"new-project form",
       [](Terminal& t) {
         choose(t, 1);
         ASSERT_TRUE(t.wait_text(4, 40, " PROJET : "));
         t.type("gone");
       }},
      {"load form",
       [](Terminal& t) {
         choose(t, 2);
         ASSERT_TRUE(t.wait_text(6, 20, " PROJET : "));
       }},
      {"fuse form",
       [](Terminal& t) {
         choose(t, 6);
         t.key("kf1");
         ASSERT_TRUE(t.wait_text(4, 24, "BODLEVEL"));
       }},
      {"memory prompt",
       [](Terminal& t) {
         choose(t, 3);
         ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
       }},
      {"key after a run",
       [](Terminal& t) {
         choose(t, 3);
         t.key("kf1");
         ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
         t.type("x");
         ASSERT_TRUE(t.wait_reading());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Sandbox box;
    settings(box);
    Options o;
    o.unset_env = {"ESCDELAY"};  // the program's own delay
    Terminal t(box, o);
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    c.reach(t);
    t.send("\x1b");
    EXPECT_TRUE(t.screen_is(main_screen(1), 1000)) << "answered well within a second";
    EXPECT_FALSE(box.exists(box.data() + "projet/gone"));
    EXPECT_EQ(box.runs().size(), std::string(c.where) == "key after a run" ? 1u : 0u);
  }
}

TEST(Keys, F1AsPuttySendsItValidatesPromptsAndForms) {
  Sandbox box;
  settings(box);
  box.write(box.data() + "projet/p", record("p.hex", "usb", "m8"));
  Terminal t(box);  // TERM=xterm, whose own F1 is ESC O P
  const std::string putty_f1 = "\x1b[11~";
  choose(t, 3);
  ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
  t.type(putty_f1);
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.type("x");
  ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");
  choose(t, 2);
  t.type("p");
  t.type(putty_f1);
  ASSERT_TRUE(t.wait_text(7, 45, " uc : m8"));
}

// A key that a terminal sends as a sequence, at the wait after a fuse read:
// one key, no stop (the next read runs), and none of its bytes left for
// the summary that follows the last read, which any key ends.
TEST(OffScreenKeys, ASequenceAtTheWaitAfterARunIsOneKey) {
  const std::pair<const char*, const char*> keys[] = {
      {"F5, CSI with a number", "\x1b[15~"},
      {"Up, CSI", "\x1b[A"},
      {"Ctrl-Right, CSI with parameters", "\x1b[1;5C"},
      {"F1, SS3", "\x1bOP"},
      {"F1 of the Linux console", "\x1b[[A"},
      {"Alt-Up, an Escape prefix", "\x1b\x1b[A"},
  };
  for (const auto& [what, bytes] : keys) {
    SCOPED_TRACE(what);
    Sandbox box;
    settings(box, "dapa", record("p.hex", "usb", "t13"));
    Options o;
    o.extra_env = {"FAKE_OUT_lfuse=0x6a\\n", "FAKE_OUT_hfuse=0xff\\n"};
    Terminal t(box, o);
    choose(t, 10);
    ASSERT_TRUE(t.wait_text(20, 25, "  <F1> PROJ OK  <AUTRE>REJET  "));
    t.key("kf1");
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 2u; }));
    ASSERT_TRUE(t.wait_reading());
    t.send(bytes);
    ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 4u; })) << "taken for F8";
    ASSERT_TRUE(t.wait_reading());
    t.send(bytes);
    ASSERT_TRUE(t.wait_text(20, 27, "UNE TOUCHE POUR CONTINUER"));
    ASSERT_TRUE(t.wait_reading());
    EXPECT_EQ(t.row_text(20).substr(27, 25), "UNE TOUCHE POUR CONTINUER") << "the summary took the rest of the key";
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
  }
}

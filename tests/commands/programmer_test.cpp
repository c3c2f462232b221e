#include <gtest/gtest.h>
#include <sys/stat.h>

#include "harness/quilbex.h"

using namespace harness;

namespace {

const char* const kProgItems[] = {"PONY-STK200", "DAPA       ", "STK200     ", "DT006      ", "QUITTER    "};

Grid prog_screen(int selected, const char* message = nullptr, char pair = '1') {
  Grid g = main_screen(9);
  put_menu(g, kProgItems, 5, 11, 20, 13, selected);
  if (message) g.put(15, 34, message, pair);
  return g;
}

void pick(Terminal& t, int n) {
  t.key("kcud1", n - 1);
  t.key("enter");
}

}  // namespace

TEST(Programmer, EachChoiceSavesItsIdWithoutLineEnd) {
  struct Case {
    int choice;
    const char* id;
    const char* message;
  };
  for (Case c : {Case{1, "pony-stk200", " VALEUR ENREGISTRE PONY-STK200 "},
                 Case{2, "dapa", " VALEUR ENREGISTRE DAPA        "},
                 Case{3, "stk200", " VALEUR ENREGISTRE STK200      "},
                 Case{4, "dt006", " VALEUR ENREGISTRE DT006       "}}) {
    SCOPED_TRACE(c.id);
    Sandbox box;
    Terminal t(box);
    choose(t, 9);
    ASSERT_TRUE(t.screen_is(prog_screen(1)));
    pick(t, c.choice);
    // The menu is shown again from its first item, the message beside it.
    ASSERT_TRUE(t.screen_is(prog_screen(1, c.message)));
    EXPECT_EQ(box.read(box.data() + "programmateur.txt"), c.id);
  }
}

TEST(Programmer, LastChoiceWinsF8AndQuitWriteNothing) {
  Sandbox box;
  Terminal t(box);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  EXPECT_FALSE(box.exists(box.data() + "programmateur.txt")) << "F8 writes nothing";

  pick(t, 1);
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE PONY-STK200 ")));
  pick(t, 2);
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE DAPA        ")));
  pick(t, 2);  // the same screen again: a move shows that the save is done
  t.key("kcud1");
  ASSERT_TRUE(t.screen_is(prog_screen(2, " VALEUR ENREGISTRE DAPA        ")));
  t.key("kf8");  // the message stays
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE DAPA        ")));
  EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "dapa");

  pick(t, 5);
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "dapa");
}

TEST(Programmer, QuitBeforeAnySaveWritesNothing) {
  Sandbox box;
  Terminal t(box);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  pick(t, 5);
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_FALSE(box.exists(box.data() + "programmateur.txt"));
}

TEST(Programmer, AFileThatCannotBeCreatedIsSaidInRed) {
  Sandbox box;
  // A directory in its place: it cannot be created, even by root.
  ::mkdir((box.data() + "programmateur.txt").c_str(), 0700);
  Terminal t(box);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  pick(t, 3);
  EXPECT_TRUE(t.screen_is(prog_screen(1, " ECHEC : FICHIER NON ENREGISTRE", '3')));
  pick(t, 5);
  EXPECT_TRUE(t.screen_is(main_screen(1))) << "the menu goes on";
}

TEST(Programmer, TheNextMemoryCommandUsesTheNewIdWithoutRestart) {
  Sandbox box;
  box.write(box.data() + "programmateur.txt", "dapa");
  box.write(box.data() + "projet/proj.prj", record("p.hex", "usb", "m8"));
  Terminal t(box);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  pick(t, 4);
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE DT006       ")));
  pick(t, 5);
  choose(t, 3);
  ASSERT_TRUE(t.wait_text(4, 45, "PROGRAMMATEUR : dt006"));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(1, 1, "avrdude -c dt006 -P usb -p m8 -U flash:w:p.hex"));
}

/*
 * Drives the programmer menu, entry 9 of the main menu, and checks the whole screen, the id left
 * in programmateur.txt and the avrdude runs recorded. There are two ways to an id: a menu item is
 * saved first and avrdude is then asked whether it lists it, while the form opened with F2 asks
 * first and saves only a listed id. prog_screen builds the expected screen and pick makes a choice
 * from the first item. A test waits for the screen, or for the program to read, before its next
 * keys wherever an earlier step could still be under way.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/quilbex.h"

using namespace harness;

namespace {

// Each label is padded to 11 characters, columns 21 to 31, so that drawing one covers the full
// width inside the frame.
const char* const kProgItems[] = {"PONY-STK200", "DAPA       ", "STK200     ", "DT006      ", "QUITTER    "};

// The programmer menu beside the main menu, whose entry 9 stays highlighted:
// its frame in pair 4 on rows 13 to 19 and columns 20 to 32.
const char* const kHint = " <F2> AUTRE PROGRAMMATEUR ";
// Expected on row 16, right under the message that says the id was saved.
const char* const kUnknownHere = " ATTENTION : INCONNU DE CET avrdude ";

// A saved menu id that the fake avrdude does not list is warned about.
Grid prog_screen(int selected, const char* message = nullptr, char pair = '1', bool warned = true) {
  // `selected` counts from 1 and item n is on row 13 + n. The warning goes only with a message in
  // pair 1, so `warned` has no effect without a message or with a red one.
  Grid g = main_screen(9);
  // clang-format off
  const std::vector<std::string> text = {
      "     PROGRAMMATEUR",
      "     LIRE FUSIBLES   PONY-STK200",
      "     QUITTER         DAPA",
      "                     STK200",
      "                     DT006",
      "                     QUITTER",
      ""};
  // One digit for each column from column 0. The 33 digits of a row end at column 32, the right
  // edge of the frame, and the columns beyond keep what main_screen drew.
  const std::vector<std::string> pairs = {
      "222243333333333333344444444444444",
      "222244444444444444444333333333334",
      "222244444444444444444444444444444",
      "222244444444444444444444444444444",
      "222222222222222222224444444444444",
      "222222222222222222224444444444444",
      "222222222222222222224444444444444"};
  // clang-format on
  for (int r = 0; r < 7; ++r) {
    // As many characters go out as come in, so the rows keep their length and the main menu's text
    // to the right stays.
    g.text[13 + r].replace(0, text[r].size(), text[r]);
    g.pairs[13 + r].replace(0, pairs[r].size(), pairs[r]);
  }
  // The rows above have the first item highlighted. For another one the highlight moves: with
  // `selected` 2, row 14 goes back to pair 4 and row 15 is drawn in pair 3.
  if (selected != 1) {
    g.put(14, 21, kProgItems[0], '4');
    g.put(13 + selected, 21, kProgItems[selected - 1], '3');
  }
  g.put(21, 20, kHint, '1');
  if (message) g.put(15, 34, message, pair);
  if (message && pair == '1' && warned) g.put(16, 34, kUnknownHere, '3');
  return g;
}

// Right only while the first item is highlighted, as it is at the opening, after a save and after
// F8. For n = 1 no arrow is sent.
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
  // The ids are padded so that the four messages have the same 31 columns. A shorter one then
  // covers a longer one.
  for (Case c :
       {Case{1, "pony-stk200", " VALEUR ENREGISTRE PONY-STK200 "}, Case{2, "dapa", " VALEUR ENREGISTRE DAPA        "},
        Case{3, "stk200", " VALEUR ENREGISTRE STK200      "}, Case{4, "dt006", " VALEUR ENREGISTRE DT006       "}}) {
    SCOPED_TRACE(c.id);
    Sandbox box;
    Terminal t(box);
    choose(t, 9);
    ASSERT_TRUE(t.screen_is(prog_screen(1)));
    pick(t, c.choice);
    // The menu is shown again from its first item, the message beside it.
    ASSERT_TRUE(t.screen_is(prog_screen(1, c.message)));
    // Compared whole, so a line end after the id would fail.
    EXPECT_EQ(box.read(box.data() + "programmateur.txt"), c.id);
  }
}

// F8 puts the highlight back on the first item without leaving the menu, and only the fifth item
// leads back to the main menu.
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
  pick(t, 2);  // the same screen again: the third check shows that the save is done
  // The screen already matches before this third save, so it cannot tell when the save is over.
  // The third recorded run shows that its question has started, and the program reading again
  // shows that it has ended.
  ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 3; }));
  ASSERT_TRUE(t.wait_reading());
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

TEST(Programmer, AFileThatCannotBeCreatedIsSaidInRedWithWhyUntilTheNextMessage) {
  Sandbox box;
  // A directory in its place: it cannot be created, even by root.
  ::mkdir((box.data() + "programmateur.txt").c_str(), 0700);
  Terminal t(box);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  pick(t, 3);
  // Row 15 says what failed and row 16 why. The reason takes the place of the warning, which
  // prog_screen leaves out for pair 3.
  Grid g = prog_screen(1, " ECHEC : FICHIER NON ENREGISTRE", '3');
  g.put(16, 34, " UN AUTRE OBJET OCCUPE LA PLACE ", '3');
  EXPECT_TRUE(t.screen_is(g));
  // avrdude's answer lets usbasp through, so what fails here is again the save and not the
  // question.
  t.key("kf2");  // the same reason for an id of the form
  ASSERT_TRUE(t.wait_text(21, 20, " ID AVRDUDE : "));
  t.type("usbasp");
  t.key("kf1");
  EXPECT_TRUE(t.screen_is(g));
  ::rmdir((box.data() + "programmateur.txt").c_str());
  // With the directory gone the file can be created, and the usual warning replaces the reason on
  // row 16.
  pick(t, 1);
  EXPECT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE PONY-STK200 ")))
      << "the reason gone with the next message";
  pick(t, 5);
  EXPECT_TRUE(t.screen_is(main_screen(1))) << "the menu goes on";
}

TEST(Programmer, TheStoredIdIsShownAtTheOpening) {
  struct Case {
    const char* stored;  // nullptr: no file
    const char* shown;   // nullptr: nothing
  };
  // The id is shown up to its first control byte, so the escape sequence in the second case does
  // not reach the terminal. An empty file shows the same as no file.
  for (const Case c : {Case{"avrispmkII", " ACTUEL : avrispmkII "}, Case{"usb\x1b[2Jasp", " ACTUEL : usb "},
                       Case{"", nullptr}, Case{nullptr, nullptr}}) {
    SCOPED_TRACE(c.shown ? c.shown : "none");
    Sandbox box;
    if (c.stored) box.write(box.data() + "programmateur.txt", c.stored);
    Terminal t(box);
    choose(t, 9);
    // `warned` is false because the opening shows the stored id without the warning, even though
    // one may follow when an id is saved.
    ASSERT_TRUE(t.screen_is(c.shown ? prog_screen(1, c.shown, '1', false) : prog_screen(1)));
  }
}

// The program starts with dapa stored and is not restarted. Both the header and the avrdude
// command must show dt006, which they could not if the id were kept from the start.
TEST(Programmer, TheNextMemoryCommandUsesTheNewIdWithoutRestart) {
  Sandbox box;
  box.write(box.data() + "programmateur.txt", "dapa");
  box.write(box.data() + "projet/proj.prj", record("p.hex", "usb", "m8"));
  Terminal t(box);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1, " ACTUEL : dapa ", '1', false)));
  pick(t, 4);
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE DT006       ")));
  pick(t, 5);
  choose(t, 3);
  ASSERT_TRUE(t.wait_text(4, 45, "PROGRAMMATEUR : dt006"));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(1, 1, "avrdude -c dt006 -P usb -p m8 -U flash:w:p.hex"));
}

namespace {

// avrdude's own list, as `avrdude -c ?` prints it on standard error.
std::string avrdude_list(const std::vector<std::string>& ids) {
  // Pads the id to 19 columns before the "=": dapa gets 15 blanks. An id must have at most 19
  // characters, since the unsigned subtraction would wrap for a longer one and ask for a huge
  // string.
  std::string list;
  for (const std::string& id : ids) list += "  " + id + std::string(19 - id.size(), ' ') + "= a programmer\n";
  return list;
}

// The label of the programmer form, over the hint row.
const std::string kFormRow = " ID AVRDUDE : ";

}  // namespace

// The typed id is matched without regard to case and saved in avrdude's spelling, so AVRISPMKII is
// stored as avrispmkII. How avrdude ends matters too: a list followed by a closed output or a
// lingering child is accepted, while one cut short by a signal is not, even though it named the
// id.
TEST(Programmer, AnyIdOfTheInstalledAvrdudeFromTheForm) {
  enum class Avrdude { lists, missing, silent };
  struct Case {
    const char* what;
    std::string typed;
    Avrdude avrdude;
    std::string message;
    char pair;
    const char* stored;         // nullptr: nothing saved
    const char* how = nullptr;  // how avrdude ends its list, when not as the real one
  };
  const Case cases[] = {
      {"known, typed in another case", "USBASP", Avrdude::lists, " VALEUR ENREGISTRE USBASP      ", '1', "usbasp"},
      {"mixed case kept as avrdude spells it", "AVRISPMKII", Avrdude::lists, " VALEUR ENREGISTRE AVRISPMKII  ", '1',
       "avrispmkII"},
      {"thirteen characters", "abcdefghijklm", Avrdude::lists, " VALEUR ENREGISTRE ABCDEFGHIJKLM ", '1',
       "abcdefghijklm"},
      {"unknown", "usbtiny", Avrdude::lists, " PROGRAMMATEUR INCONNU D'avrdude ", '3', nullptr},
      {"avrdude missing", "usbasp", Avrdude::missing, " PROGRAMME avrdude INTROUVABLE ", '3', nullptr},
      {"avrdude never answers", "usbasp", Avrdude::silent, " avrdude NE REPOND PAS ", '3', nullptr},
      {"closes its output and lives on", "usbasp", Avrdude::lists, " VALEUR ENREGISTRE USBASP      ", '1', "usbasp",
       "FAKE_LIST_THEN=close"},
      {"exits, a child of its own holding its output", "usbasp", Avrdude::lists, " VALEUR ENREGISTRE USBASP      ", '1',
       "usbasp", "FAKE_LIST_THEN=orphan"},
      {"killed by a signal", "usbasp", Avrdude::lists, " avrdude INTERROMPU (SIGNAL 15) ", '3', nullptr,
       "FAKE_LIST_THEN=15"},
      {"answers more than 1 MiB", "usbasp", Avrdude::lists, " avrdude REPOND TROP ", '3', nullptr, "FAKE_LIST_FLOOD=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    std::vector<std::string> env = {"FAKE_LIST=" + avrdude_list({"usbasp", "avrispmkII", "abcdefghijklm", "dapa"})};
    if (c.avrdude == Avrdude::missing) box.remove_tool("avrdude");
    // Opening a FIFO for reading blocks until something opens it for writing, so this avrdude
    // gives no answer. The new environment replaces the list instead of adding to it.
    if (c.avrdude == Avrdude::silent) {  // a FIFO nobody writes
      const std::string fifo = box.root + "/never";
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      env = {"FAKE_LIST_FIFO=" + fifo};
    }
    if (c.how) env.push_back(c.how);
    Options o;
    o.extra_env = env;
    Terminal t(box, o);
    choose(t, 9);
    ASSERT_TRUE(t.screen_is(prog_screen(1)));
    t.key("kf2");
    // The label takes columns 20 to 33 and the field 34 to 46, which is 13 characters, the length
    // of the longest id tried.
    Grid form = prog_screen(1);
    form.put(21, 20, kFormRow, '1');
    form.put(21, 34, std::string(13, ' '), '4');
    form.put(21, 47, " ", '2');
    form.put(21, 48, " <F1>=VALID ", '4');
    ASSERT_TRUE(t.screen_is(form));
    t.type(c.typed);
    t.key("kf1");
    // Looked for in this case alone: where avrdude answers at once, the question may be gone
    // before the test sees it.
    if (c.avrdude == Avrdude::silent) {
      ASSERT_TRUE(t.wait_text(15, 34, " INTERROGATION D'avrdude "));
      EXPECT_EQ(t.row_pairs(15).substr(34, 25), std::string(25, '1'));
    }
    // Built without a message, so row 16 must be free of the warning: an id from the form was
    // checked before it was saved. The silent case reaches its message only when the program gives
    // up waiting.
    Grid after = prog_screen(1);
    after.put(15, 34, c.message, c.pair);
    ASSERT_TRUE(t.screen_is(after, 3000));
    if (c.stored) {
      EXPECT_EQ(box.read(box.data() + "programmateur.txt"), c.stored);
    } else {
      EXPECT_FALSE(box.exists(box.data() + "programmateur.txt"));
    }
    // Checked in each case, including those where avrdude is silent or lives on after closing its
    // output.
    EXPECT_TRUE(t.wait_until([&] { return children_of(t.pid).empty(); })) << "avrdude left behind";
  }
}

TEST(Programmer, TheFormLeftWithF8OrEscapeSavesNothing) {
  for (const std::string key : {"kf8", "\x1b"}) {
    Sandbox box;
    Terminal t(box);
    choose(t, 9);
    ASSERT_TRUE(t.screen_is(prog_screen(1)));
    t.key("kf2");
    ASSERT_TRUE(t.wait_text(21, 20, kFormRow));
    t.type("usbasp");
    // F8 is sent by its key name, Escape as the raw byte.
    if (key[0] == '\x1b')
      t.send(key);
    else
      t.key(key);
    ASSERT_TRUE(t.screen_is(prog_screen(1)));
    EXPECT_TRUE(box.runs().empty()) << "avrdude not asked";
    EXPECT_FALSE(box.exists(box.data() + "programmateur.txt"));
  }
}

TEST(Programmer, AMenuIdThisAvrdudeLacksIsWarnedAboutUntilTheNextMessage) {
  Sandbox box;
  Options o;
  o.extra_env = {"FAKE_LIST=" + avrdude_list({"dapa", "usbasp"})};
  // Has to come before the Terminal, which is started with these options.
  leave_a_descriptor_open(box, o);
  Terminal t(box, o);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  pick(t, 2);  // dapa: listed
  // No warning is expected, since this list has dapa, unlike the one prog_screen assumes by
  // default.
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE DAPA        ", '1', false)));
  ASSERT_TRUE(t.wait_reading());
  pick(t, 3);  // stk200: not listed
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE STK200      ")));
  EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "stk200") << "saved all the same";
  ASSERT_TRUE(t.wait_reading());
  t.key("kf2");
  t.type("nosuch");
  t.key("kf1");
  Grid g = prog_screen(1);
  g.put(15, 34, " PROGRAMMATEUR INCONNU D'avrdude ", '3');
  ASSERT_TRUE(t.screen_is(g)) << "the warning is gone with the next message";
  ASSERT_TRUE(t.wait_reading());
  // The refusal has 33 columns and this message 31, so the last two must be blanked by the
  // program.
  pick(t, 2);
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE DAPA        ", '1', false)))
      << "what is left of a longer message is blanked";
  EXPECT_EQ(box.read(box.root + "/fds"), only_0_to_2_in_each_run(box)) << "no question got what quilbex was left open";
}

TEST(Programmer, F2InTheMainMenuIsTheJournalNotTheIdField) {
  Sandbox box;
  Terminal t(box);
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  t.key("kf2");
  ASSERT_TRUE(t.wait_text(2, 24, " JOURNAL DES OPERATIONS "));
  t.key("kcud1");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
  EXPECT_TRUE(box.runs().empty());
}

// The same FIFO serves both ways of asking. After a menu choice the id is already saved, so giving
// up loses only the warning. From the form nothing is saved yet, so giving up leaves the earlier
// id.
TEST(Programmer, F8OrEscapeWhileAvrdudeIsAskedGivesTheQuestionUp) {
  Sandbox box;
  const std::string fifo = box.root + "/never";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Options o;
  o.extra_env = {"FAKE_LIST_FIFO=" + fifo};
  Terminal t(box, o);
  choose(t, 9);
  ASSERT_TRUE(t.screen_is(prog_screen(1)));
  pick(t, 2);  // saved, then avrdude is asked whether it knows dapa
  // On row 16, because row 15 already says that the id was saved. The form has nothing saved to
  // say and asks on row 15.
  ASSERT_TRUE(t.wait_text(16, 34, " INTERROGATION D'avrdude "));
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE DAPA        ", '1', false)))
      << "no warning: the question was given up";
  EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "dapa");

  // Both rows drawn before the form's question: stk200 saved, and this
  // avrdude, once let answer, does not list it.
  pick(t, 3);
  ASSERT_TRUE(t.wait_text(16, 34, " INTERROGATION D'avrdude "));
  // The open waits until the fake avrdude has the FIFO open for reading, and the close then gives
  // it an end of file. Its list is empty, so stk200 gets the warning.
  if (const int w = open(fifo.c_str(), O_WRONLY); w >= 0) close(w);
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE STK200      ")));
  ASSERT_TRUE(t.wait_reading());
  t.key("kf2");
  t.type("usbasp");
  t.key("kf1");
  // The question covers the message on row 15, so giving it up has to bring back what was there
  // before.
  ASSERT_TRUE(t.wait_text(15, 34, " INTERROGATION D'avrdude "));
  t.send("\x1b");
  ASSERT_TRUE(t.screen_is(prog_screen(1, " VALEUR ENREGISTRE STK200      ")))
      << "the messages from before the question, both rows";
  EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "stk200") << "nothing saved";
  ASSERT_TRUE(t.wait_until([&] { return children_of(t.pid).empty(); })) << "each avrdude ended";
}

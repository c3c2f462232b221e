/*
 * Drives the program through a harness terminal and checks what comes out: the drawn grid, the raw
 * bytes, the terminal modes, the exit status and the files written. Each test makes a Sandbox,
 * fills in what the program will read, and only then starts a Terminal on it. Steps follow one
 * another by waiting for a text, a whole screen or a pending read, because a key or signal sent
 * too early would reach another state than the one meant. The helpers at the top bring the program
 * to its key waits, and the hang-up and signal tests go through the same table of them.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "harness/quilbex.h"

using namespace harness;

namespace {

// Compares the four flag words and every control character. A difference in one bit, such as ECHO
// left off, is enough to fail.
bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// Adds user and system time: 1 s 300000 us of user time and 0 s 200000 us of system time give 1.5.
double cpu_seconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// From the main menu through the flash write to the key wait after its run.
void through_a_run(Terminal& t) {
  // An ASSERT needs a function that returns void, and when it fails it leaves this helper, not the
  // test that called it.
  choose(t, 3);
  t.key("kf1");
  t.type("x");
  ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
  ASSERT_TRUE(t.wait_reading());
}

// Brings a program to a state where it waits for a key: the main menu, a
// form, or a prompt.
using Reach = void (*)(Terminal&);
// Each entry ends by waiting for the text or state that marks its wait, so what the test sends
// next arrives there. The lambdas capture nothing, which lets them convert to the plain function
// pointer.
const std::pair<const char*, Reach> kWaits[] = {
    {"menu", [](Terminal& t) { ASSERT_TRUE(t.screen_is(main_screen(1))); }},
    {"form",
     [](Terminal& t) {
       choose(t, 1);
       ASSERT_TRUE(t.wait_text(4, 40, " PROJET : "));
     }},
    {"prompt",
     [](Terminal& t) {
       choose(t, 3);
       ASSERT_TRUE(t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON "));
     }},
    {"after a tool run", through_a_run},
};

}  // namespace

// Runs the four waits twice. With SIGHUP ignored the signal cannot end the program, so it has to
// notice from its input that the terminal is gone, and then exit with 0.
TEST(HangUp, TheProgramEndsWhereverItWaits) {
  for (bool nohup : {false, true}) {
    for (const auto& [where, reach] : kWaits) {
      SCOPED_TRACE(std::string(where) + (nohup ? ", SIGHUP ignored" : ""));
      Sandbox box;
      settings(box);
      Options o;
      o.ignore_sighup = nohup;
      Terminal t(box, o);
      reach(t);
      t.hang_up();
      ASSERT_TRUE(t.wait_exit(3000)) << "still running after the hang-up";
      if (nohup) {
        EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0) << t.status;
      }
      // A read on a hung-up terminal returns at once, so a loop that kept retrying would burn
      // processor time until something else stopped it.
      EXPECT_LT(cpu_seconds(t.usage), 2.0) << "it spun";
    }
  }
}

TEST(Modes, EveryWayOutGivesTheTerminalBackAsItWas) {
  {
    SCOPED_TRACE("QUITTER");
    Sandbox box;
    Terminal t(box);
    choose(t, 11);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
  }
  // Twelve runs, three signals at four waits. The program has to restore the modes first and then
  // still die of the same signal, so that its parent sees a signal and not an exit code.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (const auto& [where, reach] : kWaits) {
      SCOPED_TRACE(std::string(where) + " " + strsignal(sig));
      Sandbox box;
      settings(box);
      Terminal t(box);
      reach(t);
      kill(t.pid, sig);
      ASSERT_TRUE(t.wait_exit());
      EXPECT_TRUE(WIFSIGNALED(t.status) && WTERMSIG(t.status) == sig);
      EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
    }
  }
  {
    SCOPED_TRACE("F8 on a small terminal");
    Sandbox box;
    Options o;
    // Four rows short of the 24 needed, so the notice is the only thing shown and F8 is the way
    // out of it.
    o.rows = 20;
    Terminal t(box, o);
    ASSERT_TRUE(t.wait_text(0, 0, "TERMINAL TROP PETIT"));
    t.key("kf8");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0);
    EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
  }
}

// Checks the prompt first, then the form. In the prompt a resize taken as a key would mean
// abandon, and F1 would no longer lead to the HIT A KEY line.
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
  // Comes in the middle of a word, so the form must keep both the letters already typed and the
  // place of the next one.
  t.resize(26, 90);
  t.type("c");
  ASSERT_TRUE(t.wait_text(6, 30, "abc           "));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(5, 30, " PROJET INEXISTANT "));
}

TEST(SmallTerminal, NoticeUntilItIsLargeEnough) {
  // One row short, then one column short, so each limit is tested by itself.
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
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    choose(t, 11);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(WEXITSTATUS(t.status), 0);
  }
}

// The screen must come back as it was, half-filled fields and messages included, which a return to
// the main menu or an emptied form would fail.
TEST(SmallTerminal, ShrunkAndEnlargedInAnyWaitShowsWhatItShowedBefore) {
  struct Wait {
    const char* where;
    void (*reach)(Terminal&);
    int row, col;  // where the cursor stays once all is drawn
  };
  // Rows and columns count from 0. The HIT A KEY text is 29 characters from column 20, which
  // leaves the cursor at 49; " uc : m8" is 8 from column 45, which leaves it at 53.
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
    box.write(box.data() + "projet/p", record("p.hex", "usb", "m8"));
    Terminal t(box);
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    // Some entries only send keys and wait for nothing, so the cursor check that follows is what
    // proves the state was reached.
    w.reach(t);
    // The cursor is placed last: once it is there, the whole screen is.
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_row() == w.row && t.cursor_col() == w.col; })) << t.dump();
    ASSERT_TRUE(t.wait_reading());
    const Grid before = t.grid();
    t.resize(10, 20);
    ASSERT_TRUE(t.wait_text(0, 0, "TERMINAL TROP PETIT"));
    t.type("z");  // not taken: the notice waits for F8 or a larger terminal
    t.resize(25, 80);
    EXPECT_TRUE(t.screen_is(before));
    EXPECT_TRUE(t.wait_until([&] { return t.cursor_row() == w.row && t.cursor_col() == w.col; })) << t.dump();
  }
}

// A vt100 has no colours, so the selection, labels and values must be told apart by attributes
// alone.
TEST(Monochrome, MenuAndFormWorkWithAttributesForPairs) {
  Sandbox box;
  Options o;
  o.term = "vt100";
  Terminal t(box, o);
  // Entries 1 to 11 are on rows 5 to 15, 14 cells wide from column 5. All 11 are checked in one
  // poll, so a menu caught half redrawn, with two entries or none highlighted, is simply tried
  // again.
  auto highlight_on = [&](int entry) {
    return t.wait_until([&] {
      for (int j = 1; j <= 11; ++j) {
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
  // The project name is already in the first field; Down moves to each of the three others before
  // it is filled.
  for (const char* v : {"m.hex", "usb", "m8"}) {
    t.key("kcud1");
    t.type(v);
  }
  t.key("kf1");
  // Once saved, the form is wiped: 10 label cells and 14 value cells make the 24 blanks looked for
  // from column 40.
  ASSERT_TRUE(t.wait_until([&] { return t.row_text(4).substr(40, 24) == std::string(24, ' '); })) << t.dump();
  ASSERT_TRUE(highlight_on(1)) << t.dump();
  EXPECT_EQ(box.read(box.data() + "projet/mono"), record("m.hex", "usb", "m8"));
}

TEST(ToolRun, CtrlCStopsTheToolNotTheFrontEnd) {
  Sandbox box;
  settings(box);
  Options o;
  // Keeps the tool running, so that Ctrl-C arrives during the run and not at the key wait after
  // it.
  o.extra_env = {"FAKE_WAIT=1"};
  Terminal t(box, o);
  choose(t, 3);
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.type("x");
  ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
  t.type("\x03");  // Ctrl-C: SIGINT to the terminal's foreground processes
  // The front-end reaches its key wait only once the tool has ended, so this shows that Ctrl-C did
  // stop the tool.
  ASSERT_TRUE(t.wait_reading());
  EXPECT_FALSE(t.reap()) << "the front-end survived";
  t.type("x");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
}

TEST(ToolRun, AFatalSignalDuringARunEndsTheToolThenTheFrontEnd) {
  // A tool that ignores SIGINT (and the hang-up of its terminal) still ends
  // by the signal passed on; one that ignores that signal too is killed
  // once it has had its time.
  for (const char* ignored : {"1,2", "1,2,15"}) {
    SCOPED_TRACE(ignored);
    Sandbox box;
    settings(box);
    Options o;
    o.extra_env = {"FAKE_WAIT=1", std::string("FAKE_IGNORE=") + ignored};
    Terminal t(box, o);
    choose(t, 3);
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
    t.type("x");
    ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
    // Read before the signal, because once the front-end is gone the tool can no longer be found
    // as its child.
    const std::vector<pid_t> tool = children_of(t.pid);
    ASSERT_EQ(tool.size(), 1u);
    kill(t.pid, SIGTERM);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFSIGNALED(t.status) && WTERMSIG(t.status) == SIGTERM);
    // Checked once, without polling, since the tool has to be gone before the front-end ends.
    EXPECT_TRUE(has_ended(tool[0])) << "the tool outlived the front-end";
    EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
  }
}

TEST(ToolRun, KeysTypedDuringARunAreNotTheKeyThatEndsIt) {
  // Entry 3 makes one write and asks for a key before it; entry 10 starts its reads straight after
  // F1.
  for (int entry : {3, 10}) {
    SCOPED_TRACE(entry);
    Sandbox box;
    settings(box);
    Options o;
    o.extra_env = {"FAKE_WAIT=1"};
    Terminal t(box, o);
    choose(t, entry);
    t.key("kf1");
    if (entry == 3) t.type("x");
    const int row = entry == 3 ? 1 : 2;  // below the line that runs; the fuse read runs clear first
    ASSERT_TRUE(t.wait_text(row, 0, "FAKE avrdude RAN"));
    t.send("xx\n\n");  // read the output, twice, and Enter twice: nobody reads them yet
    // Ends the tool only after the four keys were typed, so they are already waiting when the key
    // wait begins.
    t.signal_children(SIGTERM);
    ASSERT_TRUE(t.wait_reading());
    EXPECT_TRUE(t.wait_text(row, 0, "FAKE avrdude RAN")) << "the output stays until a key comes after it";
    // An early key accepted as the answer would have sent entry 10 on to its next byte, and more
    // runs would be recorded.
    EXPECT_EQ(box.runs().size(), entry == 3 ? 1u : 2u);
    t.type("x");
    if (entry == 10) {  // the ATmega8's high byte after its low byte
      // The second tool must have started before it is signalled, or the signal would find no
      // child to end.
      ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 4u; }));
      t.signal_children(SIGTERM);
      ASSERT_TRUE(t.wait_reading());
      t.type("x");
    }
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    ASSERT_TRUE(t.wait_reading());
    // Looked at again once the menu is reading: a leftover Enter would have opened the first entry
    // by now.
    EXPECT_TRUE(t.screen_is(main_screen(1))) << "no Enter was left for the menu";
  }
}

TEST(ToolRun, CtrlCCtrlBackslashAndCtrlSAtTheWaitAreKeys) {
  // In ordinary terminal modes these bytes raise SIGINT, raise SIGQUIT and suspend output. At the
  // key wait each must simply end the wait like any other key.
  for (const char* key : {"\x03", "\x1c", "\x13"}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    Sandbox box;
    settings(box);
    Terminal t(box);
    through_a_run(t);
    t.type(key);
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_FALSE(t.reap()) << "the front-end goes on";
  }
}

// On a non-blocking terminal a read with nothing typed fails at once with EAGAIN. The flag belongs
// to the open terminal that processes share, so one set by the tool is still there after it ends.
TEST(ToolRun, ATerminalLeftNonBlockingStillWaitsForKeys) {
  for (const bool from_start : {false, true}) {
    SCOPED_TRACE(from_start ? "from the start" : "left so by the tool");
    Sandbox box;
    settings(box);
    Options o;
    o.nonblocking = from_start;
    if (!from_start) o.extra_env = {"FAKE_NONBLOCK=1"};
    Terminal t(box, o);
    through_a_run(t);
    EXPECT_FALSE(t.reap()) << "the wait did not take EAGAIN for the end of input";
    t.type("x");
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    ASSERT_TRUE(t.wait_reading());
    choose(t, 11);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0);
  }
}

TEST(Terminal, OneThatCannotPlaceTheCursorIsRefusedBeforeAnythingIsDrawn) {
  struct Case {
    const char* term;
    const char* locale;
    const char* message;
  };
  // The C locale gets plain quotes and no accents; UTF-8 gets guillemets with no-break spaces and
  // the accented word. In the last name Escape and BEL are control characters and come out as "?",
  // so the message cannot send the terminal a command.
  const Case cases[] = {
      {"dumb", "C",
       "quilbex : terminal \" dumb \" inutilisable : il faut un terminal plein ecran (variable TERM)\n"},
      {"no-such-terminal", "C.UTF-8",
       "quilbex : terminal \u00ab\u00a0no-such-terminal\u00a0\u00bb inutilisable : il faut un terminal plein "
       "\u00e9cran (variable TERM)\n"},
      {"x\x1b]0;t\a", "C",
       "quilbex : terminal \" x?]0;t? \" inutilisable : il faut un terminal plein ecran (variable TERM)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Sandbox box;
    Options o;
    o.term = c.term;
    o.extra_env = {std::string("LC_ALL=") + c.locale};
    // Keeps the message apart from the terminal's output, which can then be required to be empty.
    o.stderr_path = box.root + "/stderr";
    Terminal t(box, o);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 1) << t.status;
    EXPECT_EQ(box.read(o.stderr_path), c.message);
    EXPECT_EQ(t.output, "") << "nothing written to the terminal";
    EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
  }
}

TEST(Keys, F1AsPuttySendsItValidatesPromptsAndForms) {
  Sandbox box;
  settings(box);
  box.write(box.data() + "projet/p", record("p.hex", "usb", "m8"));
  Terminal t(box);  // TERM=xterm, whose own F1 is ESC O P
  // This form of F1 differs from the one in xterm's terminfo entry. Were it not recognised, the
  // prompt would take it as another key and abandon, and the form would not load the project.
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

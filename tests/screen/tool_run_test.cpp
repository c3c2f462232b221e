// The terminal handed to a tool and back: its signals, the keys typed
// while it runs and the key wait after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/quilbex.h"

using namespace harness;

TEST(ToolRun, CtrlCStopsTheToolNotTheFrontEnd) {
  Sandbox box;
  settings(box);
  Options o;
  o.extra_env = {"FAKE_WAIT=1"};
  Terminal t(box, o);
  into_a_run(t);
  t.type("\x03");  // Ctrl-C: SIGINT to the terminal's foreground processes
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
    into_a_run(t);
    const std::vector<pid_t> tool = children_of(t.pid);
    ASSERT_EQ(tool.size(), 1u);
    kill(t.pid, SIGTERM);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFSIGNALED(t.status) && WTERMSIG(t.status) == SIGTERM);
    EXPECT_TRUE(has_ended(tool[0])) << "the tool outlived the front-end";
    EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
  }
}

TEST(ToolRun, KeysTypedDuringARunAreNotTheKeyThatEndsIt) {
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
    t.signal_children(SIGTERM);
    ASSERT_TRUE(t.wait_reading());
    EXPECT_TRUE(t.wait_text(row, 0, "FAKE avrdude RAN")) << "the output stays until a key comes after it";
    EXPECT_EQ(box.runs().size(), entry == 3 ? 1u : 2u);
    t.type("x");
    if (entry == 10) {  // the ATmega8's high byte after its low byte
      ASSERT_TRUE(t.wait_until([&] { return box.runs().size() == 4u; }));
      t.signal_children(SIGTERM);
      ASSERT_TRUE(t.wait_reading());
      t.type("x");
    }
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    ASSERT_TRUE(t.wait_reading());
    EXPECT_TRUE(t.screen_is(main_screen(1))) << "no Enter was left for the menu";
  }
}

// The size changes while the tool runs and again at the key wait after
// it: neither is the key, and the next full-screen wait shows what the
// size it finds calls for.
TEST(ToolRun, AResizeIsNoKeyAndTheNextScreenIsForTheNewSize) {
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "too small at the end" : "larger");
    Sandbox box;
    settings(box);
    Options o;
    o.extra_env = {"FAKE_WAIT=1"};
    Terminal t(box, o);
    into_a_run(t);
    t.resize(30, 100);
    t.signal_children(SIGTERM);
    ASSERT_TRUE(t.wait_reading());
    if (small)
      t.resize(20, 60);
    else
      t.resize(28, 90);
    ASSERT_TRUE(t.wait_reading());
    EXPECT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN")) << "the output stays until a key comes after it";
    t.type("x");
    if (small) {
      ASSERT_TRUE(t.screen_is(Grid::literal({"TERMINAL TROP PETIT", "IL FAUT 24 LIGNES x 80 COLONNES",
                                             "TAILLE ACTUELLE : 20 x 60", "AGRANDIR OU <F8> POUR QUITTER"},
                                            {}, '2', 20, 60)));
      t.resize(28, 90);
    }
    EXPECT_TRUE(t.screen_is(main_screen(1, 28, 90)));
  }
}

TEST(ToolRun, CtrlCCtrlBackslashAndCtrlSAtTheWaitAreKeys) {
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

// Output stopped by a Ctrl-S during the run would hold the verdict, and the
// program with it.
TEST(ToolRun, CtrlSDuringARunHoldsNeitherTheVerdictNorTheNextKey) {
  Sandbox box;
  settings(box);
  const std::string fifo = box.root + "/block";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Options o;
  o.extra_env = {"FAKE_BLOCK=" + fifo};
  Terminal t(box, o);
  into_a_run(t);
  t.type("\x13");
  // The fake says it ran before it opens the FIFO: a blocking open waits
  // for it.
  const int fd = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(t.wait_text(3, 0, " REUSSI : UNE TOUCHE POUR CONTINUER "));
  ASSERT_TRUE(t.wait_reading());
  t.type("x");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
}

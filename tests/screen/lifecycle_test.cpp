// The end of the program, however it comes and wherever it waits: the
// terminal given back in the modes it had.
#include <gtest/gtest.h>
#include <signal.h>

#include "harness/quilbex.h"

using namespace harness;

namespace {

double cpu_seconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Brings a program to a state where it waits for a key: the main menu, a
// form, or a prompt.
using Reach = void (*)(Terminal&);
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
      EXPECT_LT(cpu_seconds(t.usage), 2.0) << "it spun";
    }
  }
}

// QUITTER is the menu's own test.
TEST(Modes, EveryWayOutGivesTheTerminalBackAsItWas) {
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
    o.rows = 20;
    Terminal t(box, o);
    ASSERT_TRUE(t.wait_text(0, 0, "TERMINAL TROP PETIT"));
    t.key("kf8");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0);
    EXPECT_TRUE(same_modes(t.modes(), t.initial_modes));
  }
}

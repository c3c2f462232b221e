// Job control while the terminal is handed to a tool, under an interactive
// shell as an operator runs the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <regex>

#include "harness/quilbex.h"

using namespace harness;

namespace {

// What only a full-screen redraw writes: the alternate screen, a clear, a
// cursor placed by row and column.
bool full_screen_written(const std::string& bytes) {
  // A cursor address counts only with both numbers: "\x1b[21;1H" matches, while a bare "\x1b[H"
  // does not. Plain text and newlines from the tool or the shell match none of the three tests.
  return bytes.find(key_bytes("xterm", "smcup")) != std::string::npos ||
         bytes.find(key_bytes("xterm", "clear")) != std::string::npos ||
         std::regex_search(bytes, std::regex("\x1b\\[[0-9]+;[0-9]+H"));
}

// An interactive bash on the terminal with the program as its job, so t.pid is the shell and
// quilbex the program. The member order matters: fifo is built from box, and t is started with
// both.
struct UnderAShell {
  Sandbox box;
  std::string fifo = box.root + "/release";
  Terminal t;
  pid_t quilbex = -1;

  // The settings are written before the program's path is typed, and nothing is typed before the
  // first prompt shows that the shell is reading.
  UnderAShell() : t(box, shell_options(box, fifo)) {
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    settings(box);
    EXPECT_TRUE(t.wait_until([&] { return t.output.find("PROMPT>") != std::string::npos; }));
    t.type("set -b\r");  // a job that stops in the background is reported at once
    t.type(std::string(QUILBEX_BIN) + "\r");
    // The shell runs no startup files, so its first child is the program. The pid is kept because
    // later signals and checks must reach the program and not the shell.
    EXPECT_TRUE(t.wait_until([&] {
      const auto children = children_of(t.pid);
      if (children.empty()) return false;
      quilbex = children[0];
      return true;
    }));
  }

  static Options shell_options(const Sandbox& box, const std::string& fifo) {
    Options o;
    o.program = "/bin/bash";
    o.args = {"--norc", "--noprofile", "-i"};
    // Both variables are set on the shell and reach the tool by inheritance, through the program.
    o.extra_env = {"PS1=PROMPT> ", "FAKE_BLOCK=" + fifo};
    (void)box;
    return o;
  }

  // Stopped by `stop`, then continued with fg: what was written meanwhile.
  std::string stop_and_fg(const std::function<void()>& stop) {
    // The search for "Stopped" starts at this mark, so a notice from an earlier stop cannot
    // satisfy the wait. Typing fg before the new notice would send it to the program instead of
    // the shell.
    const std::size_t before = t.output.size();
    stop();
    EXPECT_TRUE(t.wait_until([&] { return t.output.find("Stopped", before) != std::string::npos; }));
    t.type("fg\r");
    return t.output.substr(before);
  }

  // Opening a FIFO for writing blocks until a reader has it open, so this waits for the tool to
  // reach its read. Closing it with nothing written then gives that reader end of file.
  void release() const {
    const int w = open(fifo.c_str(), O_WRONLY);
    if (w >= 0) close(w);
  }

  // Looks on every row, since the shell's own lines can scroll the tool's output away from where
  // it was first written.
  bool on_view(const std::string& text) const {
    for (int r = 0; r < t.rows; ++r)
      if (t.row_text(r).find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

// Each of the four cases stops the job, brings it back with fg, then requires the same things: a
// wait for a key, the tool's output still visible, no full-screen drawing, and a program that
// lives on to show its menu.
TEST(JobControl, StoppedDuringTheRunOrAtTheWaitAndBroughtBack) {
  enum class Stop { ctrl_z_in_the_run, sigtstp_at_the_wait, ctrl_z_at_the_wait, then_bg_first };
  for (const Stop how :
       {Stop::ctrl_z_in_the_run, Stop::sigtstp_at_the_wait, Stop::ctrl_z_at_the_wait, Stop::then_bg_first}) {
    const bool at_the_wait = how != Stop::ctrl_z_in_the_run;
    SCOPED_TRACE(how == Stop::ctrl_z_in_the_run     ? "Ctrl-Z while the tool runs"
                 : how == Stop::sigtstp_at_the_wait ? "SIGTSTP at the key wait"
                 : how == Stop::ctrl_z_at_the_wait  ? "Ctrl-Z at the key wait"
                                                    : "SIGTSTP at the key wait, bg, then fg");
    UnderAShell s;
    Terminal& t = s.t;
    choose(t, 3);
    t.key("kf1");
    ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
    t.type("x");
    ASSERT_TRUE(t.wait_until([&] { return s.on_view("FAKE avrdude RAN"); }));
    // Taken once the tool's output is visible, so the drawing done before the run is not counted
    // in the later checks of what was written.
    const std::size_t from = t.output.size();
    if (at_the_wait) {
      s.release();
      ASSERT_TRUE(t.wait_until([&] { return s.on_view(" REUSSI : UNE TOUCHE POUR CONTINUER "); }));
      // The verdict on view does not prove the program is reading yet. Without this wait the stop
      // could land before the key wait has begun.
      ASSERT_TRUE(t.wait_until([&] { return t.reads_a_key(s.quilbex); }));
      s.stop_and_fg([&] {
        if (how == Stop::ctrl_z_at_the_wait) return t.send("\x1a");  // the key itself, not a signal sent
        kill(s.quilbex, SIGTSTP);
        if (how != Stop::then_bg_first) return;
        // In the background its modes cannot be set: it stops again.
        const std::size_t stopped = t.output.size();
        EXPECT_TRUE(t.wait_until([&] { return t.output.find("Stopped", stopped) != std::string::npos; }));
        // A second mark, so that the notice caused by bg is not confused with the one before it.
        // The job must be stopped again when stop_and_fg types fg.
        const std::size_t again = t.output.size();
        t.type("bg\r");
        EXPECT_TRUE(t.wait_until([&] { return t.output.find("Stopped", again) != std::string::npos; }));
      });
      // The verdict must follow the echoed "fg". Until that echo arrives the inner find gives
      // npos, the outer search then finds nothing, and the polling goes on.
      ASSERT_TRUE(t.wait_until([&] {
        return t.output.find(" REUSSI : UNE TOUCHE POUR CONTINUER ", t.output.find("fg", from)) != std::string::npos;
      })) << "the verdict again, below the shell's lines";
      const tcflag_t l = t.modes().c_lflag;
      EXPECT_EQ(l & (ECHO | ICANON | ISIG), 0u) << "the key wait's modes put back";
    } else {
      s.stop_and_fg([&] { t.send("\x1a"); });
      ASSERT_TRUE(t.wait_until([&] { return t.output.find("Stopped", from) != std::string::npos; }));
      ASSERT_TRUE(t.wait_until([&] {
        // While the tool runs, input stays line by line and Ctrl-Z still raises a signal, but
        // nothing typed is echoed. The shell changes the modes while it has the terminal, so fg
        // alone does not prove them.
        const tcflag_t l = t.modes().c_lflag;
        return (l & ECHO) == 0 && (l & ICANON) != 0 && (l & ISIG) != 0;
      })) << "the tool's modes put back after fg";
      t.send("zz");  // typed while the tool runs again: not echoed
      s.release();
      ASSERT_TRUE(t.wait_until(
          [&] { return t.output.find(" REUSSI : UNE TOUCHE POUR CONTINUER ", from) != std::string::npos; }));
    }
    // In the case stopped during the run, this also shows that the "zz" typed earlier was not
    // taken as the key that ends the wait.
    ASSERT_TRUE(t.wait_until([&] { return t.reads_a_key(s.quilbex); }));
    EXPECT_TRUE(s.on_view("FAKE avrdude RAN")) << "the tool's output stays on view\n" << t.dump();
    EXPECT_FALSE(full_screen_written(t.output.substr(from))) << "nothing of the full screen before the key";
    EXPECT_EQ(t.output.find("zz", from), std::string::npos);
    t.send("\x03");  // Ctrl-C: the key, not the end of the program
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    // Signal 0 delivers nothing; it only asks whether the process exists.
    EXPECT_EQ(kill(s.quilbex, 0), 0) << "still running";
  }
}

// A stopped process acts on SIGTERM only once continued, and bash's kill continues a stopped job
// after signalling it. The program then wakes in the background, where setting the terminal modes
// would stop it again instead of letting it end.
TEST(JobControl, KillOnAStoppedJobEndsItAtOnceWhereverItWaited) {
  enum class Where { menu, run, after_the_run };
  for (const Where where : {Where::menu, Where::run, Where::after_the_run}) {
    SCOPED_TRACE(where == Where::menu ? "at the menu" : where == Where::run ? "during the run" : "after the run");
    UnderAShell s;
    Terminal& t = s.t;
    if (where == Where::menu) {
      ASSERT_TRUE(t.screen_is(main_screen(1)));
    } else {
      choose(t, 3);
      t.key("kf1");
      ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
      t.type("x");
      ASSERT_TRUE(t.wait_until([&] { return s.on_view("FAKE avrdude RAN"); }));
    }
    if (where == Where::after_the_run) {
      s.release();
      ASSERT_TRUE(t.wait_until([&] { return t.reads_a_key(s.quilbex); }));
    }
    const std::size_t from = t.output.size();
    // After the run Ctrl-Z is an ordinary key, so that case needs a real SIGTSTP; in the other two
    // the typed key stops the job.
    if (where == Where::after_the_run)
      kill(s.quilbex, SIGTSTP);
    else
      t.send("\x1a");
    ASSERT_TRUE(t.wait_until([&] { return t.output.find("Stopped", from) != std::string::npos; }));
    t.type("kill %1\r");
    EXPECT_TRUE(t.wait_until([&] { return has_ended(s.quilbex); })) << "still there, stopped again\n" << t.dump();
    // The shell prints this for a job killed by SIGTERM, so the program must die of the signal and
    // not turn it into an ordinary exit.
    EXPECT_TRUE(t.wait_until([&] { return t.output.find("Terminated", from) != std::string::npos; }));
  }
}

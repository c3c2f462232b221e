// The idle program sleeps until something happens: no timeout, no wake-up.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <fstream>

#include "harness/quilbex.h"

using namespace harness;

namespace {

// The system call the program sleeps in, and whether it has a timeout.
struct Sommeil {
  long number = -1;
  // Starts as true, so a process that is not found asleep in poll or ppoll fails the test.
  bool timeout = true;
};

Sommeil sleeping(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  Sommeil s;
  // The call number is followed by its six arguments and the stack pointer; fields[2] is the third
  // argument.
  std::string fields[7];
  if (!(in >> s.number)) return s;
  for (auto& f : fields) in >> f;
  // The third argument of ppoll points to the time limit, and null means none.
  if (s.number == SYS_ppoll) s.timeout = fields[2] != "0x0";
#ifdef SYS_poll
  // Here the third argument is an int in milliseconds. The limitless -1 may appear widened to 64
  // bits or as 32 bits, so both forms count.
  if (s.number == SYS_poll)
    s.timeout = std::stoull(fields[2], nullptr, 16) != 0xffffffffffffffffULL &&
                std::stoull(fields[2], nullptr, 16) != 0xffffffffULL;
#endif
  return s;
}

}  // namespace

TEST(IdleWait, BlocksWithNoTimeoutAndNeverWakesByItself) {
  struct Case {
    const char* where;
    // At 20 rows the program shows its size notice instead of the menu.
    int rows;
    std::function<void(Terminal&)> reach;
  };
  const Case cases[] = {
      {"main menu", 25, [](Terminal& t) { ASSERT_TRUE(t.screen_is(main_screen(1))); }},
      {"a form", 25,
       [](Terminal& t) {
         choose(t, 1);
         ASSERT_TRUE(t.wait_text(4, 40, " PROJET : "));
       }},
      {"the notice", 20, [](Terminal& t) { ASSERT_TRUE(t.wait_text(0, 0, "TERMINAL TROP PETIT")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Sandbox box;
    Options o;
    o.rows = c.rows;
    Terminal t(box, o);
    c.reach(t);
    ASSERT_TRUE(t.wait_reading());
    const Sommeil s = sleeping(t.pid);
    EXPECT_NE(s.number, -1);
    EXPECT_FALSE(s.timeout) << "syscall " << s.number;
    const long before = voluntary_switches(t.pid);
    // The wait is meant to run out: a single voluntary switch within the second would mean a
    // wake-up without input.
    EXPECT_FALSE(t.wait_until([&] { return voluntary_switches(t.pid) != before; }, 1000)) << "woke up by itself";
  }
}

// What the screen tests share about quilbex itself: its main screen, its
// records, and the way to reach a menu entry.
#pragma once

#include <string>

#include "harness/terminal.h"

namespace harness {

inline const char* const kMainItems[] = {"NOUV PROJET   ", "CHARGE  PRJ   ", "ECRIRE .HEX   ", "LIRE   .HEX   ",
                                         "VERIF  .HEX   ", "LOW BYTE      ", "HIGHT BYTE    ", "EXT. BYTE     ",
                                         "PROGRAMMATEUR ", "LIRE FUSIBLES ", "QUITTER       "};

// The main menu as drawn, entry `selected` highlighted: the frame in pair 4
// on rows 4 to 16 and columns 4 to 19, the items inside it, the rest of a
// terminal of any size blank.
inline Grid main_screen(int selected = 1, int rows = 25, int cols = 80) {
  // clang-format off
  Grid g = Grid::literal(
      {"", "", "", "", "",
       "     NOUV PROJET",
       "     CHARGE  PRJ",
       "     ECRIRE .HEX",
       "     LIRE   .HEX",
       "     VERIF  .HEX",
       "     LOW BYTE",
       "     HIGHT BYTE",
       "     EXT. BYTE",
       "     PROGRAMMATEUR",
       "     LIRE FUSIBLES",
       "     QUITTER"},
      {"", "", "", "",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444",
       "22224444444444444444"},
      '2', rows, cols);
  // clang-format on
  g.put(4 + selected, 5, kMainItems[selected - 1], '3');
  return g;
}

// A 45-byte project record with the three slot texts.
inline std::string record(const std::string& hex, const std::string& port, const std::string& uc) {
  std::string r(45, '\0');
  r.replace(0, hex.size(), hex);
  r.replace(15, port.size(), port);
  r.replace(30, uc.size(), uc);
  return r;
}

// A programmer file and a current project, as the device commands need.
inline void settings(const Sandbox& box, const std::string& programmer = "dapa",
                     const std::string& project = record("prog.hex", "/dev/ttyS0", "m8")) {
  box.write(box.data() + "programmateur.txt", programmer);
  box.write(box.data() + "projet/proj.prj", project);
}

// quilbex started with descriptor 7 open, as a caller may leave one, and
// every fake run logging how many it was left beyond 0, 1 and 2.
inline void leave_a_descriptor_open(const Sandbox& box, Options& o) {
  o.inherited_fd = 7;
  o.extra_env.push_back("FAKE_FDS=" + box.root + "/fds");
}
// That log as it reads when no run got one: a line per run, in order.
inline std::string only_0_to_2_in_each_run(const Sandbox& box) {
  std::string log;
  for (const auto& run : box.runs()) log += run[0] + " fds=0\n";
  return log;
}

// From the start screen, highlight entry n and choose it.
inline void choose(Terminal& t, int n) {
  EXPECT_TRUE(t.screen_is(main_screen(1)));
  t.key("kcud1", n - 1);
  EXPECT_TRUE(t.screen_is(main_screen(n)));
  t.key("enter");
}

// From the main menu through the flash write's prompt and HIT A KEY to the
// tool's run, its output on the plain terminal.
inline void into_a_run(Terminal& t) {
  choose(t, 3);
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.type("x");
  ASSERT_TRUE(t.wait_text(1, 0, "FAKE avrdude RAN"));
}

// Then to the key wait after the run.
inline void through_a_run(Terminal& t) {
  into_a_run(t);
  ASSERT_TRUE(t.wait_reading());
}

// From the start screen through a fuse entry's prompt and form, with the
// eight bits typed top to bottom, to the line of the write, shown and
// waiting for its key.
inline void to_fuse_write(Terminal& t, int entry, const std::string& bits) {
  choose(t, entry);
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(14, 24, "      F1=VALIDATION"));
  t.type(bits);
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(14, 24, " <F1> ECRIRE LE BIT FUSIBLE :"));
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(23, 1, "avrdude"));
}

// From the start screen into the new-project form, each value typed into
// its field from the first, Down between them; no key after the last.
inline void fill_new_project(Terminal& t, const std::vector<std::string>& values) {
  choose(t, 1);
  ASSERT_TRUE(t.wait_text(18, 40, " 1200 BD: "));
  for (std::size_t k = 0; k < values.size(); ++k) {
    t.type(values[k]);
    if (k + 1 < values.size()) t.key("kcud1");
  }
}

inline bool cursor_at(Terminal& t, int row, int col) {
  return t.wait_until([&] { return t.cursor_row() == row && t.cursor_col() == col; });
}

}  // namespace harness

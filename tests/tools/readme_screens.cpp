// Text captures of five screens of the real binary, for the README: the
// main menu, the new-project form, the low-fuse form, the load form with
// the saved projects, and the programmer menu after an id typed with F2.
// Usage: readme_screens            prints the block
//        readme_screens README.md  exits 1 when the README holds another one
#include <fstream>
#include <iostream>
#include <sstream>

#include "harness/quilbex.h"

using namespace harness;

namespace {

// Trailing blanks are cut from each row. On a blank row the search returns npos, and adding 1
// wraps it to 0, so the whole row is erased and an empty line remains.
std::string capture(Terminal& t, const char* title) {
  std::string s = std::string("**") + title + "**\n\n```\n";
  for (int r = 0; r < t.rows; ++r) {
    std::string row = t.row_text(r);
    row.erase(row.find_last_not_of(' ') + 1);
    s += row + "\n";
  }
  return s + "```\n\n";
}

// Walks one program through the five screens, going back to the main menu with F8 between them.
// Each capture comes after a wait for the last text expected, so no half-drawn screen is taken. An
// empty string means that a wait failed.
std::string screens() {
  Sandbox box;
  box.write(box.data() + "programmateur.txt", "usbasp");
  box.write(box.data() + "projet/proj.prj", record("blink.hex", "/dev/ttyUSB0", "m168"));
  // The saved projects must exist before the program starts, as the load form lists them.
  for (const char* name : {"blink", "horloge", "uno-test"})
    box.write(box.data() + "projet/" + name, record("blink.hex", "/dev/ttyUSB0", "m168"));
  Terminal t(box);
  std::string out = "<!-- screens: made by scripts/readme-screens -->\n";
  if (!t.screen_is(main_screen(1))) return "";
  out += capture(t, "Main menu");
  t.key("enter");
  if (!t.wait_text(10, 40, " UC     : ")) return "";
  t.type("blink");
  if (!t.wait_text(4, 50, "blink")) return "";
  out += capture(t, "NOUV PROJET");
  t.key("kf8");
  if (!t.screen_is(main_screen(1))) return "";
  // The highlight is back on entry 1 after F8, so five Downs reach entry 6; later, one reaches
  // entry 2 and eight reach entry 9.
  t.key("kcud1", 5);
  t.key("enter");
  if (!t.wait_text(20, 25, "  <F1> PROJ OK  <AUTRE>REJET  ")) return "";
  t.key("kf1");
  if (!t.wait_text(11, 24, " CKSEL0 ")) return "";
  t.type("1");
  if (!t.wait_text(4, 33, "1")) return "";
  out += capture(t, "LOW BYTE");
  t.key("kf8");
  if (!t.screen_is(main_screen(1))) return "";
  t.key("kcud1");
  t.key("enter");
  if (!t.wait_text(10, 50, "uno-test")) return "";
  t.type("horloge");
  if (!t.wait_text(6, 30, "horloge")) return "";
  out += capture(t, "CHARGE  PRJ");
  t.key("kf8");
  if (!t.screen_is(main_screen(1))) return "";
  t.key("kcud1", 8);
  t.key("enter");
  if (!t.wait_text(21, 20, " <F2> AUTRE PROGRAMMATEUR ")) return "";
  t.key("kf2");
  if (!t.wait_text(21, 20, " ID AVRDUDE : ")) return "";
  t.type("arduino");
  t.key("kf1");
  if (!t.wait_text(15, 34, " VALEUR ENREGISTRE ARDUINO ") || !t.wait_reading()) return "";
  out += capture(t, "PROGRAMMATEUR, F2");
  return out + "<!-- end of screens -->\n";
}

}  // namespace

// Returns 0 when the block was printed or found, 1 when the README lacks it, and 2 when a screen
// was not reached.
int main(int argc, char** argv) {
  const std::string block = screens();
  if (block.empty()) {
    std::cerr << "readme_screens: the program did not reach a screen\n";
    return 2;
  }
  if (argc < 2) {
    std::cout << block;
    return 0;
  }
  std::ifstream in(argv[1]);
  std::stringstream readme;
  readme << in.rdbuf();
  // The block must appear exactly, markers included. A file that can't be opened leaves the text
  // empty and so ends in 1.
  if (readme.str().find(block) != std::string::npos) return 0;
  std::cerr << argv[1] << " does not show the screens the program draws; run scripts/readme-screens\n" << block;
  return 1;
}

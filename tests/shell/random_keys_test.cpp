#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "harness/quilbex.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// Every file below a directory, by path relative to it.
std::set<std::string> files_below(const std::string& dir, const std::string& skip = "") {
  std::set<std::string> found;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), dir);
    if (!skip.empty() && rel == skip) {
      it.disable_recursion_pending();
      continue;
    }
    found.insert(rel);
  }
  return found;
}

std::string random_key(std::mt19937& rng, const std::string& term) {
  static const char* const named[] = {"kcuu1", "kcud1", "kcub1", "kcuf1", "kf1",  "kf8",   "enter",
                                      "kich1", "kdch1", "kf2",   "kf5",   "kf12", "khome", "knp"};
  std::uniform_int_distribution<int> kind(0, 9);
  const int k = kind(rng);
  if (k == 9) return key_bytes(term, "kf1");  // often enough to get past prompts
  if (k <= 3) return std::string(1, static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng)));
  if (k <= 7) return key_bytes(term, named[std::uniform_int_distribution<std::size_t>(0, std::size(named) - 1)(rng)]);
  if (k == 8 && rng() % 2) return std::string(1, static_cast<char>(std::uniform_int_distribution<int>(127, 255)(rng)));
  // Control characters, without those the terminal driver itself turns into
  // signals (^C ^\ ^Z) or flow control (^Q ^S): they never reach a program
  // as keys.
  static const std::string controls = std::string("\x01\x02\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f") +
                                      "\x10\x12\x14\x15\x16\x17\x18\x19\x1b\x1d\x1e\x1f" + std::string(1, '\0');
  return std::string(1, controls[std::uniform_int_distribution<std::size_t>(0, controls.size() - 1)(rng)]);
}

// Brings the program back to the main menu from wherever the keys left it.
bool back_to_menu(Terminal& t) {
  const char* const ways[][6] = {{"kf8"}, {"kf8"}, {"enter"}, {"kcud1", "kcud1", "kcud1", "kcud1", "enter"}};
  for (int attempt = 0; attempt < 40; ++attempt) {
    // At the menu with no key of the burst left, even in curses' own
    // buffer: the highlight answers one move down and back.
    if (!t.wait_input_read(10000)) return false;
    if (t.screen_is(main_screen(1), 300)) {
      t.key("kcud1");
      if (t.screen_is(main_screen(2), 300)) {
        t.key("kcuu1");
        if (t.screen_is(main_screen(1), 300) && t.input_pending() == 0) return true;
      }
    }
    if (attempt % 5 == 4) {
      t.type("x");  // a key for a wait off full-screen mode
      continue;
    }
    for (const char* k : ways[attempt % 4])
      if (k) t.key(k);
  }
  return false;
}

}  // namespace

TEST(RandomKeys, ThousandsOfKeysOnEveryEntryLeaveTheProgramAnswering) {
  Sandbox box;
  box.write(box.data() + "programmateur.txt", "dapa");
  box.write(box.data() + "projet/proj.prj", record("p.hex", "usb", "m8"));
  const std::set<std::string> outside_before = files_below(box.root, "work/data");
  Terminal t(box);
  std::mt19937 rng(424242);
  for (int round = 0; round < 2; ++round) {
    for (int entry = 1; entry <= 10; ++entry) {
      SCOPED_TRACE("entry " + std::to_string(entry));
      ASSERT_TRUE(back_to_menu(t)) << t.dump();
      t.key("kcud1", entry - 1);
      t.key("enter");
      for (int i = 0; i < 200; ++i) {
        t.send(random_key(rng, t.term));
        if (i % 20 == 0) t.pump(0);
      }
      ASSERT_FALSE(t.reap()) << "the program ended:\n" << t.dump();
    }
  }
  ASSERT_TRUE(back_to_menu(t)) << t.dump();
  choose(t, 11);
  ASSERT_TRUE(t.wait_exit(10000)) << t.dump();
  EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0) << t.status;
  EXPECT_EQ(t.output.find("Sanitizer"), std::string::npos);
  EXPECT_EQ(t.output.find("runtime error"), std::string::npos);

  // What the keys could have made: a programmer id that the menu or avrdude
  // knows, 45-byte records under names the forms take, and the journal of
  // the runs, whole lines after its header; no file half saved, nothing
  // else.
  const std::set<std::string> ids = {"pony-stk200", "dapa",     "stk200", "dt006",
                                     "arduino",     "stk500v1", "usbasp", "avrispmkII"};
  EXPECT_EQ(ids.count(box.read(box.data() + "programmateur.txt")), 1u);
  for (const auto& e : fs::directory_iterator(box.data()))
    EXPECT_TRUE(e.path().filename() == "programmateur.txt" || e.path().filename() == "projet" ||
                e.path().filename() == "journal.csv")
        << e.path();
  if (const std::string journal = box.read(box.data() + "journal.csv"); !journal.empty()) {
    EXPECT_EQ(journal.rfind("date,utilisateur,", 0), 0u);
    EXPECT_EQ(journal.substr(journal.size() - 2), "\r\n");
  }
  for (const auto& e : fs::directory_iterator(box.data() + "projet")) {
    const std::string name = e.path().filename();
    EXPECT_TRUE(e.is_regular_file() && !e.is_symlink()) << name;
    EXPECT_LE(name.size(), 14u) << name << ": a temporary file is longer";
    EXPECT_EQ(box.read(e.path()).size(), 45u) << name;
  }

  std::set<std::string> outside_after = files_below(box.root, "work/data");
  outside_after.erase("tool.log");
  EXPECT_EQ(outside_after, outside_before) << "a file was written outside the data directory";
}

// The rest of a key that began with Escape: every form a terminal sends,
// read whole, and not one byte of the key that follows.
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/interne.h"

using quilbex::Echappement;

namespace {

// Bytes that follow one another in time, then none.
struct Octets {
  std::vector<int> octets;
  std::size_t lus = 0;
  int fins_lues = 0;  // times it answered that none follows

  int operator()() {
    if (lus < octets.size()) return octets[lus++];
    ++fins_lues;
    return -1;
  }
};

std::vector<int> octets_de(const std::string& s) {
  std::vector<int> v;
  for (const char c : s) v.push_back(static_cast<unsigned char>(c));
  return v;
}

}  // namespace

TEST(Sequence, ReadsTheWholeKeyAndNothingAfterIt) {
  const std::string longue = "[" + std::string(quilbex::SEQUENCE_MAX, '1');
  struct Case {
    const char* what;
    std::vector<int> key;   // what follows the Escape that was read
    std::vector<int> next;  // the key typed after it
    Echappement expected;
  };
  const Case cases[] = {
      {"a lone Escape", {}, {}, Echappement::seule},
      {"CSI with a number, F5", octets_de("[15~"), octets_de("x"), Echappement::sequence},
      {"CSI, Up", octets_de("[A"), octets_de("\x1b[A"), Echappement::sequence},
      {"CSI with parameters, Ctrl-Right", octets_de("[1;5C"), octets_de("5"), Echappement::sequence},
      {"SS3, F1", octets_de("OP"), octets_de("P"), Echappement::sequence},
      {"the Linux console's F1", octets_de("[[A"), octets_de("A"), Echappement::sequence},
      {"Alt-Up, an Escape prefix", octets_de("\x1b[A"), octets_de("A"), Echappement::sequence},
      {"Alt-Escape", octets_de("\x1b"), {}, Echappement::sequence},
      {"Alt-x", octets_de("x"), octets_de("x"), Echappement::sequence},
      {"cut short in time", octets_de("[1;"), {}, Echappement::sequence},
      {"cut at its length limit", octets_de(longue), octets_de("1~"), Echappement::sequence},
      {"Alt and a key curses has read whole", {KEY_DOWN}, {KEY_DOWN}, Echappement::sequence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Octets source;
    source.octets = c.key;
    source.octets.insert(source.octets.end(), c.next.begin(), c.next.end());
    EXPECT_EQ(quilbex::reste_de_sequence(std::ref(source)), c.expected);
    EXPECT_EQ(source.lus, c.key.size()) << "bytes taken";
    EXPECT_LE(source.fins_lues, 1) << "asked again once none followed";
  }
}

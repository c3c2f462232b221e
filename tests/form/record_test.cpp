#include <gtest/gtest.h>

#include <cstring>

#include "form/form.h"

using namespace quilbex;

TEST(Init, FillsCountTerminatesAndLeavesTheRest) {
  struct Case {
    int before_fill;  // values already written by an earlier form
    int count;
  };
  for (Case c : {Case{0, 20}, Case{56, 60}, Case{0, 249}}) {
    std::memset(p.values, 'x', sizeof p.values);
    std::memset(p.values, 'v', static_cast<std::size_t>(c.before_fill));
    init(c.count, ' ');
    for (int i = 0; i < c.count; ++i) ASSERT_EQ(p.values[i], ' ') << "count " << c.count << " at " << i;
    EXPECT_EQ(p.values[c.count], '\0');
    for (int i = c.count + 1; i < TAILLE_TAMPON; ++i) ASSERT_EQ(p.values[i], 'x') << i;
  }
}

// Blanks inside and at the end of an item are kept; the terminator ends the
// table even over a longer one loaded before.
TEST(MenuTable, ItemsBackToBackThenOneTerminator) {
  std::memset(p.mask, 'x', sizeof p.mask);
  charge_menu<4>(std::array<const char*, 3>{"ab  ", "cd e", "fghi"});
  EXPECT_STREQ(p.mask, "ab  cd efghi");
  charge_menu<3>(std::array<const char*, 2>{"jkl", "mno"});
  EXPECT_STREQ(p.mask, "jklmno");
}

/*
 * Checks that bintoint() reads eight characters, even past a NUL, counting just '1' as set:
 * "2x-9", NUL, "111" gives 4 + 2 + 1 = 7.
 */
#include <gtest/gtest.h>

#include "form/form.h"

using namespace quilbex;

TEST(Bintoint, FirstCharacterIsTheMostSignificantBit) {
  struct Case {
    const char* bits;
    int value;
  };
  for (Case c : {Case{"11111111", 255}, Case{"00000000", 0}, Case{"10000000", 128}, Case{"00000001", 1},
                 Case{"11001000", 200}, Case{"1 1 1 1 ", 170},
                 Case{"2x-9\0"
                      "111",
                      7}})
    EXPECT_EQ(bintoint(c.bits), c.value) << c.bits;
}

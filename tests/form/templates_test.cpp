#include <gtest/gtest.h>

#include <cstring>

#include "form/form.h"

using namespace quilbex;

TEST(Templates, ProjectFormsPlaceTheirFields) {
  m1();
  calculmq();
  EXPECT_STREQ(p.mask, " PROJET : 3 .HEX   : 3 PORT   : 3 UC     : 3");
  ASSERT_EQ(p.field_count, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(p.row[k], 4 + 2 * k);
    EXPECT_EQ(p.label_col[k], 40);
    EXPECT_EQ(p.value_col[k], 50);
    EXPECT_EQ(p.value_start[k], 14 * k);
    EXPECT_EQ(p.field_type[k], 3);
  }
  EXPECT_EQ(p.value_pair, 4);
  EXPECT_EQ(p.label_pair, 1);

  m2();
  calculmq();
  ASSERT_EQ(p.field_count, 1);
  EXPECT_EQ(p.row[0], 6);
  EXPECT_EQ(p.label_col[0], 20);
  EXPECT_EQ(p.value_col[0], 30);
  EXPECT_EQ(p.value_end[0], 14);
}

TEST(Templates, TheThreeFuseFormsAreEightOneBitFields) {
  for (void (*form)() : {m3, m4, m5}) {
    form();
    calculmq();
    EXPECT_STREQ(p.mask, " 1 1 1 1 1 1 1 1");
    ASSERT_EQ(p.field_count, 8);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(p.row[k], 4 + k);
      EXPECT_EQ(p.value_col[k], 33);
      EXPECT_EQ(p.value_start[k], k);
      EXPECT_EQ(p.field_type[k], 1);
    }
    EXPECT_EQ(p.value_pair, 3);
    EXPECT_EQ(p.label_pair, 4);
  }
}

TEST(Bintoint, FirstCharacterIsTheMostSignificantBit) {
  struct Case {
    const char* bits;
    int value;
  };
  for (Case c : {Case{"11111111", 255}, Case{"00000000", 0}, Case{"10000000", 128}, Case{"00000001", 1},
                 Case{"11001000", 200}, Case{"1 1 1 1 ", 170}, Case{"2x-9\0" "111", 7}})
    EXPECT_EQ(bintoint(c.bits), c.value) << c.bits;
}

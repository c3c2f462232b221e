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

TEST(MenuTable, ItemsBackToBackThenOneTerminator) {
  const std::array<const char*, 11> main_items = {"NOUV PROJET   ", "CHARGE  PRJ   ", "ECRIRE .HEX   ", "LIRE   .HEX   ",
                              "VERIF  .HEX   ", "LOW BYTE      ", "HIGHT BYTE    ", "EXT. BYTE     ",
                              "PROGRAMMATEUR ", "LIRE FUSIBLES ", "QUITTER       "};
  charge_menu<14>(main_items);
  EXPECT_EQ(std::strlen(p.mask), 154u);
  EXPECT_EQ(std::string(p.mask + 14 * 10, 14), "QUITTER       ");

  const std::array<const char*, 5> prog_items = {"PONY-STK200", "DAPA       ", "STK200     ", "DT006      ", "QUITTER    "};
  charge_menu<11>(prog_items);
  EXPECT_EQ(std::strlen(p.mask), 55u);
  EXPECT_EQ(std::string(p.mask, 22), "PONY-STK200DAPA       ");
}

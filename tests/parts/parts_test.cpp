#include <gtest/gtest.h>

#include <set>
#include <string>

#include "parts/parts.h"

using namespace quilbex;

TEST(Parts, AProjectsUcNamesItsPartByIdOrNameInAnyCase) {
  for (const char* uc : {"m328p", "M328P", "ATmega328P", "atmega328p", "ATMEGA328P"}) {
    const Partie* p = partie(uc);
    ASSERT_NE(p, nullptr) << uc;
    EXPECT_EQ(p->id, "m328p") << uc;
  }
  EXPECT_EQ(partie("m328")->nom, "ATmega328") << "a prefix of another part's id is its own part";
  for (const char* uc : {"", "x99", "m328pb", "m328p ", "atmega", "ATmega328PX"}) EXPECT_EQ(partie(uc), nullptr) << uc;
}

TEST(Parts, WhichBytesAPartHas) {
  EXPECT_TRUE(a_l_octet(partie("m328p"), OCTET_ETENDU));
  EXPECT_FALSE(a_l_octet(partie("m8"), OCTET_ETENDU));
  EXPECT_TRUE(a_l_octet(partie("m8"), OCTET_HAUT));
  EXPECT_TRUE(a_l_octet(nullptr, OCTET_ETENDU)) << "an unknown part keeps three bytes";
}

TEST(Parts, BitsByName) {
  const Partie& m328p = *partie("m328p");
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_HAUT], "RSTDISBL"), 7);
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_HAUT], "BOOTRST"), 0);
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_BAS], "RSTDISBL"), -1);
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_ETENDU], ""), -1) << "an unnamed bit is found by no name";
}

// What the program relies on in the generated table.
TEST(Parts, TheTableHoldsOnePartPerIdAndNoByteBeyondItsCount) {
  std::set<std::string> ids;
  for (const Partie& p : parties()) {
    EXPECT_TRUE(ids.insert(std::string(p.id)).second) << p.id;
    EXPECT_TRUE(p.octets == 2 || p.octets == 3) << p.id;
    for (int b = p.octets; b < 3; ++b) {
      EXPECT_EQ(p.fusibles[b].usine, -1) << p.id;
      for (std::string_view nom : p.fusibles[b].noms) EXPECT_TRUE(nom.empty()) << p.id;
    }
  }
  EXPECT_GT(ids.size(), 130u);
}

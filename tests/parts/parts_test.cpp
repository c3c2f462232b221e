/*
 * Checks the table of AVR parts and the functions that read it: lookup by name or signature, fuse
 * bytes and bit names, warnings for dangerous values, and the boot section. Most tests compare a
 * few known parts with fixed values. One test walks the whole table and derives what it expects
 * from the bit names, so a new entry is covered without a new case. The lookups give a null
 * pointer for a name they do not know, and a fuse byte is chosen by the same index throughout.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "parts/parts.h"

using namespace quilbex;

namespace {

// Turns a null result into text, so the tables can hold "(none)" and the comparison is by content,
// not by pointer.
std::string_view id(const Partie* p) { return p != nullptr ? std::string_view(p->id) : "(none)"; }

}  // namespace

TEST(Parts, AUcNamesItsPartByIdOrNameInAnyCase) {
  struct Case {
    const char* uc;
    const char* avrdude;  // the part of avrdude's configuration, "(none)" for none
    const char* fuses;    // the part whose fuses the screens know
  };
  const Case cases[] = {
      {"m328p", "m328p", "m328p"},
      {"M328P", "m328p", "m328p"},
      {"ATmega328P", "m328p", "m328p"},
      {"atmega328p", "m328p", "m328p"},
      {"m328", "m328", "m328"},  // a prefix of another id is its own part
      {"m328pb", "m328pb", "m328pb"},
      {"ATtiny10", "t10", "t10"},
      {"m4809", "m4809", "m4809"},
      {"AT32UC3A0512", "uc3a0512", "uc3a0512"},  // named by avrdude's desc
      {"lgt8f328p", "lgt8f328p", "(none)"},      // a clone the screens treat as unknown
      {"LGT8F328P", "lgt8f328p", "(none)"},
      {"", "(none)", "(none)"},
      {"x99", "(none)", "(none)"},
      {"m328p ", "(none)", "(none)"},
      {"ATmega328PX", "(none)", "(none)"},
  };
  for (const Case& c : cases) {
    // The two lookups differ on a part such as lgt8f328p: avrdude's finds it, while the one for
    // the fuse screens gives null.
    EXPECT_EQ(id(partie_avrdude(c.uc)), c.avrdude) << c.uc;
    EXPECT_EQ(id(partie(c.uc)), c.fuses) << c.uc;
  }
  EXPECT_EQ(std::string_view(partie_avrdude("m328")->nom), "ATmega328");
}

TEST(Parts, PartsBySignatureInTheConfigurationsOrder) {
  std::vector<std::string_view> ids;
  for (const Partie* p : parties_de_signature({0x1e, 0x95, 0x0f})) ids.push_back(p->id);
  // Two parts share this signature, so the result is a list, and its order is part of what is
  // checked.
  EXPECT_EQ(ids, (std::vector<std::string_view>{"m328p", "lgt8f328p"}));
  EXPECT_TRUE(parties_de_signature({0x00, 0x01, 0x02}).empty());
}

TEST(Parts, FuseMemoriesAndTheirWords) {
  struct Case {
    const char* uc;
    Memoires memoires;
    // Whether the part has each fuse byte, by byte index: the m8 has the low and high bytes but no
    // extended one.
    std::array<bool, 3> a;
    bool eeprom;
    // Stays "lfuse" even for a part without fuse memories of this kind, such as the m4809; only
    // the single-fuse t10 gives "fuse".
    const char* bas;  // avrdude's memory for the low byte
  };
  const Case cases[] = {
      {"m328p", Memoires::octets, {true, true, true}, true, "lfuse"},
      {"m8", Memoires::octets, {true, true, false}, true, "lfuse"},
      {"t10", Memoires::fuse, {true, false, false}, false, "fuse"},
      {"m4809", Memoires::aucune, {false, false, false}, true, "lfuse"},
      {"uc3a0512", Memoires::aucune, {false, false, false}, false, "lfuse"},
  };
  for (const Case& c : cases) {
    const Partie* p = partie_avrdude(c.uc);
    ASSERT_NE(p, nullptr) << c.uc;
    EXPECT_EQ(p->memoires, c.memoires) << c.uc;
    EXPECT_EQ(p->a, c.a) << c.uc;
    EXPECT_EQ(p->eeprom, c.eeprom) << c.uc;
    for (int b = 0; b < 3; ++b) EXPECT_EQ(a_l_octet(p, b), c.a[b]) << c.uc << " " << b;
    EXPECT_STREQ(memoire_fusible(p, OCTET_BAS), c.bas) << c.uc;
  }
  // Both functions must accept null, which is what a lookup gives for an unknown part.
  EXPECT_TRUE(a_l_octet(nullptr, OCTET_ETENDU)) << "an unknown part keeps three bytes";
  EXPECT_STREQ(memoire_fusible(nullptr, OCTET_ETENDU), "efuse");
}

TEST(Parts, BitsByName) {
  const Partie& m328p = *partie("m328p");
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_HAUT], "RSTDISBL"), 7);
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_HAUT], "BOOTRST"), 0);
  // The search covers the one byte it is given: RSTDISBL is in the high byte, so the low byte
  // gives -1.
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_BAS], "RSTDISBL"), -1);
  EXPECT_EQ(bit_nomme(m328p.fusibles[OCTET_ETENDU], ""), -1) << "an unnamed bit is found by no name";
}

// Every part of the table: what the screens rely on, and each rule where
// the table puts its bit. A byte is first made safe (every rule's bit at its
// harmless value, the clock-select bits at 1); then one bit at a time is
// made dangerous, which must give that rule's line and no other.
TEST(Parts, EveryPartItsBytesItsClockBitsAndItsRules) {
  // A fuse bit reads 0 when programmed, so danger lies at 0 for RSTDISBL and DWEN, but at 1 for
  // SPIEN, whose loss turns serial programming off.
  struct Regle {
    const char* bit;
    int valeur;  // the dangerous one
    const char* texte;
  };
  const Regle regles[] = {
      {"RSTDISBL", 0, " ATTENTION : RSTDISBL=0 : PLUS DE PROGRAMMATION ISP "},
      {"DWEN", 0, " ATTENTION : DWEN=0 : PLUS DE PROGRAMMATION ISP "},
      {"SPIEN", 1, " ATTENTION : SPIEN=1 : PLUS DE PROGRAMMATION ISP "},
  };
  const std::regex cksel("CKSEL[0-9]");
  std::set<std::string_view> ids;
  std::size_t nommees = 0;
  for (const Partie& p : parties()) {
    SCOPED_TRACE(p.id);
    EXPECT_TRUE(ids.insert(p.id).second);
    EXPECT_NE(std::string_view(p.nom), "");
    for (int b = 0; b < 3; ++b) {
      const OctetFusible& o = p.fusibles[b];
      // A byte the part lacks, or any byte of a part marked inconnue, must carry no factory value
      // and no bit names.
      if (!p.a[b] || p.inconnue) {
        EXPECT_EQ(o.usine, -1) << b;
        for (int n = 0; n < 8; ++n) EXPECT_EQ(nom_du_bit(o, n), "") << b << " " << n;
      }
      // Rebuilds the clock mask from the names, to hold the table's own mask against it: CKSEL0 to
      // CKSEL3 on bits 0 to 3 give 0x0f. A byte other than octet_horloge must give 0.
      int horloge = 0;
      for (int n = 0; n < 8; ++n)
        if (std::regex_match(std::string(nom_du_bit(o, n)), cksel)) horloge |= 1 << n;
      EXPECT_EQ(horloge, b == p.octet_horloge ? p.masque_horloge : 0) << "clock bits of byte " << b;
      if (!p.a[b]) continue;
      nommees += nom_du_bit(o, 0) != "" ? 1 : 0;
      // All ones is already harmless for the clock bits and for the rules whose danger is 0; only
      // SPIEN has to be cleared. With SPIEN on bit 5, the value becomes 0xdf.
      int sur = 0xff;
      for (const Regle& r : regles) {
        const int n = bit_nomme(o, r.bit);
        if (n >= 0) sur = r.valeur == 0 ? sur | 1 << n : sur & ~(1 << n);
      }
      EXPECT_TRUE(avertissements(p, b, sur).empty()) << b;
      for (const Regle& r : regles) {
        const int n = bit_nomme(o, r.bit);
        if (n < 0) continue;
        // The shift binds tighter than the xor, so exactly bit n is flipped to its dangerous
        // value. Comparing the whole list also rules out a second warning.
        EXPECT_EQ(avertissements(p, b, sur ^ 1 << n), std::vector<std::string>{r.texte}) << b << " " << r.bit;
      }
      if (b == p.octet_horloge) {
        // The warning shows one zero for each clock bit: a mask of 0x0f gives "0000", one of 0x03
        // gives "00".
        const std::string zeros(static_cast<std::size_t>(__builtin_popcount(p.masque_horloge)), '0');
        const std::string ligne = " ATTENTION : CKSEL=" + zeros + " : HORLOGE EXTERNE OBLIGATOIRE ";
        EXPECT_EQ(avertissements(p, b, sur & ~p.masque_horloge), std::vector<std::string>{ligne});
        for (int n = 0; n < 8; ++n) {
          // With the other clock bits at 0, a single one at 1 must be enough to silence the
          // warning.
          if ((p.masque_horloge >> n & 1) == 0) continue;
          EXPECT_TRUE(avertissements(p, b, (sur & ~p.masque_horloge) | 1 << n).empty()) << "CKSEL bit " << n;
        }
      }
    }
  }
  // Equal only if no id came twice and the loop reached the whole table.
  EXPECT_EQ(ids.size(), parties().nombre);
  // Without names, bit_nomme would find nothing and the rule checks above would pass without
  // testing anything. This counts the bytes whose bit 0 has a name.
  EXPECT_GT(nommees, 100u) << "the names reach the table";
}

TEST(Parts, TheClockBitsAfterTheDatasheetsNames) {
  struct Case {
    const char* uc;
    int octet;
    int masque;
  };
  const Case cases[] = {{"m328p", OCTET_BAS, 0x0f}, {"m168pa", OCTET_BAS, 0x0f}, {"t88", OCTET_BAS, 0x03},
                        {"t828", OCTET_BAS, 0x03},  {"t13", OCTET_BAS, 0x03},    {"x99", -1, 0}};
  for (const Case& c : cases) {
    const Partie* p = partie(c.uc);
    EXPECT_EQ(p != nullptr ? p->octet_horloge : -1, c.octet) << c.uc;
    EXPECT_EQ(p != nullptr ? p->masque_horloge : 0, c.masque) << c.uc;
  }
  // 0x6c ends in binary 1100: bits 1 and 0 are 0, which is an external clock under the t88's mask
  // of 0x03, though bits 3 and 2 are 1. 0x6e sets bit 1, so the warning goes.
  EXPECT_EQ(avertissements(*partie("t88"), OCTET_BAS, 0x6c).size(), 1u);
  EXPECT_TRUE(avertissements(*partie("t88"), OCTET_BAS, 0x6e).empty());
}

TEST(Parts, TheBootSectionOfEachBootszValue) {
  const Partie& m328p = *partie("m328p");
  struct Case {
    int valeur;
    unsigned taille, adresse;
  };
  // Only bits 2 and 1 change: 0xdf has 11, 0xdd 10, 0xdb 01 and 0xd9 00, and the size doubles at
  // each step. Size and start are in bytes and add up to the 32 KiB of flash: 0x7e00 + 512 =
  // 0x8000.
  const Case cases[] = {{0xdf, 512, 0x7e00}, {0xdd, 1024, 0x7c00}, {0xdb, 2048, 0x7800}, {0xd9, 4096, 0x7000}};
  for (const Case& c : cases) {
    const std::optional<Amorce> a = amorce(m328p, OCTET_HAUT, c.valeur);
    // An empty optional must stop the test before the members are read.
    ASSERT_TRUE(a) << c.valeur;
    EXPECT_EQ(a->taille, c.taille) << c.valeur;
    EXPECT_EQ(a->adresse, c.adresse) << c.valeur;
  }
  EXPECT_FALSE(amorce(m328p, OCTET_BAS, 0xdf)) << "a byte without BOOTSZ";
  EXPECT_FALSE(amorce(*partie("m168"), OCTET_HAUT, 0xdf)) << "the m168 has them in its extended byte";
  EXPECT_TRUE(amorce(*partie("m168"), OCTET_ETENDU, 0xf9));
  EXPECT_FALSE(amorce(*partie("t85"), OCTET_ETENDU, 0xff)) << "no boot section";
}

#include <gtest/gtest.h>

#include "tool/tool.h"

using namespace quilbex;

TEST(ToolVector, EachOperationWordAndTheDisplayedLine) {
  Reglages r;
  r.programmateur = std::string("dapa");
  r.projet = fait_record((std::string(14, 'p') + "prog.hex      /dev/ttyS0    m8            ").c_str());
  struct Case {
    std::string word;
    std::string line;
  };
  const Case cases[] = {
      {"flash:w:prog.hex", "avrdude -c dapa -P /dev/ttyS0 -p m8 -U flash:w:prog.hex"},
      {"eeprom:r:prog.hex", "avrdude -c dapa -P /dev/ttyS0 -p m8 -U eeprom:r:prog.hex"},
      {"eeprom:v:prog.hex", "avrdude -c dapa -P /dev/ttyS0 -p m8 -U eeprom:v:prog.hex"},
      {mot_fusible_ecrit("lfuse", 0), "avrdude -c dapa -P /dev/ttyS0 -p m8 -U lfuse:w:0x0:m"},
      {mot_fusible_ecrit("hfuse", 200), "avrdude -c dapa -P /dev/ttyS0 -p m8 -U hfuse:w:0xc8:m"},
      {mot_fusible_ecrit("efuse", 255), "avrdude -c dapa -P /dev/ttyS0 -p m8 -U efuse:w:0xff:m"},
      {mot_fusible_lu("lfuse"), "avrdude -c dapa -P /dev/ttyS0 -p m8 -U lfuse:r:-:h"},
  };
  for (const Case& c : cases) {
    const Vecteur v = vecteur(r, c.word);
    EXPECT_EQ(v, (Vecteur{"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", c.word}));
    EXPECT_EQ(ligne_affichee(v), c.line);
  }
}

TEST(ToolVector, AHexNameWithAColonGetsItsFormatWrittenOut) {
  struct Case {
    const char* operation;
    const char* file;
    char format;
    const char* word;
  };
  const Case cases[] = {
      {"flash:w:", "prog.hex", 'a', "flash:w:prog.hex"},
      {"eeprom:r:", "prog.hex", 'r', "eeprom:r:prog.hex"},
      {"flash:w:", "0x0c,0x94:m", 'a', "flash:w:0x0c,0x94:m:a"},
      {"flash:w:", "x.hex:r", 'a', "flash:w:x.hex:r:a"},
      {"eeprom:r:", "x.hex:r", 'r', "eeprom:r:x.hex:r:r"},
      {"eeprom:v:", ":", 'a', "eeprom:v:::a"},
  };
  for (const Case& c : cases) EXPECT_EQ(mot_memoire(c.operation, c.file, c.format), c.word) << c.file;
}

TEST(FuseByte, HexWithoutLeadingZeros) {
  EXPECT_EQ(octet_hexa(0), "0x0");
  EXPECT_EQ(octet_hexa(1), "0x1");
  EXPECT_EQ(octet_hexa(0x80), "0x80");
  EXPECT_EQ(octet_hexa(0xe2), "0xe2");
  EXPECT_EQ(octet_hexa(255), "0xff");
}

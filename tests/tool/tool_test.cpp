/*
 * Checks how saved settings and an operation become the avrdude command. The settings give a
 * target, the target and the operation give a vector of words, and that vector is turned into two
 * texts, one for the screen and one quoted for a shell. The fuse helpers supply operation words
 * and the hex form of a byte.
 */
#include <gtest/gtest.h>

#include "tool/tool.h"

using namespace quilbex;

TEST(ToolVector, EachOperationAsTheWordsThatRunAndTheLinesShown) {
  Reglages r;
  r.programmateur = std::string("dapa");
  // The record has fixed-width fields of 14 characters, padded with blanks: the name, then the
  // file, the port and the part. The name is not used in the command.
  r.projet =
      fait_record((std::string(14, 'p') + "prog.hex      /dev/ttyS0    m8            " + std::string(16, ' ')).c_str());
  struct Case {
    std::string operation;
    Vecteur words;
    const char* line;  // as shown on screen and, quoted for a shell, on the plain terminal
    const char* shell;
  };
  // The byte 200 becomes 0xc8. For the shell, an apostrophe closes the quotes, is escaped, and
  // opens them again, and an empty word becomes two quotes so that it still counts as a word. The
  // screen line joins the words unquoted.
  const Case cases[] = {
      {"flash:w:prog.hex",
       {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", "flash:w:prog.hex"},
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U flash:w:prog.hex",
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U flash:w:prog.hex"},
      {mot_fusible_ecrit("hfuse", 200),
       {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", "hfuse:w:0xc8:m"},
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U hfuse:w:0xc8:m",
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U hfuse:w:0xc8:m"},
      {mot_fusible_lu("efuse"),
       {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", "efuse:r:-:h"},
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U efuse:r:-:h",
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U efuse:r:-:h"},
      {"flash:w:a;b c'd.hex",
       {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", "flash:w:a;b c'd.hex"},
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U flash:w:a;b c'd.hex",
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U 'flash:w:a;b c'\\''d.hex'"},
      {"",
       {"avrdude", "-c", "dapa", "-P", "/dev/ttyS0", "-p", "m8", "-U", ""},
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U ",
       "avrdude -c dapa -P /dev/ttyS0 -p m8 -U ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const Vecteur v = vecteur(cible(r), c.operation);
    EXPECT_EQ(v, c.words);
    EXPECT_EQ(ligne_affichee(v), c.line);
    EXPECT_EQ(ligne_shell(v), c.shell);
  }
}

TEST(ToolVector, TheProjectsOptionsAfterThePartAndTheReadsForceBeforeTheWord) {
  struct Case {
    const char* options;  // the form's BAUDS, ISP -B and 1200 BD fields
    bool force;
    const char* line;
  };
  // BAUDS takes 7 columns, -B the next 8, and the 1200 BD mark column 15, which adds no word. With
  // 57601 in the first field neither option is passed, not even the 10 beside it.
  const Case cases[] = {
      {"57600                 ", false, "avrdude -c dapa -P usb -p m8 -b 57600 -U flash:w:x.hex"},
      {"       125kHz  O", false, "avrdude -c dapa -P usb -p m8 -B 125kHz -U flash:w:x.hex"},
      {"115200 0.5     ", false, "avrdude -c dapa -P usb -p m8 -b 115200 -B 0.5 -U flash:w:x.hex"},
      {"57601  10      ", false, "avrdude -c dapa -P usb -p m8 -U flash:w:x.hex"},
      {"               ", true, "avrdude -c dapa -P usb -p m8 -F -U flash:w:x.hex"},
      {"57600  10      ", true, "avrdude -c dapa -P usb -p m8 -b 57600 -B 10 -F -U flash:w:x.hex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Reglages r;
    r.programmateur = std::string("dapa");
    r.projet = fait_record(
        (std::string(14, 'p') + "x.hex         usb           m8            " + c.options + std::string(16, ' '))
            .c_str());
    Cible cible_du_run = cible(r);
    // Force is set on the target, not read from the project, and its -F comes after the project's
    // options and before -U.
    cible_du_run.force = c.force;
    EXPECT_EQ(ligne_affichee(vecteur(cible_du_run, "flash:w:x.hex")), c.line);
  }
}

// Small values keep a single digit, so 1 gives 0x1 and not 0x01, and letters are lower case.
TEST(FuseByte, HexWithoutLeadingZeros) {
  EXPECT_EQ(octet_hexa(0), "0x0");
  EXPECT_EQ(octet_hexa(1), "0x1");
  EXPECT_EQ(octet_hexa(0x80), "0x80");
  EXPECT_EQ(octet_hexa(0xe2), "0xe2");
  EXPECT_EQ(octet_hexa(255), "0xff");
}

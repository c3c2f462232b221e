// Debian's avr-libc 1:2.0.0+Atmel3.6.2-3, avrdude 7.1+dfsg-3: written by scripts/fuse-table, not by hand.
// Each part: avrdude's id, avr-libc's name, how many fuse bytes, then for the
// low, high and extended byte the names of bits 0 to 7 ("" where avr-libc
// names none) and the factory value (-1 where it gives none).
#include "parts/parts.h"

namespace quilbex {
namespace {

// Bit names run from bit 0 up, the reverse of a byte's written form. For m328p the low byte 0x62
// is 01100010: bits 1, 5 and 6, that is CKSEL1, SUT1 and CKOUT, are 1, and the others, CKDIV8
// among them, are 0, which on an AVR means programmed. A name's place varies by part: BODLEVEL0 is
// in the extended byte of m328p but the high byte of m168. The byte count, not -1, tells whether a
// byte exists: m165a has three bytes, all without a factory value. Too small an array size fails
// to compile; too large a one adds blank parts.
constexpr std::array<Partie, 144> table = {{
    {"pwm2", "AT90PWM2", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "PSCRV", "PSC0RB", "PSC1RB", "PSC2RB"}}, 0xf9},
     }}},
    {"pwm2b", "AT90PWM2B", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "PSCRV", "PSC0RB", "PSC1RB", "PSC2RB"}}, 0xf9},
     }}},
    {"pwm3", "AT90PWM3", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "PSCRV", "PSC0RB", "PSC1RB", "PSC2RB"}}, 0xf9},
     }}},
    {"pwm3b", "AT90PWM3B", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "PSCRV", "PSC0RB", "PSC1RB", "PSC2RB"}}, 0xf9},
     }}},
    {"pwm216", "AT90PWM216", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "PSCRV", "PSC0RB", "PSC1RB", "PSC2RB"}}, 0xf9},
     }}},
    {"pwm316", "AT90PWM316", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "PSCRV", "PSC0RB", "PSC1RB", "PSC2RB"}}, 0xf9},
     }}},
    {"m8u2", "ATmega8U2", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x41},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "RSTDISBL", "DWEN"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xff},
     }}},
    {"m16u2", "ATmega16U2", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x41},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "RSTDISBL", "DWEN"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xff},
     }}},
    {"m16u4", "ATmega16U4", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x41},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xff},
     }}},
    {"m32m1", "ATmega32M1", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x41},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "PSCRVB", "PSCRVA", "PSCRB", "", ""}}, 0xf9},
     }}},
    {"m32u2", "ATmega32U2", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x41},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "RSTDISBL", "DWEN"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xff},
     }}},
    {"m32u4", "ATmega32U4", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x51},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0xdd},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xff},
     }}},
    {"m64m1", "ATmega64M1", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x41},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "PSCRVB", "PSCRVA", "PSCRB", "", ""}}, 0xf9},
     }}},
    {"m128", "ATmega128", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"WDTON", "M103C", "", "", "", "", "", ""}}, 0xfd},
     }}},
    {"m128a", "ATmega128A", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"WDTON", "M103C", "", "", "", "", "", ""}}, 0xfd},
     }}},
    {"m1280", "ATmega1280", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m1281", "ATmega1281", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m1284", "ATmega1284", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m1284p", "ATmega1284P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x9d},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m128rfa1", "ATmega128RFA1", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m1284rfr2", "ATmega1284RFR2", 3, {{
         {{{"CKSEL_SUT0", "CKSEL_SUT1", "CKSEL_SUT2", "CKSEL_SUT3", "CKSEL_SUT4", "CKSEL_SUT5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xfe},
     }}},
    {"m128rfr2", "ATmega128RFR2", 3, {{
         {{{"CKSEL_SUT0", "CKSEL_SUT1", "CKSEL_SUT2", "CKSEL_SUT3", "CKSEL_SUT4", "CKSEL_SUT5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xfe},
     }}},
    {"m2564rfr2", "ATmega2564RFR2", 3, {{
         {{{"CKSEL_SUT0", "CKSEL_SUT1", "CKSEL_SUT2", "CKSEL_SUT3", "CKSEL_SUT4", "CKSEL_SUT5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xfe},
     }}},
    {"m256rfr2", "ATmega256RFR2", 3, {{
         {{{"CKSEL_SUT0", "CKSEL_SUT1", "CKSEL_SUT2", "CKSEL_SUT3", "CKSEL_SUT4", "CKSEL_SUT5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xfe},
     }}},
    {"m2560", "ATmega2560", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m2561", "ATmega2561", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"c32", "AT90CAN32", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"c64", "AT90CAN64", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"c128", "AT90CAN128", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"usb82", "AT90USB82", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x5e},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "RSTDSBL", "DWEN"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xf4},
     }}},
    {"usb162", "AT90USB162", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x5e},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "RSTDSBL", "DWEN"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xf4},
     }}},
    {"usb646", "AT90USB646", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xf3},
     }}},
    {"usb647", "AT90USB647", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xf3},
     }}},
    {"usb1286", "AT90USB1286", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xf3},
     }}},
    {"usb1287", "AT90USB1287", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "HWBE", "", "", "", ""}}, 0xf3},
     }}},
    {"m644rfr2", "ATmega644RFR2", 3, {{
         {{{"CKSEL_SUT0", "CKSEL_SUT1", "CKSEL_SUT2", "CKSEL_SUT3", "CKSEL_SUT4", "CKSEL_SUT5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xfe},
     }}},
    {"m64rfr2", "ATmega64RFR2", 3, {{
         {{{"CKSEL_SUT0", "CKSEL_SUT1", "CKSEL_SUT2", "CKSEL_SUT3", "CKSEL_SUT4", "CKSEL_SUT5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xfe},
     }}},
    {"m64", "ATmega64", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"WDTON", "M103C", "", "", "", "", "", ""}}, 0xfd},
     }}},
    {"m64a", "ATmega64A", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"WDTON", "M103C", "", "", "", "", "", ""}}, 0xfd},
     }}},
    {"m640", "ATmega640", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m644", "ATmega644", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m644a", "ATmega644A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m644p", "ATmega644P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m644pa", "ATmega644PA", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m645", "ATmega645", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m645a", "ATmega645A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m645p", "ATmega645P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m6450", "ATmega6450", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m6450a", "ATmega6450A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m6450p", "ATmega6450P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m649", "ATmega649", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m649a", "ATmega649A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m6490", "ATmega6490", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m6490a", "ATmega6490A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m6490p", "ATmega6490P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m649p", "ATmega649P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RESERVED", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m32", "ATmega32", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{}, -1},
     }}},
    {"m32a", "ATmega32A", 2, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{}, -1},
     }}},
    {"m324p", "ATmega324P", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m324a", "ATmega324A", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m324pa", "ATmega324PA", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m325", "ATmega325", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m325a", "ATmega325A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m325p", "ATmega325P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m325pa", "ATmega325PA", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3250", "ATmega3250", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3250a", "ATmega3250A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3250p", "ATmega3250P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3250pa", "ATmega3250PA", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m328p", "ATmega328P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m328", "ATmega328", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xd9},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m329", "ATmega329", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m329a", "ATmega329A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m329p", "ATmega329P", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m329pa", "ATmega329PA", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3290pa", "ATmega3290PA", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3290", "ATmega3290", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3290a", "ATmega3290A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m3290p", "ATmega3290P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "", "", "", "", ""}}, 0xff},
     }}},
    {"m406", "ATmega406", 2, {{
         {{{"CKSEL", "SUT0", "SUT1", "BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON"}}, 0xcd},
         {{{"JTAGEN", "OCDEN", "", "", "", "", "", ""}}, 0xfe},
         {{}, -1},
     }}},
    {"m16", "ATmega16", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{}, -1},
     }}},
    {"m16a", "ATmega16A", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xc1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{}, -1},
     }}},
    {"m162", "ATmega162", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "M161C", "", "", ""}}, 0xff},
     }}},
    {"m163", "ATmega163", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "", "SPIEN", "BODEN", "BODLEVEL"}}, 0xd2},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xff},
         {{}, -1},
     }}},
    {"m164p", "ATmega164P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m164a", "ATmega164A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x42},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m164pa", "ATmega164PA", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", "", ""}}, 0xff},
     }}},
    {"m165", "ATmega165", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"m165a", "ATmega165A", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, -1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, -1},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, -1},
     }}},
    {"m165p", "ATmega165P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"m165pa", "ATmega165PA", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"m168", "ATmega168", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m168a", "ATmega168A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m168p", "ATmega168P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m168pa", "ATmega168PA", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m168pb", "ATmega168PB", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m169", "ATmega169", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"m169a", "ATmega169A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"m169p", "ATmega169P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"m169pa", "ATmega169PA", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "JTAGEN", "OCDEN"}}, 0x99},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "", "", "", ""}}, 0xff},
     }}},
    {"m8", "ATmega8", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "WDTON", "RSTDISBL"}}, 0xd9},
         {{}, -1},
     }}},
    {"m8a", "ATmega8A", 2, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "WDTON", "RSTDISBL"}}, 0xd9},
         {{}, -1},
     }}},
    {"m48", "ATmega48", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"m48a", "ATmega48A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"m48pa", "ATmega48PA", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"m48pb", "ATmega48PB", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"m48p", "ATmega48P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"m88", "ATmega88", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m88a", "ATmega88A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m88p", "ATmega88P", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m88pa", "ATmega88PA", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m88pb", "ATmega88PB", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "SUT_CKSEL5", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "", "", "", ""}}, 0xf9},
     }}},
    {"m8515", "ATmega8515", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xe1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "WDTON", "S8515C"}}, 0xd9},
         {{}, -1},
     }}},
    {"m8535", "ATmega8535", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "BODEN", "BODLEVEL"}}, 0xc1},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "CKOPT", "SPIEN", "WDTON", "S8535C"}}, 0xd9},
         {{}, -1},
     }}},
    {"t26", "ATtiny26", 2, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOPT", "PLLCK"}}, 0xe1},
         {{{"BODEN", "BODLEVEL", "EESAVE", "SPIEN", "RSTDISBL", "", "", ""}}, 0xf7},
         {{}, -1},
     }}},
    {"t2313", "ATtiny2313", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x64},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "WDTON", "SPIEN", "EESAVE", "DWEN"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t2313a", "ATtiny2313A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "WDTON", "SPIEN", "EESAVE", "DWEN"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t13", "ATtiny13", 2, {{
         {{{"CKSEL0", "CKSEL1", "SUT0", "SUT1", "CKDIV8", "WDTON", "EESAVE", "SPIEN"}}, 0x6a},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "DWEN", "SPMEN", "", "", ""}}, 0xff},
         {{}, -1},
     }}},
    {"t13a", "ATtiny13A", 2, {{
         {{{"CKSEL0", "CKSEL1", "SUT0", "SUT1", "CKDIV8", "WDTON", "EESAVE", "SPIEN"}}, 0x6a},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "DWEN", "SELFPRGEN", "", "", ""}}, 0xff},
         {{}, -1},
     }}},
    {"t25", "ATtiny25", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t4313", "ATtiny4313", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"RSTDISBL", "BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "WDTON", "SPIEN", "EESAVE", "DWEN"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t45", "ATtiny45", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t85", "ATtiny85", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t24", "ATtiny24", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t24a", "ATtiny24A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t44", "ATtiny44", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t44a", "ATtiny44A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t441", "ATtiny441", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "BODACT0", "BODACT1", "BODPD0", "BODPD1", "ULPOSCSEL0", "ULPOSCSEL1", "ULPOSCSEL2"}}, 0xff},
     }}},
    {"t84", "ATtiny84", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t84a", "ATtiny84A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t841", "ATtiny841", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "BODACT0", "BODACT1", "BODPD0", "BODPD1", "ULPOSCSEL0", "ULPOSCSEL1", "ULPOSCSEL2"}}, 0xff},
     }}},
    {"t261", "ATtiny261", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t261a", "ATtiny261A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t461", "ATtiny461", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t461a", "ATtiny461A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t861", "ATtiny861", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t861a", "ATtiny861A", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t43u", "ATtiny43U", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t48", "ATtiny48", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t88", "ATtiny88", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t828", "ATtiny828", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "", "", "SUT_CKSEL2", "SUT_CKSEL3", "CKOUT", "CKDIV8"}}, 0x6e},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"BOOTRST", "BOOTSZ0", "BOOTSZ1", "", "BODACT0", "BODACT1", "BODPD0", "BODPD1"}}, 0xff},
     }}},
    {"t87", "ATtiny87", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t167", "ATtiny167", 3, {{
         {{{"CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "", "", "", "", "", "", ""}}, 0xff},
     }}},
    {"t1634", "ATtiny1634", 3, {{
         {{{"SUT_CKSEL0", "SUT_CKSEL1", "SUT_CKSEL2", "SUT_CKSEL3", "SUT_CKSEL4", "", "CKOUT", "CKDIV8"}}, 0x62},
         {{{"BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"}}, 0xdf},
         {{{"SELFPRGEN", "BODACT0", "BODACT1", "BODPD0", "BODPD1", "", "", ""}}, 0xff},
     }}},
}};

}  // namespace

// Hands out the table's address and its number of entries, so the count follows the array's
// declared size and needs no upkeep here. The table is constant and has static storage: the
// address stays good for the whole run, and the caller has nothing to free and nothing it may
// change. The entries come in the table's own order, which is neither alphabetical nor by size, so
// a search by id has to go through them one by one.
Parties parties() { return {table.data(), table.size()}; }

}  // namespace quilbex

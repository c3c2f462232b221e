#include "processus/message.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace quilbex;

// What reaches standard error of a text from outside, under a locale of
// each kind: no byte that a terminal could take as the start of a control
// sequence, and under UTF-8 every well-formed printable character kept.
TEST(MessageFilter, NoControlCharacterUnderEitherLocale) {
  struct Case {
    const char* texte;
    const char* ascii;  // under C
    const char* utf8;   // under C.UTF-8
  };
  const Case cases[] = {
      {"usbasp", "usbasp", "usbasp"},
      {"a b~", "a b~", "a b~"},
      {"x\x1b]0;t\a", "x?]0;t?", "x?]0;t?"},  // C0: ESC, BEL
      {"\t\n\r", "???", "???"},
      {"a\x7f", "a?", "a?"},  // DEL
      {"\x9b"
       "2J",
       "?2J", "?2J"},  // C1 as a raw byte (8-bit CSI): invalid UTF-8 too
      {"\xc2\x9b"
       "2J",
       "??2J", "?2J"},                                      // C1 encoded: one character
      {"\xc2\x80 \xc2\x85 \xc2\x9f", "?? ?? ??", "? ? ?"},  // C1's first, NEL, last
      {"\xc2\xa0\xc3\xa9", "????", "\xc2\xa0\xc3\xa9"},     // no-break space and e acute, past C1
      {"\xe2\x82\xac\xf0\x9f\x98\x80", "???????", "\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"\xff\xfe", "??", "??"},
      {"\xc3", "?", "?"},                    // cut short
      {"\xc3(", "?(", "?("},                 // a lead byte without its continuation
      {"\xc0\xaf", "??", "??"},              // overlong
      {"\xe0\x80\xaf", "???", "???"},        // overlong
      {"\xed\xa0\x80", "???", "???"},        // a surrogate
      {"\xf4\x90\x80\x80", "????", "????"},  // past U+10FFFF
      {"", "", ""},
  };
  for (const char* locale : {"C", "C.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.texte);
      EXPECT_EQ(montrable(c.texte), std::string(locale) == "C" ? c.ascii : c.utf8);
    }
  }
  std::setlocale(LC_ALL, "C");
}

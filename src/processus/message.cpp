/*
 * Prepares text for the terminal according to the locale's character set. pour_la_locale folds
 * accents in the program's messages, while montrable replaces control characters and broken
 * sequences in outside text. dit_erreur applies only the folding, so outside text has to pass
 * through montrable before it joins a message.
 */
#include "processus/message.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace quilbex {
namespace {

struct Repli {
  std::string_view utf8;
  char ascii;
};

// Every accented letter, guillemet and space the messages use.
constexpr std::array<Repli, 16> replis = {{{"\u00e0", 'a'},
                                           {"\u00e2", 'a'},
                                           {"\u00e7", 'c'},
                                           {"\u00e8", 'e'},
                                           {"\u00e9", 'e'},
                                           {"\u00ea", 'e'},
                                           {"\u00ee", 'i'},
                                           {"\u00ef", 'i'},
                                           {"\u00f4", 'o'},
                                           {"\u00f9", 'u'},
                                           {"\u00fb", 'u'},
                                           {"\u00c9", 'E'},
                                           {"\u00ab", '"'},
                                           {"\u00bb", '"'},
                                           {"\u00a0", ' '},
                                           {"\u2019", '\''}}};

// nl_langinfo reports the locale in force, so setlocale has to run first; until then the C locale
// applies.
bool locale_utf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

bool controle(unsigned char c) { return c < 0x20 || c >= 0x7f; }

// The length of the well-formed UTF-8 character at the start of `s`, and
// its code point; 0 for an invalid sequence (overlong, a surrogate, past
// U+10FFFF, cut short).
std::size_t caractere_utf8(std::string_view s, char32_t& point) {
  // Plain char may be signed, so bytes are widened as unsigned before comparing. The text must not
  // be empty, since byte 0 is read at once.
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = octet(0);
  std::size_t n;
  // The first byte fixes the length. 0x80 to 0xbf can only continue a character, 0xc0 and 0xc1
  // could only start overlong forms, and 0xf5 up would pass U+10FFFF, so all of these give 0.
  if (c < 0x80) {
    point = c;
    return 1;
  } else if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
    point = c & 0x1f;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    point = c & 0x0f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    point = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((octet(i) & 0xc0) != 0x80) return 0;
    // Each further byte adds six bits: for c3 a9, 3 shifted by 6 plus 0x29 gives 0xe9.
    point = (point << 6) | (octet(i) & 0x3f);
  }
  // Indexed by length, the smallest code point that needs it: e0 80 80 decodes to 0, below 0x800,
  // and is refused as overlong.
  const char32_t plus_petit[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < plus_petit[n] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
  return n;
}

}  // namespace

std::string pour_la_locale(std::string_view utf8) {
  if (locale_utf8()) return std::string(utf8);
  std::string ascii;
  while (!utf8.empty()) {
    bool replie = false;
    for (const Repli& r : replis) {
      // substr stops at the end of the text, so a shorter remainder just fails to match.
      if (utf8.substr(0, r.utf8.size()) == r.utf8) {
        ascii += r.ascii;
        utf8.remove_prefix(r.utf8.size());
        replie = true;
        break;
      }
    }
    if (!replie) {
      // A character absent from the table is copied unchanged, byte by byte.
      ascii += utf8.front();
      utf8.remove_prefix(1);
    }
  }
  return ascii;
}

bool egal_sans_casse(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void dit_erreur(std::string_view utf8) {
  const std::string texte = "quilbex : " + pour_la_locale(utf8) + "\n";
  std::fputs(texte.c_str(), stderr);
}

std::string montrable(std::string_view texte) {
  std::string s;
  if (!locale_utf8()) {
    for (char c : texte) s += controle(static_cast<unsigned char>(c)) ? '?' : c;
    return s;
  }
  while (!texte.empty()) {
    char32_t point = 0;
    const std::size_t n = caractere_utf8(texte, point);
    if (n == 0 || point < 0x20 || (point >= 0x7f && point <= 0x9f))
      s += '?';
    else
      s += texte.substr(0, n);
    // An invalid sequence costs one byte only, so reading resumes at the next: c3 41 becomes "?A".
    texte.remove_prefix(n == 0 ? 1 : n);
  }
  return s;
}

}  // namespace quilbex

#include "processus/message.h"

#include <langinfo.h>

#include <array>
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

bool locale_utf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace

std::string pour_la_locale(std::string_view utf8) {
  if (locale_utf8()) return std::string(utf8);
  std::string ascii;
  while (!utf8.empty()) {
    bool replie = false;
    for (const Repli& r : replis) {
      if (utf8.substr(0, r.utf8.size()) == r.utf8) {
        ascii += r.ascii;
        utf8.remove_prefix(r.utf8.size());
        replie = true;
        break;
      }
    }
    if (!replie) {
      ascii += utf8.front();
      utf8.remove_prefix(1);
    }
  }
  return ascii;
}

void dit_erreur(std::string_view utf8) {
  const std::string texte = "quilbex : " + pour_la_locale(utf8) + "\n";
  std::fputs(texte.c_str(), stderr);
}

std::string montrable(std::string_view texte) {
  std::string s(texte);
  for (char& c : s)
    if (c < '!' || c > '~') c = '?';
  return s;
}

}  // namespace quilbex

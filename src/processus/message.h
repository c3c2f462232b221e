// Messages of the command line and of the terminal check: correct French
// with accents where the locale's character set is UTF-8, the same text
// with the accents folded to plain letters elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace quilbex {

// The text as the locale can show it: accents, guillemets and non-breaking
// spaces folded to plain ASCII when its character set is not UTF-8.
std::string pour_la_locale(std::string_view utf8);

// "quilbex : " and the message, on standard error.
void dit_erreur(std::string_view utf8);

// A text from outside (an environment variable, an argument) as it may be
// shown: a byte outside 33..126 becomes '?', so that no escape sequence
// reaches the terminal.
std::string montrable(std::string_view texte);

}  // namespace quilbex

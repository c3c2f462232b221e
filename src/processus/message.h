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

// Whether two texts are the same without regard to ASCII case, as avrdude
// compares ids and part names.
bool egal_sans_casse(std::string_view a, std::string_view b);

// "quilbex : " and the message, on standard error.
void dit_erreur(std::string_view utf8);

// A text from outside (an environment variable, an argument, an id, a
// group's name, what avrdude answers) as it may be shown, so that no
// control sequence reaches the terminal: where the locale's character set
// is UTF-8, each control character (C0, DEL, C1) becomes '?', and so does
// each byte of an invalid sequence; elsewhere each byte below 0x20, 0x7f
// and each byte from 0x80 up.
std::string montrable(std::string_view texte);

}  // namespace quilbex

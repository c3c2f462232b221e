// Key strings from terminfo, kept apart: curses macros clash with libvterm.
#include <curses.h>
#include <term.h>

#include <map>
#include <string>
#include <utility>

namespace harness {

std::string key_bytes(const std::string& term, const std::string& name) {
  static std::map<std::pair<std::string, std::string>, std::string> cache;
  if (name == "enter") return "\r";
  auto found = cache.find({term, name});
  if (found != cache.end()) return found->second;
  int err = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(term.c_str(), -1, &err) != OK) return "";
  char* s = tigetstr(const_cast<char*>(name.c_str()));
  // Copied before del_curterm() frees the entry s points into. tigetstr() gives null for an absent
  // capability and -1 for a name that is no string capability.
  std::string bytes = (s == nullptr || s == reinterpret_cast<char*>(-1)) ? "" : s;
  del_curterm(cur_term);
  // setupterm() replaced cur_term, so the previous terminal is put back.
  set_curterm(saved);
  cache[{term, name}] = bytes;
  return bytes;
}

}  // namespace harness

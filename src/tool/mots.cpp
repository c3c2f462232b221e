/*
 * Builds the argument vectors for avrdude and the text that shows them. cible gathers the target
 * from the settings, vecteur lays it out as one string per argument and ends with a single -U
 * operation, whose word the memory, EEPROM and fuse functions compose. Quoting belongs to
 * ligne_shell alone: the vector itself keeps raw words.
 */
#include "tool/mots.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quilbex {
namespace {

// The words of a vector, each as `mot` gives it, joined by single blanks.
template <typename Mot>
std::string joint(const Vecteur& v, Mot mot) {
  // The first word is taken without a check, so v must hold at least one.
  std::string ligne = mot(v[0]);
  for (std::size_t i = 1; i < v.size(); ++i) ligne += ' ' + mot(v[i]);
  return ligne;
}

bool mot_sans_guillemets(std::string_view mot) {
  constexpr std::string_view surs = "_./:=@%+,-";
  // An empty word has to be quoted, or it would vanish from the shell line.
  return !mot.empty() && std::all_of(mot.begin(), mot.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || surs.find(c) != std::string_view::npos;
  });
}

std::string mot_shell(std::string_view mot) {
  if (mot_sans_guillemets(mot)) return std::string(mot);
  std::string cite = "'";
  // A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped one
  // and reopens: a'b becomes 'a'\''b'.
  for (char c : mot) cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return cite + "'";
}

}  // namespace

Cible cible(const Reglages& r) {
  const OptionsProjet options = options_reglages(r).value_or(OptionsProjet{});
  return {id_programmateur(r),
          texte_projet(r, Slot::port),
          texte_projet(r, Slot::uc),
          options.bauds,
          options.horloge,
          false,
          options.reset};
}

Vecteur vecteur(const Cible& c, std::string_view operation) {
  Vecteur v = {"avrdude", "-c", c.programmateur, "-P", c.port, "-p", c.uc};
  if (!c.bauds.empty()) v.insert(v.end(), {"-b", c.bauds});
  if (!c.horloge.empty()) v.insert(v.end(), {"-B", c.horloge});
  if (c.force) v.emplace_back("-F");
  v.insert(v.end(), {"-U", std::string(operation)});
  return v;
}

std::string mot_memoire(std::string_view operation, std::string_view fichier) {
  std::string mot = std::string(operation) + std::string(fichier);
  // avrdude reads a format, or literal bytes, after a colon in the file
  // name; a format of our own after it keeps the whole name a file.
  if (fichier.find(':') != std::string_view::npos) mot += ":a";
  return mot;
}

std::string mot_eeprom_lu() { return "eeprom:r:-:r"; }

std::string ligne_affichee(const Vecteur& v) {
  return joint(v, [](const std::string& mot) { return mot; });
}

std::string ligne_shell(const Vecteur& v) { return joint(v, mot_shell); }

std::string octet_hexa(int octet) {
  char hexa[8];
  // The mask keeps the low eight bits, so 0x180 gives 0x80 and -1 gives 0xff.
  std::snprintf(hexa, sizeof hexa, "0x%x", octet & 0xff);
  return hexa;
}

std::string mot_fusible_ecrit(std::string_view memoire, int octet) {
  return std::string(memoire) + ":w:" + octet_hexa(octet) + ":m";
}

std::string mot_fusible_lu(std::string_view memoire) { return std::string(memoire) + ":r:-:h"; }

}  // namespace quilbex

#include "commands/passage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace quilbex {
namespace {

Verdict verdict(const Fin& fin) {
  char texte[64];
  switch (fin.genre) {
    case Fin::Genre::introuvable:
      return {"PROGRAMME avrdude INTROUVABLE : IL FAUT L'INSTALLER", Ton::simple};
    case Fin::Genre::signal:
      std::snprintf(texte, sizeof texte, " INTERROMPU (SIGNAL %d) : UNE TOUCHE POUR CONTINUER ", fin.valeur);
      return {texte, Ton::echec};
    case Fin::Genre::sortie:
      break;
  }
  if (fin.valeur == 0) return {" REUSSI : UNE TOUCHE POUR CONTINUER ", Ton::reussite};
  std::snprintf(texte, sizeof texte, " ECHEC (CODE %d) : UNE TOUCHE POUR CONTINUER ", fin.valeur);
  return {texte, Ton::echec};
}

}  // namespace

void lance_outil(const Vecteur& v, bool efface) {
  passe_la_main([&] { return verdict(execute(v, efface)); }, Retour::quitte);
}

Lecture lit_par_avrdude(const Vecteur& v, Retour retour) {
  Capture capture;
  Fin fin{};
  const bool arret = passe_la_main(
      [&] {
        fin = execute(v, true, &capture);
        return verdict(fin);
      },
      retour);
  const bool reussie = fin.genre == Fin::Genre::sortie && fin.valeur == 0;
  return {reussie, capture.debut, capture.octets, arret};
}

void lit_eeprom(const Vecteur& v, const std::function<bool(std::string_view octets)>& ecrit) {
  passe_la_main(
      [&] {
        Capture capture;
        capture.garde = EEPROM_MAX;
        capture.montre = false;
        const Fin fin = execute(v, false, &capture);
        const bool lue =
            fin.genre == Fin::Genre::sortie && fin.valeur == 0 && capture.octets > 0 && capture.octets <= EEPROM_MAX;
        Verdict dit = verdict(fin);
        if (!lue || !ecrit(capture.debut)) dit.refus = " RIEN N'EST ECRIT ";
        return dit;
      },
      Retour::quitte);
}

std::optional<std::vector<int>> octets_lus(const Lecture& l, std::size_t n) {
  if (!l.reussie || l.octets > l.sortie.size()) return std::nullopt;
  std::string_view s = l.sortie;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  std::vector<int> octets;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t fin = i + 1 < n ? s.find(',') : s.size();
    if (fin == std::string_view::npos) return std::nullopt;
    const std::string_view mot = s.substr(0, fin);
    if (mot.size() < 3 || mot.size() > 4 || mot.substr(0, 2) != "0x") return std::nullopt;
    int octet = 0;
    for (char c : mot.substr(2)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      octet = octet * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    octets.push_back(octet);
    s.remove_prefix(std::min(fin + 1, s.size()));
  }
  return octets;
}

}  // namespace quilbex

/*
 * Runs avrdude for the commands, either uncaptured, or captured for a short reading, or captured
 * whole for the EEPROM. Each entry point gives passe_la_main a function that executes the vector
 * and then calls consigne, which journals the run and returns the verdict to show. A captured
 * reading is turned into numbers by octets_lus, which lit_par_avrdude also needs while the verdict
 * is being prepared, to journal a fuse byte.
 */
#include "commands/passage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "commands/refus.h"
#include "journal/journal.h"

namespace quilbex {
namespace {

Verdict verdict(const Fin& fin) {
  // The longest message has 50 characters besides its number, so even an int of 11 characters fits
  // with the final null.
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

std::string resultat(const Fin& fin) {
  switch (fin.genre) {
    case Fin::Genre::introuvable:
      return resultat_absent();
    case Fin::Genre::signal:
      return resultat_interrompu(fin.valeur);
    case Fin::Genre::sortie:
      break;
  }
  return fin.valeur == 0 ? resultat_reussi() : resultat_echec(fin.valeur);
}

// The word after `option` in the vector: the programmer, the port, the part.
std::string mot_apres(const Vecteur& v, std::string_view option) {
  // Stopping one short of the end keeps v[i + 1] in range; an option in last place, or absent,
  // gives an empty word.
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i] == option) return v[i + 1];
  return "";
}

// The run's line appended and its message sent, before its verdict; a line
// that could not be written is said under the verdict.
Verdict consigne(const Vecteur& v, const Trace& t, const Fin& fin, const std::string& empreinte,
                 const std::string& octet) {
  Execution e;
  e.debut = fin.debut;
  e.utilisateur = utilisateur_reel();
  e.operation = t.operation;
  e.programmateur = mot_apres(v, "-c");
  e.port = mot_apres(v, "-P");
  e.puce = mot_apres(v, "-p");
  e.fichier = t.fichier;
  e.sha256 = empreinte;
  e.octet = octet;
  e.commande = ligne_affichee(v);
  e.resultat = resultat(fin);
  e.duree_ms = fin.duree_ms;
  Verdict dit = verdict(fin);
  if (const int erreur = journalise(t.racine, e))
    dit.suite = " JOURNAL NON ECRIT :" + raison_du_refus(erreur, chemin_donnees());
  return dit;
}

}  // namespace

void lance_outil(const Vecteur& v, bool efface, const Trace& trace) {
  passe_la_main(
      [&] {
        // Of the file it writes or verifies, as it was before.
        const std::string empreinte = trace.fichier.empty() ? "" : empreinte_sha256(trace.fichier);
        const Fin fin = execute(v, efface);
        return consigne(v, trace, fin, empreinte, trace.octet);
      },
      Retour::quitte);
}

Lecture lit_par_avrdude(const Vecteur& v, Retour retour, const Trace& trace) {
  Capture capture;
  Fin fin{};
  Lecture lecture{};
  // The function fills `fin` and `lecture` by reference; `arret` stays false until passe_la_main
  // returns, since its result comes only then.
  const bool arret = passe_la_main(
      [&] {
        fin = execute(v, true, &capture);
        lecture = {fin.genre == Fin::Genre::sortie && fin.valeur == 0, capture.debut, capture.octets, false};
        // `lecture` must be filled before this. A reading that does not parse leaves the journal's
        // byte empty, as does a run that did not ask for it.
        const std::optional<std::vector<int>> octet = trace.octet_lu ? octets_lus(lecture, 1) : std::nullopt;
        return consigne(v, trace, fin, "", octet ? octet_hexa(octet->front()) : "");
      },
      retour);
  lecture.arret = arret;
  return lecture;
}

void lit_eeprom(const Vecteur& v, const std::function<bool(std::string_view octets)>& ecrit, const Trace& trace) {
  passe_la_main(
      [&] {
        Capture capture;
        capture.garde = EEPROM_MAX;
        capture.montre = false;
        const Fin fin = execute(v, false, &capture);
        // `octets` counts all that was written while `debut` holds at most EEPROM_MAX bytes, so a
        // larger count means a truncated copy. Zero bytes is refused too, even with status 0.
        const bool lue =
            fin.genre == Fin::Genre::sortie && fin.valeur == 0 && capture.octets > 0 && capture.octets <= EEPROM_MAX;
        // The short circuit keeps `ecrit` from being called at all unless the read was complete.
        const bool ecrite = lue && ecrit(capture.debut);
        // The file as the program left it.
        Verdict dit = consigne(v, trace, fin, empreinte_sha256(trace.fichier), "");
        if (!ecrite) dit.refus = " RIEN N'EST ECRIT ";
        return dit;
      },
      Retour::quitte);
}

std::optional<std::vector<int>> octets_lus(const Lecture& l, std::size_t n) {
  // More bytes counted than kept means the end is lost, and a number could be cut in the middle.
  if (!l.reussie || l.octets > l.sortie.size()) return std::nullopt;
  std::string_view s = l.sortie;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  std::vector<int> octets;
  for (std::size_t i = 0; i < n; ++i) {
    // The last word takes all that remains, so surplus values fail the checks below: with n = 1,
    // "0x1e,0x95" is one word of 9 characters.
    const std::size_t fin = i + 1 < n ? s.find(',') : s.size();
    if (fin == std::string_view::npos) return std::nullopt;
    const std::string_view mot = s.substr(0, fin);
    // One or two digits after 0x, which bounds each value to 255.
    if (mot.size() < 3 || mot.size() > 4 || mot.substr(0, 2) != "0x") return std::nullopt;
    int octet = 0;
    for (char c : mot.substr(2)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      // For 0x1e: 1, then 1 * 16 + 14 = 30.
      octet = octet * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    octets.push_back(octet);
    // Drops the word and its comma; after the last word there is no comma, hence the min.
    s.remove_prefix(std::min(fin + 1, s.size()));
  }
  return octets;
}

}  // namespace quilbex

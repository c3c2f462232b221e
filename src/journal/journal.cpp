#include "journal/journal.h"

#include <pwd.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace quilbex {
namespace {

// The longest field written: twelve of them, every byte a doubled quote,
// still make a line within LIGNE_MAX.
constexpr std::size_t CHAMP_MAX = 160;
static_assert(CHAMPS_JOURNAL * (2 * CHAMP_MAX + 2) + (CHAMPS_JOURNAL - 1) + 2 <= LIGNE_MAX,
              "a line of fields cut to CHAMP_MAX fits in one write");
constexpr mode_t MODE_JOURNAL = 0664;

bool a_citer(char c) { return c == ',' || c == '"' || static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }

// The screen tests run the program hundreds of times: a test build sends
// nothing to the host's system log unless the test that watches the
// message asks for it.
bool au_journal_du_systeme() {
#ifdef QUILBEX_CONSTRUCTION_DE_TEST
  return std::getenv("QUILBEX_TEST_SYSLOG") != nullptr;
#else
  return true;
#endif
}

}  // namespace

std::string resultat_reussi() { return "REUSSI"; }
std::string resultat_echec(int code) { return "ECHEC " + std::to_string(code); }
std::string resultat_interrompu(int signal) { return "INTERROMPU " + std::to_string(signal); }
std::string resultat_absent() { return "ABSENT"; }

std::string date_iso(std::time_t t) {
  struct tm local {};
  localtime_r(&t, &local);
  char texte[40];
  const std::size_t n = std::strftime(texte, sizeof texte, "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string date(texte, n);
  // ISO 8601's extended form: +01:00, not +0100.
  if (date.size() >= 5) date.insert(date.size() - 2, ":");
  return date;
}

std::string utilisateur_reel() {
  const uid_t uid = getuid();
  if (const struct passwd* pw = getpwuid(uid); pw != nullptr && pw->pw_name != nullptr && *pw->pw_name != '\0')
    return pw->pw_name;
  return std::to_string(uid);
}

std::string champ_csv(std::string_view champ) {
  if (std::none_of(champ.begin(), champ.end(), a_citer)) return std::string(champ);
  std::string cite = "\"";
  for (char c : champ) cite += c == '"' ? std::string("\"\"") : std::string(1, c);
  return cite + "\"";
}

std::string ligne_journal(const Execution& e) {
  const std::array<std::string, CHAMPS_JOURNAL> champs = {
      date_iso(e.debut), e.utilisateur, e.operation, e.programmateur, e.port,     e.puce,
      e.fichier,         e.sha256,      e.octet,     e.commande,      e.resultat, std::to_string(e.duree_ms)};
  std::string ligne;
  for (std::size_t i = 0; i < champs.size(); ++i)
    ligne += (i == 0 ? "" : ",") + champ_csv(std::string_view(champs[i]).substr(0, CHAMP_MAX));
  return ligne + "\r\n";
}

std::string message_systeme(const Execution& e) {
  return e.operation + " part=" + e.puce + " fichier=" + e.fichier + " sha256=" + e.sha256 + " octet=" + e.octet +
         " resultat=" + e.resultat;
}

int priorite_systeme(const Execution& e) { return e.resultat == resultat_reussi() ? LOG_INFO : LOG_WARNING; }

int ecrit_ligne_journal(const Dossier& racine, const Execution& e) {
  return ajoute_au_fichier(racine, NOM_JOURNAL, ENTETE_JOURNAL, ligne_journal(e), MODE_JOURNAL);
}

int journalise(const Dossier& racine, const Execution& e) {
  const int erreur = ecrit_ligne_journal(racine, e);
  if (au_journal_du_systeme()) {
    // Opened and closed around the one message, so that no tool started
    // later finds the log's socket open.
    openlog("quilbex", 0, LOG_USER);
    syslog(priorite_systeme(e), "%s", message_systeme(e).c_str());
    closelog();
  }
  return erreur;
}

}  // namespace quilbex

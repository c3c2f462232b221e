// Choosing the programmer that every avrdude run names after -c: one of the
// menu's four, or any id of the installed avrdude.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "commands/commands.h"
#include "commands/refus.h"
#include "form/form.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "tool/tool.h"

namespace quilbex {
namespace {

struct Programmateur {
  const char* item;
  const char* id;
  const char* message;
};

constexpr std::array<Programmateur, 4> programmateurs = {{
    {"PONY-STK200", "pony-stk200", " VALEUR ENREGISTRE PONY-STK200 "},
    {"DAPA       ", "dapa", " VALEUR ENREGISTRE DAPA        "},
    {"STK200     ", "stk200", " VALEUR ENREGISTRE STK200      "},
    {"DT006      ", "dt006", " VALEUR ENREGISTRE DT006       "},
}};
constexpr const char* QUITTER = "QUITTER    ";
constexpr int ITEMS = static_cast<int>(programmateurs.size()) + 1;
constexpr int CHOIX_QUITTER = ITEMS;
constexpr int LARGEUR = 11;

constexpr const char* AIDE = " <F2> AUTRE PROGRAMMATEUR ";
constexpr const char* INTERROGATION = " INTERROGATION D'avrdude ";
constexpr const char* ECHEC = " ECHEC : FICHIER NON ENREGISTRE";
constexpr const char* INCONNU = " PROGRAMMATEUR INCONNU D'avrdude ";
constexpr const char* INTROUVABLE = " PROGRAMME avrdude INTROUVABLE ";
constexpr const char* MUET = " avrdude NE REPOND PAS ";
constexpr const char* TROP = " avrdude REPOND TROP ";
constexpr const char* ATTENTION = " ATTENTION : INCONNU DE CET avrdude ";
constexpr const char* AIDE_FORMULAIRE = " <F1>=VALID ";
constexpr int LIGNE_AIDE = 21, COLONNE_AIDE = 20, LARGEUR_AIDE = 40;
constexpr int LIGNE_MESSAGE = 15, LIGNE_AVERTISSEMENT = 16, COLONNE_MESSAGE = 34;
constexpr std::size_t LONGUEUR_CONFIRMATION = 31;

// The messages beside the menu: row 15 says what the last choice did, row
// 16, in pair 3, whether the installed avrdude knows the id saved or why
// a save was refused.
struct Messages {
  std::string texte;  // on row 15
  int pair = BLEU;
  std::string dessous;  // on row 16

  static void blanc(int row, int col, std::size_t n) {
    if (n > 0) sendung(NOIR, row, col, std::string(n, ' ').c_str());
  }
  void ajoute(const std::string& t) {
    blanc(LIGNE_AVERTISSEMENT, COLONNE_MESSAGE, dessous.size());
    sendung(ROUGE, LIGNE_AVERTISSEMENT, COLONNE_MESSAGE, t.c_str());
    dessous = t;
  }
  void dit(int p, const std::string& t) {
    ajoute("");
    if (texte.size() > t.size())
      blanc(LIGNE_MESSAGE, COLONNE_MESSAGE + static_cast<int>(t.size()), texte.size() - t.size());
    sendung(p, LIGNE_MESSAGE, COLONNE_MESSAGE, t.c_str());
    texte = t;
    pair = p;
  }
  void echec(int erreur) {
    dit(ROUGE, ECHEC);
    ajoute(raison_du_refus(erreur, chemin_donnees()));
  }
};

// As the menu's own confirmations: the id in upper case, blanks to 31
// characters and at least one.
std::string confirmation(const std::string& id) {
  std::string texte = " VALEUR ENREGISTRE " + id;
  std::transform(texte.begin(), texte.end(), texte.begin(), [](unsigned char c) { return std::toupper(c); });
  texte += ' ';
  if (texte.size() < LONGUEUR_CONFIRMATION) texte.resize(LONGUEUR_CONFIRMATION, ' ');
  return texte;
}

// The id typed: the field's text up to its first blank.
std::string id_tape() {
  const std::string champ(p.values, static_cast<std::size_t>(ID_MAX));
  return champ.substr(0, champ.find(' '));
}

// F8 or Escape while avrdude is asked gives the question up.
bool abandon_demande() {
  while (const std::optional<Touche> t = touche_tapee())
    if (t->action == Action::annule) return true;
  return false;
}

// avrdude asked, with what the operator types meanwhile dropped.
Identification interroge(const std::string& id) {
  const Veille veille{STDIN_FILENO, abandon_demande};
  const Identification i = identifie_programmateur(id, &veille);
  oublie_les_touches();
  return i;
}

void choisit_dans_le_menu(const Donnees& d, const Programmateur& pr, Messages& m) {
  if (const int erreur = ecrit_programmateur(d, pr.id)) return m.echec(erreur);
  m.dit(BLEU, pr.message);
  sendung(BLEU, LIGNE_AVERTISSEMENT, COLONNE_MESSAGE, INTERROGATION);
  m.dessous = INTERROGATION;
  const Identification i = interroge(pr.id);
  m.ajoute(i.examen != Examen::connu && i.examen != Examen::abandonne ? ATTENTION : "");
}

std::string interrompu(int signal) { return " avrdude INTERROMPU (SIGNAL " + std::to_string(signal) + ") "; }

// What row 15 says of an id that the form's question did not save.
std::string non_enregistre(const Identification& i) {
  switch (i.examen) {
    case Examen::introuvable:
      return INTROUVABLE;
    case Examen::muet:
      return MUET;
    case Examen::bavard:
      return TROP;
    case Examen::interrompu:
      return interrompu(i.signal);
    default:
      return INCONNU;
  }
}

void enregistre_autre(const Donnees& d, Messages& m) {
  const Messages avant = m;
  m.dit(BLEU, INTERROGATION);
  const Identification i = interroge(id_tape());
  if (i.examen == Examen::abandonne) {
    m.dit(avant.pair, avant.texte);
    return m.ajoute(avant.dessous);
  }
  if (i.examen != Examen::connu) return m.dit(ROUGE, non_enregistre(i));
  if (const int erreur = ecrit_programmateur(d, i.id)) return m.echec(erreur);
  m.dit(BLEU, confirmation(i.id));
}

// The one-field form over the hint row: only an id that avrdude knows is
// saved, in avrdude's own spelling.
void choisit_un_autre(const Donnees& d, Messages& m) {
  init(20, ' ');
  m6();
  masque();
  sendung(CYAN, LIGNE_AIDE, 48, AIDE_FORMULAIRE);
  if (verif() == 0) enregistre_autre(d, m);
  Messages::blanc(LIGNE_AIDE, COLONNE_AIDE, LARGEUR_AIDE);
  sendung(BLEU, LIGNE_AIDE, COLONNE_AIDE, AIDE);
}

}  // namespace

void prog() {
  std::array<const char*, ITEMS> items{};
  for (std::size_t i = 0; i < programmateurs.size(); ++i) items[i] = programmateurs[i].item;
  items[programmateurs.size()] = QUITTER;
  charge_menu<LARGEUR>(items);
  // The id form writes its template over p.mask: the menu reads its own copy.
  const std::string table(p.mask, static_cast<std::size_t>(ITEMS * LARGEUR));
  const Donnees d = ouvre_donnees();
  sendung(BLEU, LIGNE_AIDE, COLONNE_AIDE, AIDE);
  Messages m;
  // Which programmer is stored, until the first message of a choice.
  if (const std::string actuel = lit_programmateur(d).value_or(""); !actuel.empty())
    m.dit(BLEU, " ACTUEL : " + actuel + " ");

  for (int choix = 0; choix != CHOIX_QUITTER;) {
    choix = fenetre(table.c_str(), ITEMS, LARGEUR, 20, 13, true);
    if (choix == AUTRE_CHOIX) {
      choisit_un_autre(d, m);
    } else if (choix >= 1 && choix < CHOIX_QUITTER) {
      choisit_dans_le_menu(d, programmateurs[static_cast<std::size_t>(choix - 1)], m);
    }
  }
}

}  // namespace quilbex

// Choosing the programmer that every avrdude run names after -c: one of the
// menu's four, or any id of the installed avrdude.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "commands/commands.h"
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
constexpr const char* ATTENTION = " ATTENTION : INCONNU DE CET avrdude ";
constexpr const char* AIDE_FORMULAIRE = " <F1>=VALID ";
constexpr int LIGNE_AIDE = 21, COLONNE_AIDE = 20, LARGEUR_AIDE = 40;
constexpr int LIGNE_MESSAGE = 15, LIGNE_AVERTISSEMENT = 16, COLONNE_MESSAGE = 34, LARGEUR_AVERTISSEMENT = 36;
constexpr std::size_t LONGUEUR_CONFIRMATION = 31;

// The messages beside the menu: row 15 says what the last choice did, row
// 16 whether the installed avrdude knows the id saved.
struct Messages {
  std::size_t longueur = 0;  // of the text on row 15

  void blanc(int row, int col, std::size_t n) const {
    if (n > 0) sendung(NOIR, row, col, std::string(n, ' ').c_str());
  }
  void dit(int pair, const std::string& texte) {
    blanc(LIGNE_AVERTISSEMENT, COLONNE_MESSAGE, LARGEUR_AVERTISSEMENT);
    if (longueur > texte.size())
      blanc(LIGNE_MESSAGE, COLONNE_MESSAGE + static_cast<int>(texte.size()), longueur - texte.size());
    sendung(pair, LIGNE_MESSAGE, COLONNE_MESSAGE, texte.c_str());
    longueur = texte.size();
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

// avrdude asked, with what the operator types meanwhile dropped.
Identification interroge(const std::string& id, int row, Messages& m) {
  if (row == LIGNE_MESSAGE)
    m.dit(BLEU, INTERROGATION);
  else
    sendung(BLEU, row, COLONNE_MESSAGE, INTERROGATION);
  const Identification i = identifie_programmateur(id);
  oublie_les_touches();
  return i;
}

void choisit_dans_le_menu(const Donnees& d, const Programmateur& pr, Messages& m) {
  if (ecrit_programmateur(d, pr.id) != 0) return m.dit(ROUGE, ECHEC);
  m.dit(BLEU, pr.message);
  const Identification i = interroge(pr.id, LIGNE_AVERTISSEMENT, m);
  m.blanc(LIGNE_AVERTISSEMENT, COLONNE_MESSAGE, LARGEUR_AVERTISSEMENT);
  if (i.examen != Examen::connu) sendung(ROUGE, LIGNE_AVERTISSEMENT, COLONNE_MESSAGE, ATTENTION);
}

// The one-field form over the hint row: only an id that avrdude knows is
// saved, in avrdude's own spelling.
void choisit_un_autre(const Donnees& d, Messages& m) {
  init(20, ' ');
  m6();
  masque();
  sendung(CYAN, LIGNE_AIDE, 48, AIDE_FORMULAIRE);
  if (verif() == 0) {
    const Identification i = interroge(id_tape(), LIGNE_MESSAGE, m);
    switch (i.examen) {
      case Examen::connu:
        if (ecrit_programmateur(d, i.id) == 0)
          m.dit(BLEU, confirmation(i.id));
        else
          m.dit(ROUGE, ECHEC);
        break;
      case Examen::introuvable:
        m.dit(ROUGE, INTROUVABLE);
        break;
      case Examen::muet:
      case Examen::bavard:
        m.dit(ROUGE, MUET);
        break;
      default:
        m.dit(ROUGE, INCONNU);
        break;
    }
  }
  m.blanc(LIGNE_AIDE, COLONNE_AIDE, LARGEUR_AIDE);
  sendung(BLEU, LIGNE_AIDE, COLONNE_AIDE, AIDE);
}

}  // namespace

void prog() {
  std::array<const char*, ITEMS> items{};
  for (std::size_t i = 0; i < programmateurs.size(); ++i) items[i] = programmateurs[i].item;
  items[programmateurs.size()] = QUITTER;
  charge_menu<LARGEUR>(items);
  const Donnees d = ouvre_donnees();
  sendung(BLEU, LIGNE_AIDE, COLONNE_AIDE, AIDE);
  Messages m;

  for (int choix = 0; choix != CHOIX_QUITTER;) {
    choix = fenetre(ITEMS, LARGEUR, 20, 13, true);
    if (choix == AUTRE_CHOIX) {
      choisit_un_autre(d, m);
      charge_menu<LARGEUR>(items);
    } else if (choix >= 1 && choix < CHOIX_QUITTER) {
      choisit_dans_le_menu(d, programmateurs[static_cast<std::size_t>(choix - 1)], m);
    }
  }
}

}  // namespace quilbex

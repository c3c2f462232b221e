// Choosing the programmer that every avrdude run names after -c.
#include <array>

#include "commands/commands.h"
#include "form/form.h"
#include "screen/screen.h"
#include "settings/settings.h"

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
constexpr int CHOIX_QUITTER = 5;
constexpr const char* ECHEC = " ECHEC : FICHIER NON ENREGISTRE";

}  // namespace

void prog() {
  std::array<const char*, 5> items{};
  for (std::size_t i = 0; i < programmateurs.size(); ++i) items[i] = programmateurs[i].item;
  items[4] = QUITTER;
  charge_menu(items, 11);
  const Donnees d = ouvre_donnees();

  for (int choix = 0; choix != CHOIX_QUITTER;) {
    choix = fenetre(5, 11, 20, 13);
    if (choix < 1 || choix > 4) continue;
    const Programmateur& pr = programmateurs[choix - 1];
    if (ecrit_programmateur(d, pr.id) == 0)
      sendung(BLEU, 15, 34, pr.message);
    else
      sendung(ROUGE, 15, 34, ECHEC);
  }
}

}  // namespace quilbex

// The main loop: the main menu, then exactly one command, until QUITTER.
#include "shell/los.h"

#include <array>

#include "commands/commands.h"
#include "form/form.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

struct Entree {
  const char* texte;
  void (*commande)();
};

constexpr std::array<Entree, 11> menu_principal = {{
    {"NOUV PROJET   ", nouv_projet},
    {"CHARGE  PRJ   ", charge_proj},
    {"ECRIRE .HEX   ", ecrit_hex},
    {"LIRE   .HEX   ", lit_hex},
    {"VERIF  .HEX   ", verif_hex},
    {"LOW BYTE      ", lbyte},
    {"HIGHT BYTE    ", hbyte},
    {"EXT. BYTE     ", ebyte},
    {"PROGRAMMATEUR ", prog},
    {"LIRE FUSIBLES ", lirebyte},
    {"QUITTER       ", nullptr},
}};
// The last entry's one-based number, 11 here, so QUITTER has to stay last in the table: the loop
// stops on it and its null command is not called.
constexpr int QUITTER = static_cast<int>(menu_principal.size());
constexpr int LARGEUR = 14;

}  // namespace

int los() {
  int choix = 0;
  while (choix != QUITTER) {
    newscreen();
    std::array<const char*, menu_principal.size()> textes{};
    for (std::size_t i = 0; i < menu_principal.size(); ++i) textes[i] = menu_principal[i].texte;
    charge_menu<LARGEUR>(textes);
    choix = fenetre(p.mask, QUITTER, LARGEUR, 4, 4, true);
    if (choix == AUTRE_CHOIX) journal();
    // The choice counts from 1 and the table from 0, so 1 runs nouv_projet and 10 runs lirebyte; a
    // value outside 1 to 10 calls no entry and, unless it is QUITTER, the menu comes back.
    if (choix >= 1 && choix < QUITTER) menu_principal[choix - 1].commande();
  }
  endscreen();
  return 0;
}

}  // namespace quilbex

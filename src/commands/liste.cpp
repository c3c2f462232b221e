/*
 * Runs a key loop that moves a highlight over the drawn rows until one is taken or the list is
 * given up. The result leaves the drawing callback through a captured index, which stays -1 on
 * cancel.
 */
#include "commands/liste.h"

#include <algorithm>

#include "screen/screen.h"

namespace quilbex {
namespace {

constexpr int PREMIERE = 4, DEBUT = 4, FIN = 79;

// The row across columns 4 to 78, its texts at 4, 20 and 31.
void dessine_ligne(const LigneListe& l, int i, bool en_avant) {
  std::string texte(FIN - DEBUT, ' ');
  const auto pose = [&](std::size_t col, const std::string& t) { texte.replace(col - DEBUT, t.size(), t); };
  // Later texts overwrite earlier ones: a 20-character valeur keeps its first 16 when au_20 has
  // four or more.
  pose(4, l.valeur);
  pose(20, l.au_20);
  pose(31, l.au_31);
  // A text running past column 78 lengthens the string, so it is cut back to 75 cells.
  texte.resize(FIN - DEBUT);
  sendung(en_avant ? ROUGE : CYAN, PREMIERE + i, DEBUT, texte.c_str());
}

}  // namespace

int choisit(const std::string& titre, const std::vector<LigneListe>& lignes, const char* note, std::size_t longueur,
            const char* trop_long) {
  // Rows past the sixteenth are neither drawn nor reachable.
  const int n = std::min(static_cast<int>(lignes.size()), LIGNES_LISTE);
  int choisi = -1;
  par_dessus([&] {
    sendung(CYAN, 2, 24, titre.c_str());
    for (int i = 0; i < n; ++i) dessine_ligne(lignes[static_cast<std::size_t>(i)], i, i == 0);
    if (note != nullptr) sendung(ROUGE, 20, 25, note);
    for (int choix = 0;;) {
      position(PREMIERE + choix, DEBUT);
      const Touche t = touche_plein_ecran();
      if (t.action == Action::annule) return;
      if (t.action == Action::entree) {
        if (lignes[static_cast<std::size_t>(choix)].valeur.size() <= longueur) {
          choisi = choix;
          return;
        }
        if (trop_long != nullptr) sendung(ROUGE, 20, 25, trop_long);
      }
      // A refused Enter also lands here with a step of 0, so its message stays and nothing is
      // redrawn.
      const int suivant = std::clamp(choix + (t.action == Action::bas) - (t.action == Action::haut), 0, n - 1);
      if (suivant == choix) continue;
      dessine_ligne(lignes[static_cast<std::size_t>(choix)], choix, false);
      dessine_ligne(lignes[static_cast<std::size_t>(suivant)], suivant, true);
      choix = suivant;
    }
  });
  return choisi;
}

}  // namespace quilbex

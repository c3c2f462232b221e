// What a key asks of the program, whatever bytes the terminal sent for it.
#pragma once

namespace quilbex {

// The few things a key can ask of the program.
enum class Action {
  haut,
  bas,
  gauche,
  droite,
  debut,
  fin,
  insere,
  efface,
  recule,
  valide,
  annule,
  autre_choix,
  valeur_usine,
  entree,
  tabulation,
  caractere,
  autre
};

struct Touche {
  Action action = Action::autre;
  char caractere = 0;        // for Action::caractere: 32 to 126
  bool echappement = false;  // its bytes began with Escape
};

}  // namespace quilbex

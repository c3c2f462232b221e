// Creating a named project and loading one as the current project.
#include <string>

#include "commands/commands.h"
#include "commands/entete.h"
#include "commands/manquant.h"
#include "commands/refus.h"
#include "form/form.h"
#include "screen/screen.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

constexpr const char* AIDE_NOUVEAU = " <F1> SAUVEGARDE  <F8>SORTIE ";
constexpr const char* NOM_INVALIDE = " NOM DE PROJET INVALIDE ";
constexpr const char* ECHEC_ECRITURE = " ECHEC : PROJET NON ENREGISTRE ";
constexpr const char* AIDE_CHARGE = " <F1>=VALID ";
constexpr const char* INEXISTANT = " PROJET INEXISTANT ";

constexpr const char* PROJETS = " PROJETS : ";
constexpr const char* AUCUN = "AUCUN";
constexpr int LIGNE_LISTE = 10, COLONNE_LISTE = 20, ECART_LISTE = 15, COLONNES_LISTE = 4;

// The saved projects, four to a row from (10, 20); past the places there
// are, the last one says how many more.
void montre_projets(const ListeProjets& l) {
  sendung(BLEU, LIGNE_LISTE - 1, COLONNE_LISTE, PROJETS);
  if (l.total == 0) return sendung(NOIR, LIGNE_LISTE, COLONNE_LISTE, AUCUN);
  const bool trop = l.total > PROJETS_GARDES;
  const int montres = trop ? PROJETS_GARDES - 1 : l.gardes;
  const auto place = [](int i, int pair, const char* texte) {
    sendung(pair, LIGNE_LISTE + i / COLONNES_LISTE, COLONNE_LISTE + ECART_LISTE * (i % COLONNES_LISTE), texte);
  };
  for (int i = 0; i < montres; ++i) place(i, NOIR, l.noms[static_cast<std::size_t>(i)].c_str());
  if (trop) place(montres, NOIR, ("+ " + std::to_string(l.total - montres) + " AUTRES").c_str());
}

void avertit(const char* message) {
  sendung(ROUGE, 12, 40, message);
  touche_plein_ecran();
}

// A save refused: the message, and on `row_raison` why.
void dit_le_refus(int row, int col, int row_raison, const Donnees& d, int erreur) {
  sendung(ROUGE, row, col, ECHEC_ECRITURE);
  sendung(ROUGE, row_raison, col, raison_du_refus_projet(d, erreur).c_str());
}

void enregistre_projet() {
  const std::string nom = nom_projet(p.values);
  if (!nom_valide(nom)) return avertit(NOM_INVALIDE);
  const ProjectRecord record = fait_record(p.values);
  if (!hex_dans_le_repertoire(texte_slot(record, Slot::hex_file))) return avertit(HEX_HORS_REPERTOIRE);
  const Donnees d = ouvre_donnees();
  if (const int erreur = ecrit_projet(d, nom, record)) {
    dit_le_refus(12, 40, 13, d, erreur);
    touche_plein_ecran();
  }
}

}  // namespace

void nouv_projet() {
  sendung(BLEU, 23, 26, AIDE_NOUVEAU);
  init(60, ' ');
  m1();
  masque();
  if (verif() == 0) enregistre_projet();
  endscreen();
}

void charge_proj() {
  const Donnees d = ouvre_donnees();
  const ListeProjets projets = liste_projets(d);
  init(20, ' ');
  m2();
  masque();
  sendung(CYAN, 20, 34, AIDE_CHARGE);
  montre_projets(projets);
  if (verif() != 0) return;
  const std::string nom = nom_projet(p.values);
  int erreur = 0;
  const Copie copie = nom_valide(nom) ? cpfich(d, nom, &erreur) : Copie::source_illisible;
  if (copie == Copie::faite)
    dessine_entete_complet(lit_reglages(d));
  else if (copie == Copie::echec_ecriture)
    dit_le_refus(5, 30, 7, d, erreur);
  else
    sendung(ROUGE, 5, 30, INEXISTANT);
  touche_plein_ecran();
}

}  // namespace quilbex

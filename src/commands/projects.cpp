// Creating a named project and loading one as the current project.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/carte.h"
#include "commands/commands.h"
#include "commands/entete.h"
#include "commands/liste.h"
#include "commands/manquant.h"
#include "commands/passage.h"
#include "commands/refus.h"
#include "form/form.h"
#include "parts/parts.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "tool/ports.h"

namespace quilbex {
namespace {

constexpr const char* AIDE_NOUVEAU = " <F1> SAUVEGARDE  <F8>SORTIE ";
constexpr const char* AIDE_LISTES = " <F2> PORTS  <F3> LIRE LA PUCE ";
constexpr const char* PORTS_PRESENTS = " PORTS PRESENTS ";
constexpr const char* AUCUN_PORT = " AUCUN PORT SERIE USB BRANCHE ";
constexpr const char* PORT_TROP_LONG = " NOM DE PORT TROP LONG ";
constexpr const char* PROGRAMMATEUR_USB = " PROGRAMMATEUR USB ";
constexpr const char* PORT_VIDE = " PORT VIDE ";
constexpr const char* MUETTE = " PUCE MUETTE : CABLAGE, HORLOGE OU -B ? ";
constexpr const char* INCONNUE = " SIGNATURE INCONNUE : ";
constexpr const char* IMPOSSIBLE = " LECTURE IMPOSSIBLE ";
constexpr const char* TITRE_SIGNATURE = " SIGNATURE ";
// Any part whose protocol reaches the chip reads its signature: -F lets
// avrdude go on when it is not that part's.
constexpr const char* SONDE = "m328p";
constexpr const char* MOT_SIGNATURE = "signature:r:-:h";
// Cleared from the first column right of the main menu's frame, so that no
// message, moved left to fit, leaves a part behind.
constexpr int LIGNE_MESSAGE = 12, COLONNE_MESSAGE = 40, COLONNE_EFFACEE = 20;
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

// A message beside the form at (12, 40), or further left for one that would
// pass the last column there, never over the menu's frame (cut at the last
// column then); the row cleared first.
void dit(const std::string& message) {
  const int longueur = static_cast<int>(message.size());
  const int col = std::max(COLONNE_EFFACEE, std::min(COLONNE_MESSAGE, SCREEN_COLS - longueur));
  sendung(NOIR, LIGNE_MESSAGE, COLONNE_EFFACEE, std::string(SCREEN_COLS - COLONNE_EFFACEE, ' ').c_str());
  sendung_n(ROUGE, LIGNE_MESSAGE, col, message.c_str(), SCREEN_COLS - col);
}

void efface_message() { dit(""); }

void avertit(const char* message) {
  dit(message);
  touche_plein_ecran();
}

// A save refused: the message, and on `row_raison` why.
void dit_le_refus(int row, int col, int row_raison, const Donnees& d, int erreur) {
  sendung(ROUGE, row, col, ECHEC_ECRITURE);
  sendung(ROUGE, row_raison, col, raison_du_refus_projet(d, erreur).c_str());
}

// The form's fields, field k holding slot k - 1 of the record.
constexpr int CHAMP_PORT = 2, CHAMP_UC = 3, CHAMP_BAUDS = 4, CHAMP_HORLOGE = 5, CHAMP_RESET = 6;

void masque_projet() {
  masque();
  sendung(p.label_pair, p.row[CHAMP_RESET], p.label_col[CHAMP_RESET], LABEL_1200_BD);
}

// An option's field that fails its rule.
bool option_refusee(int champ) {
  if (champ < CHAMP_BAUDS) return false;
  return !option_valide(fait_record(p.values), static_cast<Slot>(champ - 1));
}

// A field's value set as if typed, blank-padded, and drawn.
void remplit(int champ, const std::string& texte) {
  char* v = p.values + p.value_start[champ];
  const int largeur = p.width[champ];
  for (int i = 0; i < largeur; ++i)
    v[i] = i < static_cast<int>(texte.size()) ? texte[static_cast<std::size_t>(i)] : ' ';
  sendung_n(p.value_pair, p.row[champ], p.value_col[champ], v, largeur);
}

// F2: the port chosen among those plugged in goes into the PORT field.
int choisit_port() {
  std::vector<LigneListe> lignes;
  for (const PortPresent& port : ports_presents())
    if (static_cast<int>(lignes.size()) < LIGNES_LISTE - 1) lignes.push_back({port.chemin, port.usb, port.nom});
  const char* note = lignes.empty() ? AUCUN_PORT : nullptr;
  lignes.push_back({"usb", "", PROGRAMMATEUR_USB});
  const int choix = choisit(PORTS_PRESENTS, lignes, note, TEXTE_SLOT, PORT_TROP_LONG);
  if (choix >= 0) remplit(CHAMP_PORT, lignes[static_cast<std::size_t>(choix)].valeur);
  return CHAMP_PORT;
}

// 1E 95 0F
std::string en_hexa(const std::vector<int>& octets) {
  std::string texte;
  for (int o : octets) {
    char h[4];
    std::snprintf(h, sizeof h, "%02X", o);
    texte += (texte.empty() ? "" : " ") + std::string(h);
  }
  return texte;
}

// The run that reads the signature, with the form's settings, recorded in
// the journal of `racine`: nothing when the board does not come back from
// its reset.
std::optional<Lecture> lit_signature(const std::string& programmateur, const ProjectRecord& f, const Dossier& racine) {
  const Partie* partie = partie_avrdude(texte_slot(f, Slot::uc));
  Cible c{programmateur,
          texte_slot(f, Slot::port),
          partie != nullptr ? std::string(partie->id) : SONDE,
          texte_slot(f, Slot::baud),
          texte_slot(f, Slot::bitclock),
          true,
          option_valide(f, Slot::reset1200) && !texte_slot(f, Slot::reset1200).empty()};
  if (!port_du_run(c)) return std::nullopt;
  return lit_par_avrdude(vecteur(c, MOT_SIGNATURE), Retour::garde, {racine, "LIRE SIGNATURE", ""});
}

// F3: the part read from the chip goes into the UC field.
int detecte_partie() {
  for (int champ : {CHAMP_BAUDS, CHAMP_HORLOGE})
    if (option_refusee(champ)) return champ;
  const ProjectRecord f = fait_record(p.values);
  const Donnees d = ouvre_donnees();
  // The form's fields stand for the project: only the programmer file is
  // read, and run by root, judged as every device command judges it.
  Reglages r;
  r.programmateur = lit_programmateur(d, &r.auteur_programmateur);
  const std::string programmateur = id_programmateur(r);
  const std::optional<std::string> etranger = refus_etranger(r);
  const std::string manque = programmateur.empty()               ? PAS_DE_PROGRAMMATEUR
                             : etranger                          ? *etranger
                             : texte_slot(f, Slot::port).empty() ? PORT_VIDE
                                                                 : "";
  efface_message();
  if (!manque.empty()) {
    avertit(manque.c_str());
    efface_message();
    return CHAMP_UC;
  }
  const std::optional<Lecture> l = lit_signature(programmateur, f, d.racine);
  if (!l) return CHAMP_UC;
  const std::optional<std::vector<int>> octets = octets_lus(*l, 3);
  if (!octets) {
    dit(IMPOSSIBLE);
    return CHAMP_UC;
  }
  const std::array<unsigned char, 3> signature = {static_cast<unsigned char>((*octets)[0]),
                                                  static_cast<unsigned char>((*octets)[1]),
                                                  static_cast<unsigned char>((*octets)[2])};
  constexpr std::array<unsigned char, 3> zeros = {0x00, 0x00, 0x00}, uns = {0xff, 0xff, 0xff};
  if (signature == zeros || signature == uns) {
    dit(MUETTE);
    return CHAMP_UC;
  }
  const std::vector<const Partie*> parties = parties_de_signature(signature);
  if (parties.empty()) {
    dit(INCONNUE + en_hexa(*octets) + " ");
    return CHAMP_UC;
  }
  std::vector<LigneListe> lignes;
  for (const Partie* partie : parties) lignes.push_back({partie->id, partie->nom, ""});
  const int choix = choisit(TITRE_SIGNATURE + en_hexa(*octets) + " ", lignes, nullptr, TEXTE_SLOT, nullptr);
  if (choix >= 0) remplit(CHAMP_UC, lignes[static_cast<std::size_t>(choix)].valeur);
  return CHAMP_UC;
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
  sendung(BLEU, 22, 26, AIDE_LISTES);
  init(VALEURS_PROJET, ' ');
  m1();
  masque_projet();
  int champ = 0;
  for (;;) {
    const int r = verif({true, true}, champ, option_refusee);
    if (r == 0) enregistre_projet();
    if (r == 0 || r == ABANDON) break;
    champ = r == LIRE_PUCE ? choisit_port() : detecte_partie();
  }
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

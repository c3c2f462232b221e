// Setting one fuse byte bit by bit and writing it, and reading the bytes of
// the chip, every bit named as the project's part names it.
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "commands/carte.h"
#include "commands/commands.h"
#include "commands/entete.h"
#include "commands/manquant.h"
#include "commands/passage.h"
#include "form/form.h"
#include "parts/parts.h"
#include "screen/screen.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

// One row per fuse byte: its write command, what a part without it shows,
// its column of the summary and its name in the journal.
struct Fusible {
  const char* titre;
  void (*formulaire)();
  int octet;           // in the part's table
  const char* absent;  // on a part without that byte
  const char* resume;  // the summary's head, before the byte or the failure
  int colonne;         // of the summary
  const char* nom;     // ECRIRE FUSIBLE and LIRE FUSIBLE are followed by it
};

constexpr std::array<Fusible, 3> fusibles = {{
    {"LOW BYTE FUSE      NON PROGRAMME=1 PROGRAMME=0         ", m3, OCTET_BAS, " PAS D'OCTET BAS SUR CETTE PUCE ",
     " BAS : ", 4, "BAS"},
    {"HIGHT BYTE FUSE    NON PROGRAMME=1 PROGRAMME=0         ", m4, OCTET_HAUT, " PAS D'OCTET HAUT SUR CETTE PUCE ",
     " HAUT : ", 28, "HAUT"},
    {"EXTEND BYTE FUSE   NON PROGRAMME=1 PROGRAMME=0         ", m5, OCTET_ETENDU, " PAS D'OCTET ETENDU SUR CETTE PUCE ",
     " ETENDU : ", 52, "ETENDU"},
}};
static_assert(fusibles[OCTET_BAS].octet == OCTET_BAS && fusibles[OCTET_HAUT].octet == OCTET_HAUT &&
                  fusibles[OCTET_ETENDU].octet == OCTET_ETENDU,
              "each byte's row at its index");

constexpr const char* INVITE = "  <F1> PROJ OK  <AUTRE>REJET  ";
constexpr const char* EFFACE_INVITE = "                              ";
constexpr const char* AIDE = "      F1=VALIDATION             F8=ECHAP               ";
constexpr const char* AIDE_F2_F3 = "      F2=LIRE LA PUCE           F3=VALEUR D'USINE      ";
constexpr const char* AIDE_F2 = "      F2=LIRE LA PUCE                                  ";
constexpr const char* CONFIRME = " <F1> ECRIRE LE BIT FUSIBLE :      <F8> ANNULE ";
constexpr const char* SANS_OCTET = " PAS D'OCTET LISIBLE SUR CETTE PUCE ";
constexpr const char* INCONNUE = " BITS NON NOMMES : PUCE INCONNUE ";
constexpr const char* USINE = " VALEUR D'USINE : ";
constexpr const char* SUR_LA_PUCE = " SUR LA PUCE : ";
constexpr const char* IMPOSSIBLE = " LECTURE IMPOSSIBLE ";
constexpr const char* DOUTEUSE = " LECTURE DOUTEUSE : 0x0 ";
constexpr const char* LUS = " FUSIBLES LUS SUR LA PUCE ";
constexpr const char* ECHEC = "ECHEC ";
constexpr const char* DOUTEUX = "DOUTEUX ";
constexpr const char* CONTINUER = "  UNE TOUCHE POUR CONTINUER   ";
// Columns 24 to 78 of a row.
constexpr const char* EFFACE_LIGNE = "                                                       ";

constexpr int LIGNE_BIT_7 = 4;
constexpr int COLONNE_NOMS = 24;
constexpr int LIGNE_MESSAGE = 13;
constexpr int LIGNE_AVERTISSEMENT = 16;
constexpr int LIGNE_RESUME = 8;
constexpr int LIGNE_AMORCE = 12;

// The warnings for the byte to write, one line each from row 16.
void avertit(const Partie& partie, const Fusible& f, int octet) {
  int ligne = LIGNE_AVERTISSEMENT;
  for (const std::string& texte : avertissements(partie, f.octet, octet))
    sendung(ROUGE, ligne++, COLONNE_NOMS, texte.c_str());
}

// The boot section the byte selects, where it holds the BOOTSZ bits.
void dessine_amorce(const Partie& partie, const Fusible& f, int octet) {
  const std::optional<Amorce> a = amorce(partie, f.octet, octet);
  if (!a) return;
  char adresse[16];
  std::snprintf(adresse, sizeof adresse, "0x%X", a->adresse);
  const std::string texte = " AMORCE : " + std::to_string(a->taille) + " OCTETS A " + adresse + " ";
  sendung(BLEU, LIGNE_AMORCE, COLONNE_NOMS, texte.c_str());
}

// Bit n's name as the fuse screens write it, 8 characters: a longer name
// cut to 7 (its first 6 and its digit, or its first 7), the low byte's
// shorter names after a blank.
std::string nom_ecrit(const Partie* partie, int octet, int n) {
  const std::string_view nom = partie != nullptr ? nom_du_bit(partie->fusibles[octet], n) : std::string_view();
  if (nom.empty()) return "BIT    " + std::to_string(n);
  std::string ecrit(nom);
  if (nom.size() > 8)
    ecrit = std::isdigit(static_cast<unsigned char>(nom.back())) ? ecrit.substr(0, 6) + nom.back() : ecrit.substr(0, 7);
  if (octet == OCTET_BAS && ecrit.size() < 8) ecrit = " " + ecrit;
  ecrit.resize(8, ' ');
  return ecrit;
}

// Rows 4 to 11, bit 7 first; the bits of `en_rouge` in pair 3.
void dessine_noms(const Partie* partie, int octet, int en_rouge) {
  for (int k = 0; k < 8; ++k) {
    const int n = 7 - k;
    const int pair = ((en_rouge >> n) & 1) != 0 ? ROUGE : CYAN;
    sendung(pair, LIGNE_BIT_7 + k, COLONNE_NOMS, nom_ecrit(partie, octet, n).c_str());
  }
}

void message(int pair, const std::string& texte) {
  sendung(NOIR, LIGNE_MESSAGE, COLONNE_NOMS, EFFACE_LIGNE);
  sendung(pair, LIGNE_MESSAGE, COLONNE_NOMS, texte.c_str());
}

// The eight fields hold the bits of a byte, bit 7 first.
void pose_bits(int octet) {
  for (int k = 0; k < 8; ++k) p.values[k] = ((octet >> (7 - k)) & 1) != 0 ? '1' : '0';
  masque();
}

// The byte a read wrote on standard output.
std::optional<int> octet_lu(const Lecture& l) {
  const std::optional<std::vector<int>> octets = octets_lus(l, 1);
  if (!octets) return std::nullopt;
  return octets->front();
}

struct Ouverture {
  Donnees donnees;  // kept for the journal of the runs
  Reglages reglages;
  bool accepte;
  const Partie* partie;  // nullptr: a part the table does not hold
  Cible cible;
};

// Short header, then the prompt; a missing settings file runs nothing.
std::optional<Ouverture> ouvre() {
  Donnees d = ouvre_donnees();
  Reglages r = lit_reglages(d);
  Ouverture o{std::move(d), std::move(r), false, nullptr, {}};
  dessine_entete_court(o.reglages);
  if (!reglages_presents(o.reglages, false, 20, 25) || !reglages_surs(o.reglages)) return std::nullopt;
  o.partie = partie(texte_projet(o.reglages, Slot::uc));
  o.cible = cible(o.reglages);
  sendung(ROUGE, 20, 25, INVITE);
  o.accepte = est_valide(touche_plein_ecran());
  sendung(NOIR, 20, 25, EFFACE_INVITE);
  return o;
}

// What one read of a fuse byte gave: a byte of 0 is what the Arduino
// bootloaders answer to every fuse read.
enum class Resultat { pas_lu, echec, douteux, lu };
struct Releve {
  Resultat resultat = Resultat::pas_lu;
  int octet = 0;
};

Releve releve(const Lecture& l) {
  const std::optional<int> octet = octet_lu(l);
  if (!octet) return {Resultat::echec, 0};
  return {*octet == 0 ? Resultat::douteux : Resultat::lu, *octet};
}

// One read of the chip's byte, recorded, the screen coming back as `retour`
// asks.
Lecture lit_l_octet(const Ouverture& o, const Cible& c, const Fusible& f, Retour retour) {
  const Trace trace{o.donnees.racine, std::string("LIRE FUSIBLE ") + f.nom, "", "", true};
  return lit_par_avrdude(vecteur(c, mot_fusible_lu(memoire_fusible(o.partie, f.octet))), retour, trace);
}

// F2: the byte read from the chip into the fields, its screen drawn again
// after the run. The byte taken, if any.
std::optional<int> lit_la_puce(const Ouverture& o, const Fusible& f) {
  Cible c = o.cible;
  if (!port_du_run(c)) return std::nullopt;
  const Lecture l = lit_l_octet(o, c, f, Retour::garde);
  const Releve r = releve(l);
  if (r.resultat != Resultat::lu) {
    message(ROUGE, r.resultat == Resultat::douteux ? DOUTEUSE : IMPOSSIBLE);
    return std::nullopt;
  }
  pose_bits(r.octet);
  message(BLEU, SUR_LA_PUCE + octet_hexa(r.octet) + " ");
  return r.octet;
}

void ecrit_fusible(const Fusible& f) {
  const std::optional<Ouverture> o = ouvre();
  if (!o || !o->accepte) return;
  if (!a_l_octet(o->partie, f.octet)) return refuse(20, 25, f.absent);
  const int usine = o->partie != nullptr ? o->partie->fusibles[f.octet].usine : -1;
  sendung(CYAN, 2, 24, f.titre);
  sendung(CYAN, 14, 24, AIDE);
  sendung(CYAN, 15, 24, usine >= 0 ? AIDE_F2_F3 : AIDE_F2);
  init(60, ' ');
  f.formulaire();
  dessine_noms(o->partie, f.octet, 0);
  if (o->partie == nullptr) sendung(ROUGE, 12, COLONNE_NOMS, INCONNUE);
  masque();
  std::optional<int> lu;  // the last byte read from the chip
  for (;;) {
    const int r = verif({true, usine >= 0});
    if (r == 0) break;
    if (r == ABANDON) return;
    if (r == VALEUR_USINE) {
      pose_bits(usine);
      message(BLEU, USINE + octet_hexa(usine) + " ");
    } else if (const std::optional<int> octet = lit_la_puce(*o, f)) {
      lu = octet;
    }
  }
  const int octet = bintoint(p.values);
  sendung(CYAN, 14, 24, CONFIRME);
  sendung(NOIR, 15, 24, EFFACE_LIGNE);
  if (lu) dessine_noms(o->partie, f.octet, octet ^ *lu);
  sendung(ROUGE, 14, 53, octet_hexa(octet).c_str());
  if (o->partie != nullptr) {
    dessine_amorce(*o->partie, f, octet);
    avertit(*o->partie, f, octet);
  }
  if (!est_valide(touche_plein_ecran())) return;
  Cible c = o->cible;
  const std::string mot = mot_fusible_ecrit(memoire_fusible(o->partie, f.octet), octet);
  sendung(ROUGE, 23, 1, ligne_affichee(vecteur(c, mot)).c_str());
  // The last chance to refuse the write.
  if (refuse_le_lancement(touche_plein_ecran())) return;
  if (!port_du_run(c)) return;
  lance_outil(vecteur(c, mot), true,
              {o->donnees.racine, std::string("ECRIRE FUSIBLE ") + f.nom, "", octet_hexa(octet)});
}

void dessine_colonne(const Partie* partie, const Fusible& f, const Releve& r) {
  const std::string tete = f.resume;
  switch (r.resultat) {
    case Resultat::pas_lu:
      return;
    case Resultat::echec:
      return sendung(ROUGE, LIGNE_RESUME, f.colonne, (tete + ECHEC).c_str());
    case Resultat::douteux:
      return sendung(ROUGE, LIGNE_RESUME, f.colonne, (tete + DOUTEUX).c_str());
    case Resultat::lu:
      break;
  }
  sendung(BLEU, LIGNE_RESUME, f.colonne, (tete + octet_hexa(r.octet) + " ").c_str());
  for (int k = 0; k < 8; ++k) {
    const int n = 7 - k;
    const int ligne = LIGNE_RESUME + 1 + k;
    sendung(CYAN, ligne, f.colonne, nom_ecrit(partie, f.octet, n).c_str());
    const bool un = ((r.octet >> n) & 1) != 0;
    sendung(un ? NOIR : ROUGE, ligne, f.colonne + 9, un ? "1" : "0");
  }
}

}  // namespace

void lbyte() { ecrit_fusible(fusibles[OCTET_BAS]); }
void hbyte() { ecrit_fusible(fusibles[OCTET_HAUT]); }
void ebyte() { ecrit_fusible(fusibles[OCTET_ETENDU]); }

void lirebyte() {
  const std::optional<Ouverture> o = ouvre();
  if (!o) return;
  if (o->accepte && o->partie != nullptr && o->partie->memoires == Memoires::aucune) return refuse(20, 25, SANS_OCTET);
  if (!o->accepte) return endscreen();
  // Once, before the first read.
  Cible c = o->cible;
  const bool revenue = port_du_run(c);
  endscreen();
  if (!revenue) return;
  std::array<Releve, fusibles.size()> releves{};
  bool un_octet = false;
  for (const Fusible& f : fusibles) {
    if (!a_l_octet(o->partie, f.octet)) continue;
    const Lecture l = lit_l_octet(*o, c, f, Retour::quitte);
    releves[f.octet] = releve(l);
    un_octet = un_octet || releves[f.octet].resultat != Resultat::echec;
    if (l.arret) break;
  }
  if (!un_octet) return;
  newscreen();
  sendung(CYAN, 2, 24, LUS);
  dessine_entete_court(o->reglages);
  for (const Fusible& f : fusibles)
    if (a_l_octet(o->partie, f.octet)) dessine_colonne(o->partie, f, releves[f.octet]);
  sendung(ROUGE, 20, 25, CONTINUER);
  touche_plein_ecran();
}

}  // namespace quilbex

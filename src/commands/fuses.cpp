// Setting one fuse byte bit by bit and writing it, and reading all three.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "commands/manquant.h"
#include "form/form.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "tool/tool.h"

namespace quilbex {
namespace {

struct Fusible {
  const char* titre;
  void (*formulaire)();
  const char* memoire;
};

constexpr Fusible fusible_bas = {"LOW BYTE FUSE      NON PROGRAMME=1 PROGRAMME=0         ", m3,
                                 "lfuse"};
constexpr Fusible fusible_haut = {"HIGHT BYTE FUSE    NON PROGRAMME=1 PROGRAMME=0         ", m4,
                                  "hfuse"};
constexpr Fusible fusible_etendu = {"EXTEND BYTE FUSE   NON PROGRAMME=1 PROGRAMME=0         ",
                                    m5, "efuse"};
constexpr std::array<const char*, 3> memoires_lues = {"lfuse", "hfuse", "efuse"};

// A byte that leaves the chip out of the programmer's reach: named before
// F1, one line each, in this order.
struct Avertissement {
  const Fusible* fusible;
  int masque;  // the bits that must all be 0
  const char* texte;
};

constexpr std::array<Avertissement, 3> avertissements = {{
    {&fusible_haut, 0x80, " ATTENTION : RSTDISBL=0 : PLUS DE PROGRAMMATION ISP "},
    {&fusible_haut, 0x40, " ATTENTION : DWEN=0 : PLUS DE PROGRAMMATION ISP "},
    {&fusible_bas, 0x0f, " ATTENTION : CKSEL=0000 : HORLOGE EXTERNE OBLIGATOIRE "},
}};
constexpr int LIGNE_AVERTISSEMENT = 16;

// The parts whose fuse bits the forms name rightly: elsewhere (ATmega8,
// ATmega16, 32, 644...) the same bits mean other things.
constexpr std::array<std::string_view, 12> famille_mx8 = {
    "m48", "m48p", "m48pb", "m88", "m88p", "m88pb", "m168", "m168p", "m168pb", "m328", "m328p", "m328pb"};

bool de_la_famille(std::string partie) {
  std::transform(partie.begin(), partie.end(), partie.begin(), [](unsigned char c) { return std::tolower(c); });
  if (partie.rfind("atmega", 0) == 0) partie = "m" + partie.substr(6);
  return std::find(famille_mx8.begin(), famille_mx8.end(), partie) != famille_mx8.end();
}

void avertit(const Fusible& f, const Reglages& r, int octet) {
  if (!de_la_famille(texte_projet(r, Slot::uc))) return;
  int ligne = LIGNE_AVERTISSEMENT;
  for (const Avertissement& a : avertissements)
    if (a.fusible == &f && (octet & a.masque) == 0) sendung(ROUGE, ligne++, 24, a.texte);
}

constexpr const char* INVITE = "  <F1> PROJ OK  <AUTRE>REJET  ";
constexpr const char* EFFACE_INVITE = "                              ";
constexpr const char* AIDE = "      F1=VALIDATION             F8=ECHAP               ";
constexpr const char* CONFIRME = " <F1> ECRIRE LE BIT FUSIBLE :      <F8> ANNULE ";

struct Ouverture {
  Reglages reglages;
  bool accepte;
};

// Short header, then the prompt; a missing settings file runs nothing.
std::optional<Ouverture> ouvre() {
  Ouverture o{entete_court(ouvre_donnees()), false};
  if (!reglages_presents(o.reglages, false, 20, 25)) return std::nullopt;
  sendung(ROUGE, 20, 25, INVITE);
  o.accepte = est_valide(touche_plein_ecran());
  sendung(NOIR, 20, 25, EFFACE_INVITE);
  return o;
}

int ecrit_fusible(const Fusible& f) {
  const std::optional<Ouverture> o = ouvre();
  if (!o || !o->accepte) return 0;
  sendung(CYAN, 2, 24, f.titre);
  sendung(CYAN, 14, 24, AIDE);
  init(60, ' ');
  f.formulaire();
  masque();
  if (verif() != 0) return 0;
  const int octet = bintoint(p.values);
  sendung(CYAN, 14, 24, CONFIRME);
  sendung(ROUGE, 14, 53, octet_hexa(octet).c_str());
  avertit(f, o->reglages, octet);
  if (!est_valide(touche_plein_ecran())) return 0;
  const Vecteur v = vecteur(o->reglages, mot_fusible_ecrit(f.memoire, octet));
  sendung(ROUGE, 23, 1, ligne_affichee(v).c_str());
  touche_plein_ecran();
  passe_la_main(v, true);
  return 0;
}

}  // namespace

int lbyte() { return ecrit_fusible(fusible_bas); }
int hbyte() { return ecrit_fusible(fusible_haut); }
int ebyte() { return ecrit_fusible(fusible_etendu); }

int lirebyte() {
  const std::optional<Ouverture> o = ouvre();
  if (!o) return 0;
  endscreen();
  if (!o->accepte) return 0;
  for (const char* memoire : memoires_lues)
    execute(vecteur(o->reglages, mot_fusible_lu(memoire)), true);
  return 0;
}

}  // namespace quilbex

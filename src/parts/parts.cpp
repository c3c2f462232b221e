/*
 * Finds parts in the generated table and reads fuse values against each part's own bit names.
 * Lookups return pointers to table entries, and bits are located by name through bit_nomme. An
 * octet argument indexes three-entry arrays unchecked, so callers must pass 0 to 2.
 */
#include "parts/parts.h"

#include "processus/message.h"

namespace quilbex {
namespace {

// A bit whose value leaves the chip out of the programmer's reach, wherever
// the part has a bit of that name; one line each, in this order.
struct Regle {
  std::string_view bit;
  int valeur;  // the dangerous one
  const char* texte;
};

constexpr std::array<Regle, 3> regles = {{
    {"RSTDISBL", 0, " ATTENTION : RSTDISBL=0 : PLUS DE PROGRAMMATION ISP "},
    {"DWEN", 0, " ATTENTION : DWEN=0 : PLUS DE PROGRAMMATION ISP "},
    {"SPIEN", 1, " ATTENTION : SPIEN=1 : PLUS DE PROGRAMMATION ISP "},
}};

int nombre_de_bits(unsigned masque) {
  int n = 0;
  // Each turn clears the lowest set bit, so 0x0f takes four turns and 0 takes none.
  for (; masque != 0; masque &= masque - 1) ++n;
  return n;
}

}  // namespace

const Partie* partie_avrdude(std::string_view uc) {
  for (const Partie& p : parties())
    if (egal_sans_casse(uc, p.id) || egal_sans_casse(uc, p.nom)) return &p;
  return nullptr;
}

std::vector<const Partie*> parties_de_signature(std::array<unsigned char, 3> signature) {
  std::vector<const Partie*> trouvees;
  for (const Partie& p : parties())
    if (p.signature == signature) trouvees.push_back(&p);
  return trouvees;
}

const Partie* partie(std::string_view uc) {
  const Partie* p = partie_avrdude(uc);
  // An unknown part gives the same nullptr as a missing one; a_l_octet and memoire_fusible both
  // accept it.
  return p != nullptr && !p->inconnue ? p : nullptr;
}

bool a_l_octet(const Partie* partie, int octet) { return partie == nullptr || partie->a[octet]; }

const char* memoire_fusible(const Partie* partie, int octet) {
  constexpr std::array<const char*, 3> memoires = {"lfuse", "hfuse", "efuse"};
  if (partie != nullptr && partie->memoires == Memoires::fuse) return "fuse";
  return memoires[octet];
}

std::string_view nom_du_bit(const OctetFusible& octet, int n) { return octet.noms[n]; }

int bit_nomme(const OctetFusible& octet, std::string_view nom) {
  // Unknown bits have empty names, so an empty search would match the first of them.
  if (nom.empty()) return -1;
  for (int n = 0; n < 8; ++n)
    if (nom_du_bit(octet, n) == nom) return n;
  return -1;
}

std::vector<std::string> avertissements(const Partie& partie, int octet, int valeur) {
  std::vector<std::string> lignes;
  const OctetFusible& o = partie.fusibles[octet];
  for (const Regle& r : regles) {
    const int n = bit_nomme(o, r.bit);
    // n is tested first because a shift by -1 is undefined. With DWEN at bit 6, 0x99 has that bit
    // at 0 and adds the warning.
    if (n >= 0 && ((valeur >> n) & 1) == r.valeur) lignes.emplace_back(r.texte);
  }
  // An octet_horloge of -1 equals no valid octet. With mask 0x0f, value 0xe0 leaves no bit set and
  // the line shows CKSEL=0000.
  if (octet == partie.octet_horloge && (valeur & partie.masque_horloge) == 0)
    lignes.push_back(" ATTENTION : CKSEL=" + std::string(nombre_de_bits(partie.masque_horloge), '0') +
                     " : HORLOGE EXTERNE OBLIGATOIRE ");
  return lignes;
}

std::optional<Amorce> amorce(const Partie& partie, int octet, int valeur) {
  const OctetFusible& o = partie.fusibles[octet];
  const int haut = bit_nomme(o, "BOOTSZ1"), bas = bit_nomme(o, "BOOTSZ0");
  if (haut < 0 || bas < 0 || partie.sections_amorce != 4 || partie.taille_amorce == 0) return std::nullopt;
  // BOOTSZ1..0 = 11 is the smallest section, each step down twice the size.
  const int pas = 3 - (((valeur >> haut) & 1) << 1 | ((valeur >> bas) & 1));
  // With a smallest section of 256 bytes, bits 10 give pas 1 and 512 bytes; bits 00 give pas 3 and
  // 2048.
  const unsigned taille = static_cast<unsigned>(partie.taille_amorce) << pas;
  // Keeps the unsigned subtraction below from wrapping, and also rejects a flash of 0.
  if (taille > partie.flash) return std::nullopt;
  return Amorce{taille, partie.flash - taille};
}

}  // namespace quilbex

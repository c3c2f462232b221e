// The settings files: each is opened, used and closed within one call,
// through the directory descriptors of the command that reads it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "settings/fichier_sur.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

// The text before the first byte that is no printable character.
std::string texte_imprimable(const char* debut, std::size_t max) {
  // `max` is tested first, so a slot filled to its last byte is not read past its end.
  std::size_t n = 0;
  while (n < max && imprimable(debut[n])) ++n;
  return std::string(debut, n);
}

// Mode 0644 gives `partage` false and 0664 gives true: write permission for the group or for
// others is enough.
void note_auteur(const struct stat& st, Auteur* auteur) {
  if (auteur != nullptr) *auteur = {st.st_uid, (st.st_mode & (S_IWGRP | S_IWOTH)) != 0};
}

// The status comes from the same read as the bytes, so the author noted is that of the content
// returned. A 45-byte file leaves the option slots NUL, which reads as no option set. When the
// read fails, `auteur` is left as it was.
std::optional<ProjectRecord> lit_record(const Donnees& d, const std::string& nom, Auteur* auteur = nullptr) {
  struct stat st {};
  const std::optional<std::string> contenu = lit_fichier(d.projets, nom, RECORD_OPTIONS, &st);
  if (!contenu) return std::nullopt;
  note_auteur(st, auteur);
  ProjectRecord r{};
  contenu->copy(r.data(), r.size());
  return r;
}

const char* slot_de(const ProjectRecord& r, Slot slot) { return r.data() + static_cast<int>(slot) * SLOT; }

// The text of an option's slot, when nothing but NULs follows it.
std::optional<std::string_view> texte_option(const ProjectRecord& r, Slot slot) {
  // All 15 bytes are examined, not just the 14 of text. With no NUL at all, `find` gives npos and
  // the minimum turns it into 15, so the whole slot is the text. 9600 followed by NULs gives 9600,
  // but 96, a NUL and then a 5 gives nothing.
  const std::string_view octets(slot_de(r, slot), SLOT);
  const std::size_t fin = std::min(octets.find('\0'), octets.size());
  if (octets.find_first_not_of('\0', fin) != std::string_view::npos) return std::nullopt;
  return octets.substr(0, fin);
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Digits, at most one . between digits, not all zero.
bool nombre_positif(std::string_view n) {
  // Splits at the first point only, so 1.2.3 fails on its fraction 2.3, which is not all digits.
  // Both .5 and 5. fail because each side of a point needs a digit, and an empty text fails too.
  const std::size_t point = n.find('.');
  const std::string_view entier = n.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : n.substr(point + 1);
  const auto chiffres = [](std::string_view t) { return !t.empty() && std::all_of(t.begin(), t.end(), chiffre); };
  if (!chiffres(entier) || (point != std::string_view::npos && !chiffres(fraction))) return false;
  // Any character left other than 0 and the point is a digit from 1 to 9: 0.00 is refused and 0.5
  // accepted.
  return n.find_first_not_of("0.") != std::string_view::npos;
}

// The size is compared first because the subtraction is unsigned and would wrap for a text shorter
// than `fin`.
bool finit_par(std::string_view t, std::string_view fin) {
  return t.size() >= fin.size() && t.substr(t.size() - fin.size()) == fin;
}

// A name the load command would take: 1 to 14 printable bytes, inside the
// directory.
bool chargeable(std::string_view nom) {
  return nom.size() <= TEXTE_SLOT && nom_valide(nom) && std::all_of(nom.begin(), nom.end(), imprimable);
}

// Keeps the smallest names only, in order, so that a huge directory costs
// no memory.
void garde(ListeProjets& l, std::string_view nom) {
  // `total` counts every name offered, even one dropped below. The first `gardes` entries are kept
  // sorted, which the binary search relies on.
  ++l.total;
  auto fin = l.noms.begin() + l.gardes;
  auto place = std::lower_bound(l.noms.begin(), fin, nom,
                                [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
  // The end is reached only when the array is full and the name sorts after all those kept.
  if (place == l.noms.end()) return;
  if (l.gardes < PROJETS_GARDES) ++l.gardes;
  // Opens a gap at `place`; when the array was already full, the largest name is overwritten. With
  // a and c kept, b finds place 1, `gardes` becomes 3, c moves to index 2 and b takes index 1.
  std::move_backward(place, l.noms.begin() + l.gardes - 1, l.noms.begin() + l.gardes);
  *place = std::string(nom);
}

}  // namespace

Donnees ouvre_donnees() {
  Donnees d;
  // The root must be opened first, since projet/ is opened relative to its descriptor.
  d.racine = ouvre_dossier(std::string(DATA_DIR));
  d.projets = ouvre_sous_dossier(d.racine, NOM_PROJETS);
  return d;
}

std::string chemin_donnees() {
  std::string_view dir = DATA_DIR;
  // The size test keeps a bare / from becoming an empty path.
  if (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return std::string(dir);
}
std::string chemin_programmateur() { return std::string(DATA_DIR) + NOM_PROGRAMMATEUR; }
std::string chemin_projets() { return std::string(DATA_DIR) + NOM_PROJETS; }

// `i < largeur` is tested before `field[i]` is read, so a one-character field at the very end of
// the form is not overrun. The loop covers all 15 bytes, and with a width of at most 14 the last
// is NUL.
void fait_slot(char* slot, const char* field, int largeur) {
  for (int i = 0; i < SLOT; ++i) slot[i] = i < largeur && static_cast<unsigned char>(field[i]) >= '!' ? field[i] : '\0';
}

// The index `s` picks both the form field and the slot, so CHAMPS_PROJET must stay in the order of
// the Slot values. The form's first 14 characters belong to no slot.
ProjectRecord fait_record(const char* values) {
  ProjectRecord r{};
  for (std::size_t s = 0; s < CHAMPS_PROJET.size(); ++s)
    fait_slot(r.data() + s * SLOT, values + CHAMPS_PROJET[s].debut, CHAMPS_PROJET[s].largeur);
  char& reset = r[static_cast<int>(Slot::reset1200) * SLOT];
  if (reset == 'o') reset = 'O';
  return r;
}

// With the options all NUL the file keeps its 45-byte form. A single non-NUL byte past that makes
// it 90. The view points into `r`, which must outlive it.
std::string_view octets_projet(const ProjectRecord& r) {
  const bool options = std::any_of(r.begin() + RECORD, r.end(), [](char c) { return c != '\0'; });
  return {r.data(), static_cast<std::size_t>(options ? RECORD_OPTIONS : RECORD)};
}

// The text is compared, not its value, so 09600 is refused although 9600 is in the table.
bool bauds_valides(std::string_view texte) {
  constexpr std::array<std::string_view, 18> debits = {"300",    "600",    "1200",   "2400",   "4800",    "9600",
                                                       "14400",  "19200",  "38400",  "57600",  "115200",  "230400",
                                                       "250000", "460800", "500000", "921600", "1000000", "2000000"};
  return texte.empty() || std::find(debits.begin(), debits.end(), texte) != debits.end();
}

bool horloge_valide(std::string_view texte) {
  if (texte.empty()) return true;
  // Hz must come last: 10kHz ends in Hz too, and stripping that first would leave 10k, which is no
  // number. A unit alone leaves an empty text and is refused.
  for (std::string_view unite : {"kHz", "MHz", "Hz"})
    if (finit_par(texte, unite)) return nombre_positif(texte.substr(0, texte.size() - unite.size()));
  return nombre_positif(texte);
}

bool reset_valide(std::string_view texte) { return texte.empty() || texte == "O" || texte == "o"; }

// Bytes after the first NUL fail the option before its own rule is tried. Slots that are not
// options have no rule and pass once that test is met.
bool option_valide(const ProjectRecord& r, Slot option) {
  const std::optional<std::string_view> texte = texte_option(r, option);
  if (!texte) return false;
  switch (option) {
    case Slot::baud:
      return bauds_valides(*texte);
    case Slot::bitclock:
      return horloge_valide(*texte);
    case Slot::reset1200:
      return reset_valide(*texte);
    default:
      return true;
  }
}

// One bad option discards them all, so a caller never gets a partly valid set.
std::optional<OptionsProjet> options_projet(const ProjectRecord& r) {
  for (Slot o : OPTIONS)
    if (!option_valide(r, o)) return std::nullopt;
  return OptionsProjet{texte_slot(r, Slot::baud), texte_slot(r, Slot::bitclock),
                       !texte_slot(r, Slot::reset1200).empty()};
}

std::string texte_slot(const ProjectRecord& record, Slot slot) {
  return texte_imprimable(slot_de(record, slot), TEXTE_SLOT);
}

// The slot's last byte is NUL, which ends the string built from it. A field that starts with a
// blank gives an empty name, which nom_valide refuses.
std::string nom_projet(const char* field) {
  std::array<char, SLOT> slot{};
  fait_slot(slot.data(), field);
  return std::string(slot.data());
}

bool nom_valide(std::string_view nom) {
  return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string_view::npos;
}

// Takes one component per turn. An empty one, as in a//b, is skipped; sub/.x/f is refused at its
// second. The minimums handle the last component, which has no slash after it. The dash matters
// only at the start of the whole name, and an empty name passes.
bool hex_dans_le_repertoire(std::string_view nom) {
  if (!nom.empty() && (nom.front() == '/' || nom.front() == '-')) return false;
  while (!nom.empty()) {
    const std::size_t fin = std::min(nom.find('/'), nom.size());
    if (fin > 0 && nom.front() == '.') return false;
    nom.remove_prefix(std::min(fin + 1, nom.size()));
  }
  return true;
}

std::optional<std::string> lit_programmateur(const Donnees& d, Auteur* auteur) {
  struct stat st {};
  const std::optional<std::string> contenu = lit_fichier(d.racine, NOM_PROGRAMMATEUR, ID_MAX, &st);
  if (!contenu) return std::nullopt;
  note_auteur(st, auteur);
  // A line end left by an editor, or any other control byte, ends the id.
  return texte_imprimable(contenu->data(), contenu->size());
}

std::optional<ProjectRecord> lit_projet(const Donnees& d, Auteur* auteur) { return lit_record(d, NOM_COURANT, auteur); }

Reglages lit_reglages(const Donnees& d) {
  Reglages r;
  r.programmateur = lit_programmateur(d, &r.auteur_programmateur);
  r.projet = lit_projet(d, &r.auteur_projet);
  return r;
}

// A file owned by root but writable by its group is also reported, so the uid given can be 0. A
// file that was not found is skipped. The author fields must have been filled by lit_reglages,
// since their defaults read as root's own.
std::optional<Etranger> reglage_etranger(const Reglages& r) {
  if (::geteuid() != 0) return std::nullopt;
  const auto de_root = [](const Auteur& a) { return a.uid == 0 && !a.partage; };
  if (r.programmateur && !de_root(r.auteur_programmateur))
    return Etranger{Fichier::programmateur, r.auteur_programmateur.uid};
  if (r.projet && !de_root(r.auteur_projet)) return Etranger{Fichier::projet, r.auteur_projet.uid};
  return std::nullopt;
}

// The options are copied without being checked against their rules. `erreur` becomes 0 on success
// and is left alone when the source can't be read.
Copie cpfich(const Donnees& d, const std::string& nom, int* erreur) {
  const std::optional<ProjectRecord> r = lit_record(d, nom);
  if (!r) return Copie::source_illisible;
  const int refus = remplace_fichier(d.projets, NOM_COURANT, octets_projet(*r));
  if (erreur != nullptr) *erreur = refus;
  return refus == 0 ? Copie::faite : Copie::echec_ecriture;
}

int ecrit_projet(const Donnees& d, const std::string& nom, const ProjectRecord& record) {
  return remplace_fichier(d.projets, nom, octets_projet(record));
}

int ecrit_programmateur(const Donnees& d, std::string_view id) {
  return remplace_fichier(d.racine, NOM_PROGRAMMATEUR, id);
}

ListeProjets liste_projets(const Donnees& d) {
  ListeProjets l;
  pour_chaque_fichier(d.projets, [&](std::string_view nom, const struct stat&) {
    // The current project is neither listed nor counted, being the copy that cpfich overwrites.
    if (nom != NOM_COURANT && chargeable(nom)) garde(l, nom);
  });
  return l;
}

std::string id_programmateur(const Reglages& r) { return r.programmateur.value_or(""); }

std::string texte_projet(const Reglages& r, Slot slot) {
  return r.projet ? texte_slot(*r.projet, slot) : std::string();
}

// Nothing here means an invalid option, not a missing project, which gives empty options instead.
std::optional<OptionsProjet> options_reglages(const Reglages& r) {
  return r.projet ? options_projet(*r.projet) : OptionsProjet{};
}

}  // namespace quilbex

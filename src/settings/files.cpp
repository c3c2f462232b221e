// The settings files: each is opened, used and closed within one call.
#include "settings/fichier.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

// The text before the first byte that is no printable character.
std::string texte_imprimable(const char* debut, std::size_t max) {
  // The bound is tested before the byte is read, so a text that fills all `max` bytes without a
  // NUL ends there and nothing past it is touched.
  std::size_t n = 0;
  while (n < max && imprimable(debut[n])) ++n;
  return std::string(debut, n);
}

}  // namespace

std::string chemin_programmateur() { return std::string(DATA_DIR) + "programmateur.txt"; }
std::string chemin_projets() { return std::string(DATA_DIR) + "projet/"; }
std::string chemin_courant() { return chemin_projets() + "proj.prj"; }

// The loop doesn't stop at the first blank, so `field` must have TEXTE_SLOT readable bytes. "AB
// CD" is kept as AB, a NUL, then CD, and a reader that stops at the NUL sees AB. The cast keeps
// bytes above 127 from comparing as negative and being blanked.
void fait_slot(char* slot, const char* field) {
  for (int i = 0; i < TEXTE_SLOT; ++i) slot[i] = static_cast<unsigned char>(field[i]) < '!' ? '\0' : field[i];
  slot[TEXTE_SLOT] = '\0';
}

// Field `s` starts at TEXTE_SLOT * (s + 1), that is 14, 28 and 42: the first 14 characters of
// `values` are skipped. Bytes of the record beyond these three slots stay NUL.
ProjectRecord fait_record(const char* values) {
  ProjectRecord r{};
  for (int s = 0; s < 3; ++s) fait_slot(r.data() + s * SLOT, values + TEXTE_SLOT * (s + 1));
  return r;
}

std::string texte_slot(const ProjectRecord& record, Slot slot) {
  return texte_imprimable(record.data() + slot * SLOT, TEXTE_SLOT);
}

std::string nom_projet(const char* field) {
  std::array<char, SLOT> slot{};
  fait_slot(slot.data(), field);
  return std::string(slot.data());
}

bool nom_valide(std::string_view nom) {
  return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string_view::npos;
}

// Nothing means that no content was read; an empty string means that the file was read but begins
// with an unprintable byte or holds none.
std::optional<std::string> lit_programmateur() {
  const std::optional<std::string> contenu = lit_fichier(chemin_programmateur(), ID_MAX);
  if (!contenu) return std::nullopt;
  // A line end left by an editor, or any other control byte, ends the id.
  return texte_imprimable(contenu->data(), contenu->size());
}

namespace {

// The record starts as all NULs and the copy stops at the shorter of the two, so a 20-byte content
// fills the first slot and five bytes of the second, and the rest reads as empty.
std::optional<ProjectRecord> lit_record(const std::string& path) {
  const std::optional<std::string> contenu = lit_fichier(path, RECORD);
  if (!contenu) return std::nullopt;
  ProjectRecord r{};
  contenu->copy(r.data(), r.size());
  return r;
}

// The view borrows the record's bytes, so the record must outlive it.
std::string_view octets(const ProjectRecord& r) { return {r.data(), r.size()}; }

}  // namespace

std::optional<ProjectRecord> lit_projet() { return lit_record(chemin_courant()); }

// The source is read whole before anything is written, so an unreadable one returns with the
// current project file untouched.
Copie cpfich(const std::string& path) {
  const std::optional<ProjectRecord> r = lit_record(path);
  if (!r) return Copie::source_illisible;
  return remplace_fichier(chemin_courant(), octets(*r)) ? Copie::faite : Copie::echec_ecriture;
}

bool ecrit_projet(const std::string& path, const ProjectRecord& record) {
  return remplace_fichier(path, octets(record));
}

bool ecrit_programmateur(std::string_view id) { return remplace_fichier(chemin_programmateur(), id); }

std::string id_programmateur(const Reglages& r) { return r.programmateur.value_or(""); }

std::string texte_projet(const Reglages& r, Slot slot) {
  return r.projet ? texte_slot(*r.projet, slot) : std::string();
}

// The programmer is checked first, so its message wins when both are lacking. A project that was
// not found gives empty texts and so the same message as an incomplete one. The .HEX slot counts
// only when `avec_hex` is set.
const char* reglage_manquant(const Reglages& r, bool avec_hex) {
  if (id_programmateur(r).empty()) return " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR ";
  const bool incomplet = texte_projet(r, port).empty() || texte_projet(r, uc).empty() ||
                         (avec_hex && texte_projet(r, hex_file).empty());
  if (incomplet) return " PAS DE PROJET CHARGE : MENU CHARGE  PRJ ";
  return nullptr;
}

}  // namespace quilbex

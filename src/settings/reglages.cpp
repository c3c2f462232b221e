// The settings files: each is opened, used and closed within one call,
// through the directory descriptors of the command that reads it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "settings/fichier_sur.h"
#include "settings/settings.h"

namespace quilbex {
namespace {

// The text before the first byte that is no printable character.
std::string texte_imprimable(const char* debut, std::size_t max) {
  std::size_t n = 0;
  while (n < max && imprimable(debut[n])) ++n;
  return std::string(debut, n);
}

void note_auteur(const struct stat& st, Auteur* auteur) {
  if (auteur != nullptr) *auteur = {st.st_uid, (st.st_mode & (S_IWGRP | S_IWOTH)) != 0};
}

std::optional<ProjectRecord> lit_record(const Donnees& d, const std::string& nom, Auteur* auteur = nullptr) {
  struct stat st {};
  const std::optional<std::string> contenu = lit_fichier(d.projets, nom, RECORD, &st);
  if (!contenu) return std::nullopt;
  note_auteur(st, auteur);
  ProjectRecord r{};
  contenu->copy(r.data(), r.size());
  return r;
}

std::string_view octets(const ProjectRecord& r) { return {r.data(), r.size()}; }

// A name the load command would take: 1 to 14 printable bytes, inside the
// directory.
bool chargeable(std::string_view nom) {
  return nom.size() <= TEXTE_SLOT && nom_valide(nom) && std::all_of(nom.begin(), nom.end(), imprimable);
}

// Keeps the smallest names only, in order, so that a huge directory costs
// no memory.
void garde(ListeProjets& l, std::string_view nom) {
  ++l.total;
  auto fin = l.noms.begin() + l.gardes;
  auto place = std::lower_bound(l.noms.begin(), fin, nom,
                                [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
  if (place == l.noms.end()) return;
  if (l.gardes < PROJETS_GARDES) ++l.gardes;
  std::move_backward(place, l.noms.begin() + l.gardes - 1, l.noms.begin() + l.gardes);
  *place = std::string(nom);
}

}  // namespace

Donnees ouvre_donnees() {
  Donnees d;
  d.racine = ouvre_dossier(std::string(DATA_DIR));
  d.projets = ouvre_sous_dossier(d.racine, NOM_PROJETS);
  return d;
}

std::string chemin_donnees() {
  std::string_view dir = DATA_DIR;
  if (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return std::string(dir);
}
std::string chemin_programmateur() { return std::string(DATA_DIR) + NOM_PROGRAMMATEUR; }
std::string chemin_projets() { return std::string(DATA_DIR) + NOM_PROJETS; }

void fait_slot(char* slot, const char* field) {
  for (int i = 0; i < TEXTE_SLOT; ++i) slot[i] = static_cast<unsigned char>(field[i]) < '!' ? '\0' : field[i];
  slot[TEXTE_SLOT] = '\0';
}

ProjectRecord fait_record(const char* values) {
  ProjectRecord r{};
  for (int s = 0; s < 3; ++s) fait_slot(r.data() + s * SLOT, values + TEXTE_SLOT * (s + 1));
  return r;
}

std::string texte_slot(const ProjectRecord& record, Slot slot) {
  return texte_imprimable(record.data() + static_cast<int>(slot) * SLOT, TEXTE_SLOT);
}

std::string nom_projet(const char* field) {
  std::array<char, SLOT> slot{};
  fait_slot(slot.data(), field);
  return std::string(slot.data());
}

bool nom_valide(std::string_view nom) {
  return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string_view::npos;
}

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

std::optional<Etranger> reglage_etranger(const Reglages& r) {
  if (::geteuid() != 0) return std::nullopt;
  const auto de_root = [](const Auteur& a) { return a.uid == 0 && !a.partage; };
  if (r.programmateur && !de_root(r.auteur_programmateur))
    return Etranger{Fichier::programmateur, r.auteur_programmateur.uid};
  if (r.projet && !de_root(r.auteur_projet)) return Etranger{Fichier::projet, r.auteur_projet.uid};
  return std::nullopt;
}

Copie cpfich(const Donnees& d, const std::string& nom, int* erreur) {
  const std::optional<ProjectRecord> r = lit_record(d, nom);
  if (!r) return Copie::source_illisible;
  const int refus = remplace_fichier(d.projets, NOM_COURANT, octets(*r));
  if (erreur != nullptr) *erreur = refus;
  return refus == 0 ? Copie::faite : Copie::echec_ecriture;
}

int ecrit_projet(const Donnees& d, const std::string& nom, const ProjectRecord& record) {
  return remplace_fichier(d.projets, nom, octets(record));
}

int ecrit_programmateur(const Donnees& d, std::string_view id) {
  return remplace_fichier(d.racine, NOM_PROGRAMMATEUR, id);
}

ListeProjets liste_projets(const Donnees& d) {
  ListeProjets l;
  pour_chaque_fichier(d.projets, [&](std::string_view nom, const struct stat&) {
    if (nom != NOM_COURANT && chargeable(nom)) garde(l, nom);
  });
  return l;
}

std::string id_programmateur(const Reglages& r) { return r.programmateur.value_or(""); }

std::string texte_projet(const Reglages& r, Slot slot) {
  return r.projet ? texte_slot(*r.projet, slot) : std::string();
}

}  // namespace quilbex

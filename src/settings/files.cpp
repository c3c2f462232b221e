// The settings files: each is opened, used and closed within one call.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "settings/settings.h"

namespace quilbex {
namespace {

struct Fermeture {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Fichier = std::unique_ptr<std::FILE, Fermeture>;

Fichier ouvre(const std::string& path, const char* mode) {
  return Fichier(std::fopen(path.c_str(), mode));
}

// Named project files come from a typed name: never follow a link there.
Fichier ouvre_sans_lien(const std::string& path, int flags, const char* mode) {
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) ::close(fd);
  return Fichier(f);
}

bool lisible(const std::string& path) {
  Fichier f = ouvre(path, "rb");
  if (!f) return false;
  std::fgetc(f.get());
  return !std::ferror(f.get());
}

bool ecrit_tout(Fichier f, const char* data, std::size_t n) {
  if (!f) return false;
  const bool ecrit = std::fwrite(data, 1, n, f.get()) == n;
  return std::fclose(f.release()) == 0 && ecrit;
}

}  // namespace

std::string chemin_programmateur() { return std::string(DATA_DIR) + "programmateur.txt"; }
std::string chemin_projets() { return std::string(DATA_DIR) + "projet/"; }
std::string chemin_courant() { return chemin_projets() + "proj.prj"; }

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
  const char* debut = record.data() + slot * SLOT;
  std::size_t n = 0;
  while (n < TEXTE_SLOT && debut[n] != '\0') ++n;
  return std::string(debut, n);
}

std::string nom_projet(const char* field) {
  std::array<char, SLOT> slot{};
  fait_slot(slot.data(), field);
  return std::string(slot.data());
}

bool nom_valide(std::string_view nom) {
  return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string_view::npos;
}

std::string lit_programmateur() {
  std::string id;
  Fichier f = ouvre(chemin_programmateur(), "rb");
  if (!f) return id;
  // A file edited by hand may end its line; the id stops there.
  for (int c; id.size() < 13 && (c = std::fgetc(f.get())) != EOF;) {
    if (c == '\n' || c == '\r') break;
    id.push_back(static_cast<char>(c));
  }
  return id;
}

ProjectRecord lit_projet() {
  ProjectRecord r{};
  Fichier f = ouvre(chemin_courant(), "rb");
  if (f) std::fread(r.data(), 1, r.size(), f.get());
  return r;
}

bool cpfich(const std::string& path) {
  ProjectRecord r{};
  {
    Fichier source = ouvre_sans_lien(path, O_RDONLY, "rb");
    if (!source) return false;
    std::fread(r.data(), 1, r.size(), source.get());
    if (std::ferror(source.get())) return false;
  }
  return ecrit_tout(ouvre(chemin_courant(), "wb"), r.data(), r.size());
}

bool ecrit_projet(const std::string& path, const ProjectRecord& record) {
  return ecrit_tout(ouvre_sans_lien(path, O_WRONLY | O_CREAT | O_TRUNC, "wb"), record.data(),
                    record.size());
}

bool ecrit_programmateur(std::string_view id) {
  return ecrit_tout(ouvre(chemin_programmateur(), "w+"), id.data(), id.size());
}

const char* reglage_manquant() {
  if (!lisible(chemin_programmateur())) return " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR ";
  if (!lisible(chemin_courant())) return " PAS DE PROJET CHARGE : MENU CHARGE  PRJ ";
  return nullptr;
}

}  // namespace quilbex

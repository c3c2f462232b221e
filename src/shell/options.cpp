// The command line: help, version, naming a programmer that the menu does
// not list, and the refusal to draw on anything but a terminal.
#include "shell/options.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "tool/tool.h"

namespace quilbex {
namespace {

constexpr const char* USAGE =
    "Usage : quilbex [--programmateur ID | --help | --version]\n"
    "Interface plein ecran, en francais, pour programmer des microcontroleurs AVR\n"
    "avec avrdude. Sans option, quilbex s'ouvre sur le terminal (25 x 80).\n"
    "\n"
    "  --programmateur ID  enregistre ID, identifiant d'un programmateur connu\n"
    "                      d'avrdude (usbasp, arduino, avrisp2...), puis termine\n"
    "  --help              affiche cette aide\n"
    "  --version           affiche la version\n";

int erreur(const std::string& message, int status) {
  std::fprintf(stderr, "quilbex : %s\n", message.c_str());
  return status;
}

int enregistre_programmateur(const std::string& id) {
  if (id.empty()) return erreur("identifiant de programmateur vide", 1);
  if (!std::all_of(id.begin(), id.end(), [](char c) { return imprimable(c); }))
    return erreur("identifiant de programmateur invalide : blanc ou caractere de controle", 1);
  if (id.size() > static_cast<std::size_t>(ID_MAX))
    return erreur("identifiant de programmateur trop long (13 caracteres au plus) : " + id, 1);
  const auto connus = programmateurs_avrdude();
  if (!connus) return erreur("programme avrdude introuvable : il faut l'installer", 1);
  if (std::find(connus->begin(), connus->end(), id) == connus->end())
    return erreur("programmateur inconnu d'avrdude : " + id + " (liste : avrdude -c ?)", 1);
  if (!ecrit_programmateur(id))
    return erreur("echec : programmateur non enregistre dans " + chemin_programmateur(), 1);
  std::printf("VALEUR ENREGISTRE %s\n", id.c_str());
  return 0;
}

}  // namespace

std::optional<int> ligne_de_commande(int argc, const char* const* argv) {
  const std::string_view option = argc > 1 ? argv[1] : "";
  constexpr std::string_view egal = "--programmateur=";
  if (argc == 2 && option == "--help") {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (argc == 2 && option == "--version") {
    std::printf("quilbex %s\n", QUILBEX_VERSION);
    return 0;
  }
  if (argc == 3 && option == "--programmateur") return enregistre_programmateur(argv[2]);
  if (argc == 2 && option.substr(0, egal.size()) == egal)
    return enregistre_programmateur(std::string(option.substr(egal.size())));
  if (argc > 1) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  // Escape sequences have no place in a pipe or a file.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return erreur("il faut un terminal : l'entree et la sortie standard n'en sont pas", 1);
  return std::nullopt;
}

}  // namespace quilbex

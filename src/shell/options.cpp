// The command line: help, version, naming a programmer that the menu does
// not list, and the refusal to draw on anything but a terminal.
#include "shell/options.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "processus/message.h"
#include "processus/signaux.h"
#include "settings/settings.h"
#include "tool/tool.h"

namespace quilbex {
namespace {

constexpr std::string_view USAGE =
    "Usage : quilbex [--programmateur ID | --help | --version]\n"
    "Interface plein écran, en français, pour programmer des microcontrôleurs AVR\n"
    "avec avrdude. Sans option, quilbex s'ouvre sur le terminal (24 x 80 au moins).\n"
    "\n"
    "  --programmateur ID  enregistre ID, identifiant d'un programmateur connu\n"
    "                      d'avrdude (usbasp, arduino, avrisp2...), puis termine\n"
    "  --help              affiche cette aide\n"
    "  --version           affiche la version\n";

// Which of the standard descriptors were closed at start, now on /dev/null.
std::array<bool, 3> fermes{};

void rouvre_descripteurs() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    fermes[static_cast<std::size_t>(fd)] = true;
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

// An argument as the message names it: an empty one as the shell wrote it.
std::string cite(std::string_view argument) { return argument.empty() ? "''" : montrable(argument); }

int erreur(std::string_view message, int status) {
  dit_erreur(message);
  return status;
}

int usage(const std::string& message) {
  dit_erreur(message);
  std::fputs(pour_la_locale(USAGE).c_str(), stderr);
  return 2;
}

// Standard output written whole, or status 1 and why not; `apres` says
// what was done all the same.
int ecrit_sortie(std::string_view utf8, std::string_view apres = "") {
  int cause = 0;
  if (fermes[1]) {
    cause = EBADF;
  } else {
    const std::string texte = pour_la_locale(utf8);
    if (std::fputs(texte.c_str(), stdout) < 0 || std::fflush(stdout) != 0) cause = errno != 0 ? errno : EIO;
  }
  if (cause == 0) return 0;
  return erreur(
      "écriture impossible sur la sortie standard : " + std::string(std::strerror(cause)) + std::string(apres), 1);
}

bool dans_le_groupe(gid_t groupe) {
  if (getegid() == groupe) return true;
  const int n = getgroups(0, nullptr);
  std::vector<gid_t> groupes(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0 && getgroups(n, groupes.data()) < 0) return false;
  for (gid_t g : groupes)
    if (g == groupe) return true;
  return false;
}

// The system's reason, and for a refusal of access the group that the
// directory is shared with, when joining it is the cure.
std::string raison(int cause, const Dossier& dossier, const std::string& chemin) {
  // What a save refuses to replace: a link, a FIFO, a directory...
  if (cause == EEXIST || cause == EISDIR) return "n'est pas un fichier ordinaire";
  std::string texte = std::strerror(cause);
  struct stat st {};
  if ((cause == EACCES || cause == EPERM) && dossier.fd >= 0 && fstat(dossier.fd, &st) == 0 &&
      (st.st_mode & S_IWGRP) != 0 && st.st_gid != 0 && !dans_le_groupe(st.st_gid)) {
    const group* g = getgrgid(st.st_gid);
    const std::string nom = g != nullptr ? montrable(g->gr_name) : std::to_string(st.st_gid);
    texte += " (le répertoire " + chemin + " appartient au groupe " + nom + " : ajouter l'utilisateur à ce groupe)";
  }
  return texte;
}

std::string secondes(int ms) {
  char s[32];
  if (ms % 1000 == 0)
    std::snprintf(s, sizeof s, "%d s", ms / 1000);
  else
    std::snprintf(s, sizeof s, "%d ms", ms);
  return s;
}

int enregistre_programmateur(const std::string& demande) {
  installe_signaux_fatals();
  const Identification i = identifie_programmateur(demande);
  switch (i.examen) {
    case Examen::vide:
      return erreur("identifiant de programmateur vide", 1);
    case Examen::invalide:
      return erreur("identifiant de programmateur invalide : blanc ou caractère de contrôle", 1);
    case Examen::trop_long:
      return erreur("identifiant de programmateur trop long (13 caractères au plus) : " + montrable(demande), 1);
    case Examen::introuvable:
      return erreur("programme avrdude introuvable : il faut l'installer", 1);
    case Examen::muet:
      return erreur("avrdude ne répond pas en " + secondes(LIMITE_AVRDUDE_MS) + " : rien n'est enregistré", 1);
    case Examen::bavard:
      return erreur("avrdude répond plus de 1 Mio : rien n'est enregistré", 1);
    case Examen::interrompu:
      return erreur("avrdude interrompu par le signal " + std::to_string(i.signal) + " : rien n'est enregistré", 1);
    case Examen::abandonne:  // nobody here can give the question up
    case Examen::inconnu:
      return erreur("programmateur inconnu d'avrdude : " + montrable(demande) + " (liste : avrdude -c ?)", 1);
    case Examen::connu:
      break;
  }
  const Donnees d = ouvre_donnees();
  if (const int cause = ecrit_programmateur(d, i.id))
    return erreur("échec : programmateur non enregistré dans " + chemin_programmateur() + " : " +
                      raison(cause, d.racine, chemin_donnees()),
                  1);
  return ecrit_sortie("quilbex : programmateur enregistré : " + i.id + "\n",
                      " ; le programmateur " + montrable(i.id) + " est enregistré");
}

}  // namespace

std::optional<int> ligne_de_commande(int argc, const char* const* argv) {
  rouvre_descripteurs();
  std::setlocale(LC_ALL, "");
  constexpr std::string_view egal = "--programmateur=";
  if (argc > 1) {
    const std::string_view option = argv[1];
    const bool avec_id = option == "--programmateur";
    if (avec_id && argc == 2) return usage("l'option --programmateur demande un identifiant");
    const int attendus = avec_id ? 3 : 2;
    const bool connue = avec_id || option == "--help" || option == "--version" || option.substr(0, egal.size()) == egal;
    if (!connue)
      return usage((option.substr(0, 1) == "-" ? "option inconnue : " : "argument en trop : ") + cite(option));
    if (argc > attendus) return usage("argument en trop : " + cite(argv[attendus]));
    if (option == "--help") return ecrit_sortie(USAGE);
    if (option == "--version") return ecrit_sortie(std::string("quilbex ") + QUILBEX_VERSION + "\n");
    return enregistre_programmateur(avec_id ? argv[2] : std::string(option.substr(egal.size())));
  }
  // Escape sequences have no place in a pipe or a file.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || fermes[0] || fermes[1])
    return erreur("il faut un terminal : l'entrée et la sortie standard n'en sont pas", 1);
  return std::nullopt;
}

}  // namespace quilbex

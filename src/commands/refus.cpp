/*
 * Turns the errno of a failed save into one blank-padded French line for the screen. The table of
 * known errors is searched first, and an errno it does not hold falls through to a line carrying
 * the bare number. The projet variant only settles which error and which directory to report, then
 * goes through the same lookup.
 */
#include "commands/refus.h"

#include <array>
#include <cerrno>

namespace quilbex {
namespace {

struct Raison {
  int erreur;
  const char* ligne;  // nullptr: the directory is named
};

// Searched from the top, the first match winning, so an errno listed twice would use its first
// line. ENOENT and ENOTDIR hold nullptr because their line contains the directory's name, known
// only at the call.
constexpr std::array<Raison, 10> raisons = {{
    {EACCES, " PERMISSION REFUSEE "},
    {EPERM, " PERMISSION REFUSEE "},
    {ENOENT, nullptr},
    {ENOTDIR, nullptr},
    {EROFS, " DISQUE EN LECTURE SEULE "},
    {ENOSPC, " DISQUE PLEIN "},
    {EDQUOT, " QUOTA DEPASSE "},
    {EIO, " ERREUR D'ENTREE-SORTIE "},
    {EISDIR, " UN AUTRE OBJET OCCUPE LA PLACE "},
    {EEXIST, " UN AUTRE OBJET OCCUPE LA PLACE "},
}};

}  // namespace

std::string raison_du_refus(int erreur, std::string_view dossier) {
  // `dossier` is read only for an entry without a line of its own; with ENOENT and "projet/" the
  // result is " REPERTOIRE ABSENT : projet/ ".
  for (const Raison& r : raisons)
    if (r.erreur == erreur) return r.ligne != nullptr ? r.ligne : " REPERTOIRE ABSENT : " + std::string(dossier) + " ";
  // An errno outside the table still gives a usable line: 24 gives " ERREUR SYSTEME 24 ".
  return " ERREUR SYSTEME " + std::to_string(erreur) + " ";
}

std::string raison_du_refus_projet(const Donnees& d, int erreur) {
  // With no open data directory `erreur` is not looked at: the error kept in `racine` when the
  // opening failed is the one that explains the refusal.
  if (d.racine.fd < 0) return raison_du_refus(d.racine.erreur, chemin_donnees());
  return raison_du_refus(erreur, chemin_projets());
}

}  // namespace quilbex

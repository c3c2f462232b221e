// The journal read back for its screen: the end of the file, and each line
// taken apart as RFC 4180 reads it.
#include <cctype>

#include "journal/journal.h"

namespace quilbex {
namespace {

// The RFC 4180 fields of a line, or nothing when a quote is out of place.
std::optional<std::vector<std::string>> champs_csv(std::string_view ligne) {
  // Starts with one empty field, and each comma adds another: an empty line gives one field, and
  // "a,b," gives three, the last one empty.
  std::vector<std::string> champs(1);
  std::size_t i = 0;
  while (i < ligne.size()) {
    // Taken anew on each turn, because adding a field can move the vector's strings and leave an
    // older reference dangling.
    std::string& champ = champs.back();
    if (ligne[i] == ',') {
      champs.emplace_back();
      ++i;
    } else if (ligne[i] == '"' && champ.empty() && (i == 0 || ligne[i - 1] == ',')) {
      // A quote opens a quoted field only at the field's very start. Inside it commas are ordinary
      // text, and the loop ends only at the closing quote or at the end of the line.
      for (++i;; ++i) {
        // The line ended before the closing quote, as a line cut short does: the whole line is
        // refused, not just its last field.
        if (i >= ligne.size()) return std::nullopt;
        if (ligne[i] != '"') {
          champ += ligne[i];
        } else if (i + 1 < ligne.size() && ligne[i + 1] == '"') {
          // Two quotes together stand for one, and the extra step passes over the second so that
          // it is not taken for the closing one: "a""b" in quotes reads as a"b.
          champ += '"';
          ++i;
        } else {
          break;
        }
      }
      // The inner loop stops on the closing quote itself; this steps past it.
      ++i;
      // Only a comma or the end of the line may follow a closing quote, so "a"b is refused. The
      // comma is left for the outer loop, which opens the next field on it.
      if (i < ligne.size() && ligne[i] != ',') return std::nullopt;
    } else if (ligne[i] == '"') {
      // A quote in the middle of an unquoted field, as in a"b, is out of place: champ_csv would
      // have quoted such a field.
      return std::nullopt;
    } else {
      champ += ligne[i++];
    }
  }
  return champs;
}

// 2026-12-26T14:03:07+01:00, each digit a digit.
bool date_ecrite(std::string_view d) {
  // A pattern of 25 characters: d stands for any digit, + for either sign of the offset, and each
  // other character for itself.
  constexpr std::string_view forme = "dddd-dd-ddTdd:dd:dd+dd:dd";
  // Comes first, so that the loop can index both strings up to the same length.
  if (d.size() != forme.size()) return false;
  for (std::size_t i = 0; i < forme.size(); ++i) {
    // The cast matters: isdigit is undefined for a negative char, and the journal may hold any
    // byte. Only the shape is tested, not the calendar, so a month of 99 would pass.
    const bool ok = forme[i] == 'd'   ? std::isdigit(static_cast<unsigned char>(d[i])) != 0
                    : forme[i] == '+' ? d[i] == '+' || d[i] == '-'
                                      : d[i] == forme[i];
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<std::array<std::string, CHAMPS_JOURNAL>> champs_journal(std::string_view ligne) {
  const std::optional<std::vector<std::string>> champs = champs_csv(ligne);
  // The tests go in this order because the later ones need the earlier: the size is read only if
  // the line could be parsed, and the front is a real field. The header has twelve fields too, but
  // its first is the word "date", so it is refused here.
  if (!champs || champs->size() != CHAMPS_JOURNAL || !date_ecrite(champs->front())) return std::nullopt;
  std::array<std::string, CHAMPS_JOURNAL> tous;
  // Exactly CHAMPS_JOURNAL fields were checked above, so the array is filled to its end and not
  // beyond.
  std::move(champs->begin(), champs->end(), tous.begin());
  return tous;
}

// Walks over the bytes read from the file's end and gives the lines without their endings. They
// are not parsed here: a damaged line is returned as it is, and champs_journal is what refuses it.
std::vector<std::string> lignes_du_journal(const Dossier& racine) {
  std::vector<std::string> lignes;
  const std::optional<FinDeFichier> fin = lit_la_fin(racine, NOM_JOURNAL, FIN_LUE);
  // A journal that cannot be read gives an empty list, which the caller cannot tell from a journal
  // without runs.
  if (!fin) return lignes;
  // Only a view: `fin` must stay alive until the loop is done. The lines kept are copied into
  // strings of their own.
  std::string_view reste = fin->octets;
  bool premiere = true;
  // Without its last two characters, CR and LF, because the lines it is compared with have lost
  // theirs.
  const std::string_view entete = ENTETE_JOURNAL.substr(0, ENTETE_JOURNAL.size() - 2);
  while (!reste.empty()) {
    // Without a newline find gives npos, which min brings down to what is left, so a last line
    // with no ending is still returned.
    const std::size_t n = std::min(reste.find('\n'), reste.size());
    std::string_view ligne = reste.substr(0, n);
    // Removes the line and its newline, at most to the end. For "a", CR, LF, "b", the first turn
    // removes 3 bytes; on the second n is 1, and min keeps the removal to the 1 byte left. Each
    // turn removes at least one byte, so the loop ends.
    reste.remove_prefix(std::min(n + 1, reste.size()));
    // The journal's lines end in CR LF; a line ending in LF alone is accepted too.
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    // Only the window's first line can lack its beginning, and only when the file was longer than
    // the window. In a journal read whole, the first line is kept unless it is the header.
    const bool coupee = premiere && fin->coupee;
    premiere = false;
    // The header is left out by its text and not by its place, so a second one further down would
    // also be skipped.
    if (!coupee && ligne != entete) lignes.emplace_back(ligne);
  }
  return lignes;
}

}  // namespace quilbex

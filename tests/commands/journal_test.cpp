/*
 * Drives the program in a sandboxed terminal and checks the journal screen it opens from
 * journal.csv. The same Entry values build both sides of each comparison: line() turns them into
 * CSV text and journal_screen() into the expected grid. For each case the test writes the file,
 * starts the terminal, opens the journal from the main menu, plays the scroll keys and leaves. It
 * ends by checking that the file's bytes are unchanged.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "harness/quilbex.h"

using namespace harness;

namespace {

constexpr const char* kHeader =
    "date,utilisateur,operation,programmateur,port,puce,fichier,sha256,octet,commande,resultat,duree_ms\r\n";

// Today as the program, run in UTC, dates a run.
std::string today() {
  const std::time_t now = std::time(nullptr);
  struct tm utc {};
  gmtime_r(&now, &utc);
  char d[16];
  std::strftime(d, sizeof d, "%Y-%m-%d", &utc);
  return d;
}

// An Entry with an empty date stands for a line that cannot be parsed; journal_screen() draws it
// as LIGNE ILLISIBLE.
struct Entry {
  std::string date;  // to the minute: 2026-12-26T14:03
  std::string operation, part, file, byte, result;
};

// Quotes only fields holding a comma, space or quote, so "a,b.hex" stays one field while "m8" is
// written bare.
std::string quoted(const std::string& s) { return s.find_first_of(", \"") == std::string::npos ? s : "\"" + s + "\""; }

std::string line(const Entry& r) {
  return r.date + ":07+00:00,marie," + quoted(r.operation) + ",usbasp,usb," + r.part + "," + quoted(r.file) +
         ",,"  // no SHA-256
         + r.byte + ",\"avrdude -c usbasp\"," + quoted(r.result) + ",12\r\n";
}

// The journal's screen: title, the runs newest first from row 4, counters.
Grid journal_screen(const std::vector<Entry>& newest_first, const std::string& counters) {
  // Entries run down from row 4, so the 18 that fit end on row 21, clear of the counters on row
  // 23.
  Grid g = Grid::blank('2');
  g.put(2, 24, " JOURNAL DES OPERATIONS ", '4');
  int row = 4;
  for (const Entry& r : newest_first) {
    if (r.date.empty()) {
      g.put(row++, 2, " LIGNE ILLISIBLE ", '2');
      continue;
    }
    // Cuts month-day and hour:minute out of the date: 2026-12-26T14:03 gives "12-26 14:03".
    g.put(row, 2, r.date.substr(5, 5) + " " + r.date.substr(11, 5), '2');
    // Longer text is cut to its column: "ECRIRE FUSIBLE ETENDU" shows as "ECRIRE FUSIBLE ETE".
    g.put(row, 15, r.operation.substr(0, 18), '2');
    g.put(row, 34, r.part.substr(0, 11), '2');
    // File and byte share one column; the byte wins when there is one, as for fuse runs.
    g.put(row, 46, r.byte.empty() ? r.file : r.byte, '2');
    // Only an exact REUSSI gets colour 1; ECHEC, ABSENT and INTERROMPU all get 3.
    g.put(row++, 62, r.result, r.result == "REUSSI" ? '1' : '3');
  }
  if (!counters.empty()) g.put(23, 2, counters, '4');
  return g;
}

Grid no_journal() {
  return Grid::blank('2').put(2, 24, " JOURNAL DES OPERATIONS ", '4').put(4, 2, " AUCUNE OPERATION ENREGISTREE ", '2');
}

}  // namespace

TEST(JournalScreen, TheLastRunsNewestFirstAndTodaysCount) {
  const std::string d = today() + "T09:15";
  // Dated in the past so that it is listed but left out of today's counters.
  const Entry old = {"2020-01-01T23:59", "ECRIRE FLASH", "m328p", "a,b.hex", "", "REUSSI"};
  const Entry read = {d, "LIRE FUSIBLE BAS", "atmega328p-long", "", "0xd9", "REUSSI"};
  const Entry failed = {d, "ECRIRE FUSIBLE ETENDU", "m8", "", "0xfd", "ECHEC 1"};
  const Entry absent = {d, "VERIFIER EEPROM", "m8", "prog.hex", "", "ABSENT"};
  const Entry garbled = {};
  // Any member of the group may edit the file: its bytes are not the
  // terminal's to interpret.
  const Entry tampered = {d, "ECRIRE\tFLASH", "m\r8\b\x1b[2J", "p\xffq.hex", "", "ECHEC\x01"};
  // Each control or non-ASCII byte becomes one '?', so columns keep their width; the printable
  // "[2J" after the escape byte stays.
  const Entry tampered_shown = {d, "ECRIRE?FLASH", "m?8??[2J", "p?q.hex", "", "ECHEC?"};
  std::vector<Entry> many;
  std::string many_lines = kHeader;
  for (int k = 1; k <= 20; ++k) {
    // Every fourth run is interrupted, 5 of 20, and counts as a failure: hence 15 and 5 in
    // many_counters.
    many.push_back(
        {d, "ECRIRE FLASH", "p" + std::to_string(100 + k), "prog.hex", "", k % 4 == 0 ? "INTERROMPU 2" : "REUSSI"});
    many_lines += line(many.back());
  }
  // The file is appended oldest first, the screen lists newest first.
  const std::vector<Entry> newest(many.rbegin(), many.rend());
  // The window of 18 must lie inside the 20 runs, so first may be 0 to 2.
  const auto rows = [&](std::size_t first) {
    return std::vector<Entry>(newest.begin() + first, newest.begin() + first + 18);
  };
  const std::string many_counters = " REUSSIS : 15  ECHECS : 5  (AUJOURD'HUI) ";
  struct Step {
    const char* key;
    Grid after;
  };
  struct Case {
    const char* what;
    // Only null or not matters here; "" means the file exists, with its text in content.
    const char* journal;  // nullptr: none
    std::string content;
    Grid shown;
    std::vector<Step> steps;  // then any other key: the main menu
  };
  // Three runs fit, so the down key changes nothing. With 20, scrolling moves one row per key and
  // stops at offsets 2 and 0, which the repeated last steps check.
  const Case cases[] = {
      {"no journal", nullptr, "", no_journal(), {}},
      {"only its header", "", kHeader, no_journal(), {}},
      {"three runs",
       "",
       std::string(kHeader) + line(old) + line(read) + line(failed),
       journal_screen({failed, read, old}, " REUSSIS : 1  ECHECS : 1  (AUJOURD'HUI) "),
       {{"kcud1", journal_screen({failed, read, old}, " REUSSIS : 1  ECHECS : 1  (AUJOURD'HUI) ")}}},
      {"a garbled line",
       "",
       std::string(kHeader) + line(old) + "2026-12-26T10:00:00+00:00,only,three\r\n" + line(absent),
       journal_screen({absent, garbled, old}, " REUSSIS : 0  ECHECS : 1  (AUJOURD'HUI) "),
       {}},
      {"control bytes in its fields",
       "",
       std::string(kHeader) + line(tampered),
       journal_screen({tampered_shown}, " REUSSIS : 0  ECHECS : 1  (AUJOURD'HUI) "),
       {}},
      {"more than 18 runs",
       "",
       many_lines,
       journal_screen(rows(0), many_counters),
       {{"kcud1", journal_screen(rows(1), many_counters)},
        {"kcud1", journal_screen(rows(2), many_counters)},
        {"kcud1", journal_screen(rows(2), many_counters)},
        {"kcuu1", journal_screen(rows(1), many_counters)},
        {"kcuu1", journal_screen(rows(0), many_counters)},
        {"kcuu1", journal_screen(rows(0), many_counters)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    if (c.journal != nullptr) box.write(box.data() + "journal.csv", c.content);
    Options o;
    // Keeps the program's day equal to the one today() takes from gmtime_r, on which the counters
    // depend.
    o.extra_env = {"TZ=UTC0"};
    Terminal t(box, o);
    ASSERT_TRUE(t.screen_is(main_screen(1)));
    t.key("kf2");
    ASSERT_TRUE(t.screen_is(c.shown)) << t.dump();
    for (const Step& s : c.steps) {
      t.key(s.key);
      ASSERT_TRUE(t.screen_is(s.after)) << s.key << "\n" << t.dump();
    }
    t.key("enter");
    EXPECT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_EQ(box.read(box.data() + "journal.csv"), c.content) << "read, never written";
  }
}

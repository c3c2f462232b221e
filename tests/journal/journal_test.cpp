/*
 * Checks the journal of runs at two levels. The JournalLine tests work on strings: how a field is
 * quoted, how the date is written, how a line is cut to its bound and parsed back. The
 * JournalFiles tests work on real files: hashing, creating and appending, refusing anything but a
 * regular file, two processes writing at once, and reading back the end of the file. Most start
 * from the one sample run that fuse_write builds and change the fields they care about.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/dossier.h"
#include "journal/journal.h"
#include "settings/settings.h"

using namespace quilbex;
namespace fs = std::filesystem;

namespace {

struct JournalFiles : harness::DossierDeTest {
  static std::string chemin() { return std::string(DATA_DIR) + NOM_JOURNAL; }
};

// The local time zone of a test, put back after it.
struct Fuseau {
  std::string avant;
  bool avait;
  // A flag beside the value tells an unset TZ from an empty one, so the destructor can restore
  // either. The value is copied before setenv, which may invalidate the pointer getenv gave.
  explicit Fuseau(const char* tz) : avait(std::getenv("TZ") != nullptr) {
    if (avait) avant = std::getenv("TZ");
    setenv("TZ", tz, 1);
    // Has the C library take up the new TZ now, as not every local time function rereads it by
    // itself.
    tzset();
  }
  ~Fuseau() {
    if (avait)
      setenv("TZ", avant.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
};

constexpr std::time_t kNoel = 1798290187;  // 2026-12-26T13:03:07Z

// The file and its hash stay empty, which shows as ",,," after the part in the written line; tests
// that need them fill them in.
Execution fuse_write() {
  Execution e;
  e.debut = kNoel;
  e.utilisateur = "marie";
  e.operation = "ECRIRE FUSIBLE BAS";
  e.programmateur = "usbasp";
  e.port = "usb";
  e.puce = "m328p";
  e.octet = "0xd9";
  e.commande = "avrdude -c usbasp -P usb -p m328p -U lfuse:w:0xd9:m";
  e.resultat = "ECHEC 1";
  e.duree_ms = 1234;
  return e;
}

}  // namespace

TEST(JournalLine, AFieldIsQuotedWhenAndOnlyWhenItHoldsACommaAQuoteOrABlank) {
  // A quote inside a field is doubled and the field wrapped, so a lone quote is written as four:
  // one opening, two for itself, one closing. Semicolons and apostrophes need no quoting.
  const std::pair<const char*, const char*> cases[] = {
      {"prog.hex", "prog.hex"},   {"", ""},
      {"a,b.hex", "\"a,b.hex\""}, {"say\"hi", "\"say\"\"hi\""},
      {"ECHEC 1", "\"ECHEC 1\""}, {"a\tb", "\"a\tb\""},
      {"\"", "\"\"\"\""},         {"0xd9", "0xd9"},
      {"x'y;z", "x'y;z"},
  };
  for (const auto& [champ, ecrit] : cases) EXPECT_EQ(champ_csv(champ), ecrit) << champ;
}

TEST(JournalLine, TheStartInLocalTimeWithItsOffset) {
  // POSIX zone strings count hours west of Greenwich, so their sign is the opposite of the written
  // offset: CET-1 gives +01:00 and EST5 gives -05:00. None names a summer time, so the offsets are
  // fixed.
  const std::pair<const char*, const char*> cases[] = {
      {"UTC0", "2026-12-26T13:03:07+00:00"},
      {"CET-1", "2026-12-26T14:03:07+01:00"},
      {"IST-5:30", "2026-12-26T18:33:07+05:30"},
      {"EST5", "2026-12-26T08:03:07-05:00"},
  };
  for (const auto& [tz, date] : cases) {
    Fuseau fuseau(tz);
    EXPECT_EQ(date_iso(kNoel), date) << tz;
  }
}

TEST(JournalLine, TwelveFieldsInTheirOrderEndedByCrLf) {
  Fuseau fuseau("CET-1");
  Execution e = fuse_write();
  EXPECT_EQ(ligne_journal(e),
            "2026-12-26T14:03:07+01:00,marie,\"ECRIRE FUSIBLE BAS\",usbasp,usb,m328p,,,0xd9,"
            "\"avrdude -c usbasp -P usb -p m328p -U lfuse:w:0xd9:m\",\"ECHEC 1\",1234\r\n");
  // The system message does not quote its values: the blank in "ECHEC 1" stands bare, and empty
  // fields keep their name.
  EXPECT_EQ(message_systeme(e), "ECRIRE FUSIBLE BAS part=m328p fichier= sha256= octet=0xd9 resultat=ECHEC 1");

  e.operation = "ECRIRE FLASH";
  e.fichier = "a,b.hex";
  e.sha256 = std::string(64, 'f');
  e.octet = "";
  e.resultat = "REUSSI";
  e.duree_ms = 0;
  // The parser takes a line without its ending, hence the two characters cut off for CR and LF.
  const auto champs = champs_journal(ligne_journal(e).substr(0, ligne_journal(e).size() - 2));
  ASSERT_TRUE(champs);
  const std::array<std::string, CHAMPS_JOURNAL> attendus = {
      "2026-12-26T14:03:07+01:00", "marie", "ECRIRE FLASH", "usbasp", "usb", "m328p", "a,b.hex",
      std::string(64, 'f'),        "",      e.commande,     "REUSSI", "0"};
  EXPECT_EQ(*champs, attendus) << "read back as written";
}

TEST(JournalLine, ALongerFieldIsCutSoThatTheLineStaysWithinOneWrite) {
  Execution e = fuse_write();
  for (std::string* champ : {&e.utilisateur, &e.operation, &e.programmateur, &e.port, &e.puce, &e.fichier, &e.sha256,
                             &e.octet, &e.commande, &e.resultat})
    *champ = std::string(5000, '"');
  const std::string ligne = ligne_journal(e);
  EXPECT_LE(ligne.size(), LIGNE_MAX);
  const auto champs = champs_journal(ligne.substr(0, ligne.size() - 2));
  ASSERT_TRUE(champs) << "still twelve fields, quotes whole";
  // Nothing but quotes may come back, and more than 100 of them, so a field that was cut to almost
  // nothing would fail too.
  EXPECT_EQ((*champs)[1].find_first_not_of('"'), std::string::npos);
  EXPECT_GT((*champs)[1].size(), 100u);
}

TEST(JournalLine, ALineThatIsNotTwelveFieldsAfterADateIsNotARun) {
  const std::string bons = "2026-12-26T14:03:07+01:00,u,op,c,p,m8,f,s,o,\"cmd x\",REUSSI,12";
  // A good line is accepted first; otherwise a parser that refused everything would pass the rest.
  ASSERT_TRUE(champs_journal(bons));
  // Among the defects are a field too few or too many, a blank in place of the T, a quote left
  // open, a quote inside a bare field and text after a closing quote. The last line is the column
  // names: twelve fields, but no date in front.
  const char* mauvaises[] = {
      "",
      "2026-12-26T14:03:07+01:00,u,op,c,p,m8,f,s,o,cmd,REUSSI",
      "2026-12-26T14:03:07+01:00,u,op,c,p,m8,f,s,o,cmd,REUSSI,12,13",
      "2026-12-26 14:03:07+01:00,u,op,c,p,m8,f,s,o,cmd,REUSSI,12",
      "2026-12-26T14:03:07,u,op,c,p,m8,f,s,o,cmd,REUSSI,12,",
      "2026-12-26T14:03:07+01:00,u,op,c,p,m8,f,s,o,\"cmd,REUSSI,12",
      "2026-12-26T14:03:07+01:00,u,o\"p,c,p,m8,f,s,o,cmd,REUSSI,12",
      "2026-12-26T14:03:07+01:00,u,\"op\"x,c,p,m8,f,s,o,cmd,REUSSI,12",
      "date,utilisateur,operation,programmateur,port,puce,fichier,sha256,octet,commande,resultat,duree_ms",
  };
  for (const char* ligne : mauvaises) EXPECT_FALSE(champs_journal(ligne)) << ligne;
}

TEST_F(JournalFiles, TheSha256OfTheFileAsItStandsOrNothing) {
  put("abc.hex", "abc");
  put("vide.hex", "");
  put("grand.hex", std::string(200000, 'a'));
  fs::create_directory("dossier.hex");
  // Opening a FIFO to read blocks until a writer comes, so a hash that did not check the file type
  // would hang here.
  ASSERT_EQ(mkfifo("fifo.hex", 0644), 0);
  // An empty file still has a hash, which sets it apart from the "" given for a missing file, a
  // directory or a FIFO.
  const std::pair<const char*, const char*> cases[] = {
      {"abc.hex", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"vide.hex", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"grand.hex", "2287d207f24a941ff3b56c04c8a25ad56b63e3023207b3bb5b4ac0c9869d74be"},
      {"absent.hex", ""},
      {"dossier.hex", ""},
      {"fifo.hex", ""},
  };
  for (const auto& [nom, empreinte] : cases) EXPECT_EQ(empreinte_sha256(nom), empreinte) << nom;
}

TEST_F(JournalFiles, TheHeaderComesWithTheFirstLineOfANewOrEmptyFileOnly) {
  const std::string ligne = ligne_journal(fuse_write());
  const std::string entete(ENTETE_JOURNAL);
  struct Case {
    const char* what;
    const char* before;  // nullptr: no file
    std::string after;
  };
  const Case cases[] = {
      {"no journal", nullptr, entete + ligne},
      {"an empty journal", "", entete + ligne},
      {"a journal with content", "x\r\n", "x\r\n" + ligne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(chemin());
    if (c.before != nullptr) put(chemin(), c.before);
    // With this mask a file created with mode 0664 would end up 0600, so the 0664 expected below
    // has to be set regardless of it.
    const mode_t masque = umask(077);
    EXPECT_EQ(ecrit_ligne_journal(ouvre_donnees().racine, fuse_write()), 0);
    umask(masque);
    EXPECT_EQ(get(chemin()), c.after);
    EXPECT_EQ(ecrit_ligne_journal(ouvre_donnees().racine, fuse_write()), 0);
    EXPECT_EQ(get(chemin()), c.after + ligne) << "the header once";
    // Only here did the journal code create the file; in the other cases its mode comes from the
    // test's own put.
    if (c.before == nullptr) {
      struct stat st {};
      ASSERT_EQ(stat(chemin().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0664u) << "whatever the umask";
    }
  }
}

TEST_F(JournalFiles, AnythingButARegularFileIsNeitherWrittenNorRead) {
  put("cible", "intact");
  struct Case {
    const char* what;
    std::function<void()> plant;
    int erreur;
  };
  // The link targets are relative to the data directory, so "../cible" is the file put above.
  // Following the dangling link would create nulle-part, which is checked at the end. The ASSERT
  // in the FIFO case leaves just its lambda, not the test.
  const Case cases[] = {
      {"a link", [] { fs::create_symlink("../cible", chemin()); }, EEXIST},
      {"a dangling link", [] { fs::create_symlink("../nulle-part", chemin()); }, EEXIST},
      {"a FIFO", [] { ASSERT_EQ(mkfifo(chemin().c_str(), 0666), 0); }, EEXIST},
      {"a directory", [] { fs::create_directory(chemin()); }, EEXIST},
      {"no data directory", [] { fs::remove_all(DATA_DIR); }, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case, so that nothing planted by the previous one is left in the way.
    fs::remove_all(DATA_DIR);
    fs::create_directories(std::string(DATA_DIR) + "projet");
    c.plant();
    EXPECT_EQ(ecrit_ligne_journal(ouvre_donnees().racine, fuse_write()), c.erreur);
    EXPECT_TRUE(lignes_du_journal(ouvre_donnees().racine).empty());
    EXPECT_EQ(get("cible"), "intact");
    EXPECT_FALSE(fs::exists("nulle-part"));
  }
}

TEST_F(JournalFiles, TwoWritersAtOnceNeverInterleave) {
  constexpr int kLignes = 1000;
  // Lines of nearly the whole bound, each all of its writer's letter.
  const auto ecrivain = [](char lettre) {
    Execution e = fuse_write();
    // Written out, such a field takes 80 letters, 160 for the doubled quotes and 2 around them,
    // 242 in all. Ten of them make 2420, which is why a whole line must exceed 2400 below.
    const std::string champ = std::string(80, lettre) + std::string(80, '"');
    for (std::string* c : {&e.utilisateur, &e.operation, &e.programmateur, &e.port, &e.puce, &e.fichier, &e.sha256,
                           &e.octet, &e.commande, &e.resultat})
      *c = champ;
    const Dossier racine = ouvre_dossier(std::string(DATA_DIR));
    for (int i = 0; i < kLignes; ++i)
      if (ecrit_ligne_journal(racine, e) != 0) _exit(1);
    // _exit ends the child here; returning would let it run on through the rest of the test as a
    // second copy.
    _exit(0);
  };
  std::array<pid_t, 2> enfants{};
  for (std::size_t k = 0; k < enfants.size(); ++k)
    if ((enfants[k] = fork()) == 0) ecrivain(static_cast<char>('a' + k));
  for (pid_t enfant : enfants) {
    int status = 0;
    ASSERT_EQ(waitpid(enfant, &status, 0), enfant);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string tout = get(chemin());
  // Both writers may find no journal at the start, and the header must still come first, whichever
  // of them created the file.
  ASSERT_EQ(tout.compare(0, ENTETE_JOURNAL.size(), ENTETE_JOURNAL), 0);
  std::array<int, 2> vues{};
  std::istringstream lignes(tout.substr(ENTETE_JOURNAL.size()));
  for (std::string ligne; std::getline(lignes, ligne);) {
    ASSERT_GT(ligne.size(), 2400u);
    ASSERT_EQ(ligne.back(), '\r');
    const auto champs = champs_journal(ligne.substr(0, ligne.size() - 1));
    ASSERT_TRUE(champs) << "a whole line";
    const char lettre = (*champs)[1][0];
    for (int i = 1; i <= 10; ++i) ASSERT_EQ((*champs)[i].substr(0, 80), std::string(80, lettre)) << "one writer's";
    ++vues[static_cast<std::size_t>(lettre - 'a')];
  }
  // The full count from each writer shows that no line was lost, which checking single lines could
  // not.
  EXPECT_EQ(vues, (std::array<int, 2>{kLignes, kLignes}));
}

TEST_F(JournalFiles, TheScreenReadsTheLastWindowWithoutItsCutLineNorTheHeader) {
  const std::string entete(ENTETE_JOURNAL);
  const std::string longue(FIN_LUE, 'x');
  struct Case {
    const char* what;
    std::string contenu;
    std::vector<std::string> lignes;
  };
  // In the last two long cases the text after "abc" is FIN_LUE - 8 letters, 2 for CR LF and 6 for
  // "deux" with its ending: exactly FIN_LUE bytes. The window therefore opens right after "abc" in
  // one, inside a line that must be dropped, and right after a line end in the other, where the
  // first line is whole and must stay. The bytes inside the window are the same, so only what
  // comes before it tells them apart.
  const Case cases[] = {
      {"header and two lines", entete + "un\r\ndeux\r\n", {"un", "deux"}},
      {"a last line without its end", "un\r\ndeux", {"un", "deux"}},
      {"an empty line", "un\r\n\r\ndeux\r\n", {"un", "", "deux"}},
      {"past the window", entete + longue + "\r\nun\r\ndeux\r\n", {"un", "deux"}},
      {"the cut line of the window", "abc" + longue.substr(0, FIN_LUE - 8) + "\r\ndeux\r\n", {"deux"}},
      {"a window that starts a whole line",
       "abc\r\n" + longue.substr(0, FIN_LUE - 8) + "\r\ndeux\r\n",
       {longue.substr(0, FIN_LUE - 8), "deux"}},
      {"only the header", entete, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(chemin(), c.contenu);
    EXPECT_EQ(lignes_du_journal(ouvre_donnees().racine), c.lignes);
  }
}

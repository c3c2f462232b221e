/*
 * Drives the program through a scripted terminal in a sandbox, with a fake avrdude, and checks the
 * record that a run leaves in journal.csv. The helpers split a journal line into date, middle
 * fields and duration, and build the middle fields a run should give. The tests cover a sequence
 * of different operations, an interrupted run, a journal that cannot be written, and the copy sent
 * to the system log. The sandbox carries the state: the files, the journal and the list of tool
 * runs. A run's verdict must be on screen before the journal is read, and a key must then dismiss
 * it before the menu is used again.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "harness/quilbex.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader =
    "date,utilisateur,operation,programmateur,port,puce,fichier,sha256,octet,commande,resultat,duree_ms\r\n";
const std::string kHex = ":00000001FF\n";
const std::string kHexSha = "9e2df0a1190a1205c098889c455e5b76c4df18b5ccac2b7605da1575f05b64c5";
const std::string kRead = "abc";  // the EEPROM's bytes, which the program writes into the file
const std::string kReadSha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The opening quote is closed by expected(), after the memory word. The command holds spaces, so
// its field is quoted as a whole.
const std::string kCommand = "\"avrdude -c usbasp -P usb -p m328p -U ";

std::string user() {
  // getpwuid gives null for a uid without an account entry, as can happen in a container; the
  // number then stands for the name.
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr ? pw->pw_name : std::to_string(getuid());
}

// A journal line: its start, what lies between it and the duration, the
// duration.
struct Line {
  std::string date;
  // Ten columns left unsplit, with their quotes, so that comparing the string also checks the
  // quoting.
  std::string fields;
  long duration;
};

// The journal's lines after its one header.
std::vector<Line> journal(const Sandbox& box) {
  const std::string all = box.read(box.data() + "journal.csv");
  // rfind with position 0 can match only at the start of the file.
  EXPECT_EQ(all.rfind(kHeader, 0), 0u) << all;
  std::vector<Line> lines;
  // substr throws when its start is past the end, so the clamp turns a missing or short file into
  // no lines instead of an exception.
  std::istringstream in(all.substr(std::min(all.size(), std::string(kHeader).size())));
  // The greedy middle group runs to the last comma, so commas inside quoted fields stay in it.
  // getline removes only the line feed, hence the \r before the end. A second header would fail
  // this pattern.
  const std::regex form(R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d),(.*),(\d+)\r$)");
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, form)) << l;
    // A failed match leaves m empty: the line is reported above and left out, and reading goes on.
    if (m.size() == 4) lines.push_back({m[1], m[2], std::stol(m[3])});
  }
  return lines;
}

// Through the project's prompt of a memory entry and HIT A KEY to the run.
void memory_run(Terminal& t, int entry) {
  // Returns as soon as the key is typed, without waiting for the run. A failed ASSERT here leaves
  // only this helper, not the test that called it.
  choose(t, entry);
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(20, 20, "         HIT A KEY           "));
  t.type("x");
}

// After a run's verdict, the key that brings the menu back.
void after_the_run(Terminal& t) {
  ASSERT_TRUE(t.wait_reading());
  t.type("x");
  ASSERT_TRUE(t.screen_is(main_screen(1)));
}

// The fields between the date and the duration; `file` and `result` as
// they stand in the file, quoted where they must be.
std::string expected(const std::string& operation, const std::string& file, const std::string& sha,
                     const std::string& byte, const std::string& word, const std::string& result) {
  // The programmer, port and part are fixed, so callers must have set up usbasp, usb and m328p.
  // The word "lfuse:w:0xd9:m" ends the command as "-p m328p -U lfuse:w:0xd9:m" before the quote
  // closes.
  return user() + ",\"" + operation + "\",usbasp,usb,m328p," + file + "," + sha + "," + byte + "," + kCommand + word +
         "\"," + result;
}

}  // namespace

TEST(JournalRuns, EachOperationOneLineBeforeItsVerdict) {
  Sandbox box;
  // The comma in the file name forces quotes around both the file field and the command.
  settings(box, "usbasp", record("a,b.hex", "usb", "m328p"));
  box.write(box.work() + "/a,b.hex", kHex);
  Options o;
  // Only the flash run fails, with status 1, which must show as "ECHEC 1". The extended fuse
  // answers "none", which is no byte, so its octet column must stay empty.
  o.extra_env = {"FAKE_STATUS_flash=1",    "FAKE_OUT_eeprom=" + kRead, "FAKE_OUT_lfuse=0x0\\n",
                 "FAKE_OUT_hfuse=0xd9\\n", "FAKE_OUT_efuse=none\\n",   "FAKE_OUT_signature=0x1e,0x95,0x99\\n"};
  Terminal t(box, o);
  // Whole seconds, like the journal's dates, so a run within the same second as the start still
  // counts as inside the interval.
  const std::time_t start = std::time(nullptr);
  std::size_t written = 0;
  // Avrdude runs already accounted for; a new run is one that takes the count above this.
  std::size_t started = 0;
  const auto avrdude_runs = [&] {
    std::size_t n = 0;
    // Other tools may be in the list, so only entries whose first word is avrdude count; the empty
    // test guards run[0].
    for (const std::vector<std::string>& run : box.runs()) n += !run.empty() && run[0] == "avrdude";
    return n;
  };
  const auto verdict_shown = [&] {
    for (int r = 0; r < 25; ++r) {
      const std::string row = t.row_text(r);
      if (row.find("UNE TOUCHE POUR CONTINUER") != std::string::npos || row.find("INTROUVABLE") != std::string::npos)
        return true;
    }
    return false;
  };
  // Each run's line is there by its verdict, and no other. A key wait seen
  // alone does not show that the run has come and gone: the run must have
  // started (until then the screen may hold the last run's verdict), and
  // its own verdict be drawn.
  const auto one_more = [&](bool starts = true) {
    // A missing tool never adds to the list of runs, so waiting for a start would only time out.
    if (starts) {
      ASSERT_TRUE(t.wait_until([&] { return avrdude_runs() > started; }));
    }
    started = avrdude_runs();
    ASSERT_TRUE(t.wait_until(verdict_shown));
    ASSERT_TRUE(t.wait_reading());
    // The count must match exactly, so a line missing, doubled or written late fails at the run
    // that caused it. Call this once for each run, before its verdict is dismissed.
    EXPECT_EQ(journal(box).size(), ++written);
  };

  memory_run(t, 3);
  one_more();
  after_the_run(t);
  // This read overwrites a,b.hex with kRead, so the lines that follow for this file carry
  // kReadSha, while the first keeps kHexSha.
  memory_run(t, 4);
  one_more();
  after_the_run(t);
  memory_run(t, 5);
  one_more();
  after_the_run(t);

  // The bits 1101 1001 are 0xd9, the value the fourth line must show in its octet field and in its
  // command.
  to_fuse_write(t, 6, "11011001");
  t.type("x");
  one_more();
  after_the_run(t);

  choose(t, 7);  // F2 in the form reads the byte, then F8 leaves it
  t.key("kf1");
  ASSERT_TRUE(t.wait_text(14, 24, "      F1=VALIDATION"));
  t.key("kf2");
  // The run was started from the form, so the key after it returns to the form, not to the main
  // menu.
  one_more();
  t.type("x");
  ASSERT_TRUE(t.wait_text(13, 24, " SUR LA PUCE : 0xd9 "));
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  choose(t, 10);  // three reads, a key after each, then the summary
  t.key("kf1");
  for (int k = 0; k < 3; ++k) {
    one_more();
    t.type("x");
  }
  ASSERT_TRUE(t.wait_text(2, 25, "FUSIBLES LUS SUR LA PUCE"));
  t.type("x");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  choose(t, 1);  // F3 in the new-project form reads the part from the chip
  ASSERT_TRUE(t.wait_text(18, 40, " 1200 BD: "));
  // Two moves down pass the project and file fields, so "usb" lands in the port field.
  t.key("kcud1", 2);
  t.type("usb");
  t.key("kf3");
  one_more();
  t.type("x");
  ASSERT_TRUE(t.wait_text(12, 40, " SIGNATURE INCONNUE : 1E 95 99 "));
  t.key("kf8");
  ASSERT_TRUE(t.screen_is(main_screen(1)));

  // Removed last, since the runs before it need the tool. The file is still there, so the ABSENT
  // line keeps its digest.
  box.remove_tool("avrdude");
  memory_run(t, 5);
  one_more(false);
  after_the_run(t);

  // In the order of the runs above. The signature line is spelled out because its command has -F
  // before -U, which expected() cannot give.
  const std::vector<std::string> fields = {
      expected("ECRIRE FLASH", "\"a,b.hex\"", kHexSha, "", "flash:w:a,b.hex", "\"ECHEC 1\""),
      expected("LIRE EEPROM", "\"a,b.hex\"", kReadSha, "", "eeprom:r:-:r", "REUSSI"),
      expected("VERIFIER EEPROM", "\"a,b.hex\"", kReadSha, "", "eeprom:v:a,b.hex", "REUSSI"),
      expected("ECRIRE FUSIBLE BAS", "", "", "0xd9", "lfuse:w:0xd9:m", "REUSSI"),
      expected("LIRE FUSIBLE HAUT", "", "", "0xd9", "hfuse:r:-:h", "REUSSI"),
      expected("LIRE FUSIBLE BAS", "", "", "0x0", "lfuse:r:-:h", "REUSSI"),
      expected("LIRE FUSIBLE HAUT", "", "", "0xd9", "hfuse:r:-:h", "REUSSI"),
      expected("LIRE FUSIBLE ETENDU", "", "", "", "efuse:r:-:h", "REUSSI"),
      user() + ",\"LIRE SIGNATURE\",usbasp,usb,m328p,,,," +
          "\"avrdude -c usbasp -P usb -p m328p -F -U signature:r:-:h\",REUSSI",
      expected("VERIFIER EEPROM", "\"a,b.hex\"", kReadSha, "", "eeprom:v:a,b.hex", "ABSENT"),
  };
  const std::vector<Line> lines = journal(box);
  // Stops here on a mismatch, as the loop indexes both lists with the same i.
  ASSERT_EQ(lines.size(), fields.size());
  const std::time_t end = std::time(nullptr);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].fields, fields[i]);
    // Zeroed because strptime sets only the members its format names.
    struct tm tm {};
    ASSERT_NE(strptime(lines[i].date.c_str(), "%Y-%m-%dT%H:%M:%S%z", &tm), nullptr);
    const std::time_t when = timegm(&tm) - tm.tm_gmtoff;
    EXPECT_TRUE(when >= start && when <= end) << lines[i].date << ": local time with its offset";
    EXPECT_LT(lines[i].duration, 60000);
  }
  struct stat st {};
  ASSERT_EQ(stat((box.data() + "journal.csv").c_str(), &st), 0);
  // The mask drops the file type but keeps the set-id and sticky bits, so one of those would show
  // as well.
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST(JournalRuns, AnInterruptedRunAndItsDuration) {
  Sandbox box;
  settings(box, "usbasp", record("a,b.hex", "usb", "m328p"));
  Options o;
  // The fake tool takes 300 ms and is interrupted; the 2 in the expected result is the number of
  // SIGINT.
  o.extra_env = {"FAKE_TAKES_MS=300", "FAKE_SIGINT=1"};
  Terminal t(box, o);
  const auto before = std::chrono::steady_clock::now();
  memory_run(t, 3);
  after_the_run(t);
  // Measured from before the menu choice to after the return to the menu, so it contains the run
  // and bounds its duration from above, as the 300 ms do from below.
  const long most = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count());
  const std::vector<Line> lines = journal(box);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].fields, expected("ECRIRE FLASH", "\"a,b.hex\"", "", "", "flash:w:a,b.hex", "\"INTERROMPU 2\""))
      << "no file: no SHA-256";
  EXPECT_GE(lines[0].duration, 300);
  EXPECT_LE(lines[0].duration, most);
}

namespace {

// The row that begins with `text` on the plain terminal, or -1.
int row_beginning(const Terminal& t, const std::string& text) {
  for (int r = 0; r < t.rows; ++r)
    if (t.row_text(r).rfind(text, 0) == 0) return r;
  return -1;
}

}  // namespace

TEST(JournalRuns, AJournalThatCannotBeWrittenIsSaidAndTheRunGoesOn) {
  const std::string other = " JOURNAL NON ECRIT : UN AUTRE OBJET OCCUPE LA PLACE ";
  struct Case {
    const char* what;
    // Puts the obstacle in place before the program starts.
    std::function<void(const Sandbox&)> plant;
    std::string line;
    // Root passes over permission bits, so the refusal shows only under another user.
    bool as_nobody = false;
    bool read_only_mount = false;
  };
  std::vector<Case> cases = {
      {"a link", [](const Sandbox& b) { fs::create_symlink(b.root + "/victim", b.data() + "journal.csv"); }, other},
      {"a FIFO", [](const Sandbox& b) { ASSERT_EQ(mkfifo((b.data() + "journal.csv").c_str(), 0666), 0); }, other},
      {"a directory", [](const Sandbox& b) { fs::create_directory(b.data() + "journal.csv"); }, other},
  };
  // Only root can start the program as nobody, so other users skip this case.
  if (geteuid() == 0) {
    cases.push_back({"a journal the user may not write",
                     [](const Sandbox& b) {
                       b.write(b.data() + "journal.csv", kHeader);
                       ::chmod((b.data() + "journal.csv").c_str(), 0644);
                       // Nobody may enter these directories but not write in them.
                       for (const std::string& dir : {b.root, b.work(), b.data()}) ::chmod(dir.c_str(), 0755);
                       b.write(b.log_path(), "");  // where the fake tool, run as nobody too, says it ran
                       ::chmod(b.log_path().c_str(), 0666);
                     },
                     " JOURNAL NON ECRIT : PERMISSION REFUSEE ", true});
    // Making a mount namespace can be refused even to root, as in some containers, so it is tried
    // first and the case left out on failure.
    if (std::system("unshare -m true 2>/dev/null") == 0)
      cases.push_back(
          {"a read-only disk", [](const Sandbox&) {}, " JOURNAL NON ECRIT : DISQUE EN LECTURE SEULE ", false, true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    settings(box);
    box.write(box.root + "/victim", "intact");
    c.plant(box);
    Options o;
    o.as_nobody = c.as_nobody;
    if (c.read_only_mount) {
      o.program = "/usr/bin/unshare";
      // The bind mount makes data a mount point of its own, which can then be remounted read-only
      // inside the new namespace alone. "$0" is the program's path, the argument after the script,
      // and exec puts the program in the shell's place.
      o.args = {"-m", "/bin/sh", "-c",
                "/bin/mount --bind data data && /bin/mount -o remount,ro,bind data && exec \"$0\"", QUILBEX_BIN};
    }
    const std::string journal = box.data() + "journal.csv";
    // symlink_status does not follow the link, and a FIFO must not be opened for reading, which
    // would block without a writer.
    const bool a_file = fs::is_regular_file(fs::symlink_status(journal));
    const std::string before = a_file ? box.read(journal) : "";
    Terminal t(box, o);
    into_a_run(t);
    ASSERT_TRUE(t.wait_until([&] { return row_beginning(t, c.line) >= 0; })) << t.dump();
    const int row = row_beginning(t, " REUSSI : UNE TOUCHE POUR CONTINUER ");
    ASSERT_GE(row, 0) << t.dump();
    // One character more than the message is compared, so that text running on after it fails.
    EXPECT_EQ(t.row_text(row + 1).substr(0, c.line.size() + 1), c.line + " ") << "at column 0 of the next row";
    EXPECT_EQ(t.row_pairs(row + 1).substr(0, c.line.size()), std::string(c.line.size(), '3'));
    // The cursor rests just after the message, not after the verdict above it.
    EXPECT_EQ(t.cursor_row(), row + 1);
    EXPECT_EQ(t.cursor_col(), static_cast<int>(c.line.size()));
    ASSERT_TRUE(t.wait_reading());
    t.type("x");
    EXPECT_TRUE(t.screen_is(main_screen(1)));
    EXPECT_EQ(box.runs().size(), 1u) << "the run went on";
    EXPECT_EQ(box.read(box.root + "/victim"), "intact") << "nothing through the link";
    if (a_file) {
      EXPECT_EQ(box.read(journal), before);
    }
  }
}

TEST(JournalRuns, TheSameRecordInTheSystemLog) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool journal_a_directory;
    // The priority is facility times 8 plus severity: user (1) with info (6) gives 14, with
    // warning (4) gives 12. The bar is only this table's separator, since syslog puts a timestamp
    // between the two parts.
    std::string message;  // as syslog(3) sends it: priority, then after the ident
  };
  const Case cases[] = {
      {"a success",
       {},
       false,
       "<14>|quilbex: ECRIRE FLASH part=m328p fichier=a,b.hex sha256=" + kHexSha + " octet= resultat=REUSSI"},
      {"a failure, the journal not written",
       {"FAKE_STATUS=1"},
       true,
       "<12>|quilbex: ECRIRE FLASH part=m328p fichier=a,b.hex sha256=" + kHexSha + " octet= resultat=ECHEC 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    settings(box, "usbasp", record("a,b.hex", "usb", "m328p"));
    box.write(box.work() + "/a,b.hex", kHex);
    // With the journal blocked, the log message must still go out.
    if (c.journal_a_directory) fs::create_directory(box.data() + "journal.csv");
    const std::string log = box.root + "/strace.log";
    Options o;
    // The log's socket is never reached: the connection is made to seem
    // done, and the message is seen on its way out.
    o.program = "/usr/bin/strace";
    // By default strace cuts strings at 32 characters, which would lose the message, hence -s
    // 4096. The injected result replaces the connect call, which is never carried out.
    o.args = {"-o", log, "-s", "4096", "-e", "trace=connect,sendto", "-e", "inject=connect:retval=0", QUILBEX_BIN};
    o.extra_env = c.env;
    o.extra_env.push_back("QUILBEX_TEST_SYSLOG=1");
    Terminal t(box, o);
    into_a_run(t);
    const std::string& message = c.message;
    const std::string priority = message.substr(0, message.find('|'));
    const std::string text = message.substr(message.find('|') + 1);
    ASSERT_TRUE(t.wait_until([&] { return box.read(log).find(text) != std::string::npos; })) << box.read(log);
    const std::string traced = box.read(log);
    EXPECT_NE(traced.find("connect("), std::string::npos);
    EXPECT_NE(traced.find("sun_path=\"/dev/log\""), std::string::npos) << traced;
    // strace adds a mark after an injected result, so a line ending right after "= 0" would be a
    // call that really took place.
    EXPECT_EQ(traced.find(") = 0\n"), std::string::npos) << "no connection made for real\n" << traced;
    std::istringstream calls(traced);
    int sent = 0;
    for (std::string call; std::getline(calls, call);) {
      // Other sends, such as a name service's, are none of the log's.
      if (call.find("sendto(") == std::string::npos || call.find("\"<") == std::string::npos) continue;
      ++sent;
      // The quotes tie the priority to the start of the sent string and the text to its end, so
      // nothing may follow the record.
      EXPECT_NE(call.find("\"" + priority), std::string::npos) << call;
      EXPECT_NE(call.find(text + "\""), std::string::npos) << "one message, that one\n" << call;
    }
    // A repeated send is accepted, as each one was checked above.
    EXPECT_GE(sent, 1);
  }
}

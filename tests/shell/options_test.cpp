/*
 * Runs the program with command-line options, or without a proper terminal, and checks its exit
 * status, its texts and the programmer file it leaves. Most tests go through run(), which starts
 * the program in a Terminal, waits for its end and returns what it wrote. Environment variables
 * make the fake avrdude hang, flood its output or leave a child behind, so that the limits on
 * waiting for it can be tested.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "harness/quilbex.h"

using namespace harness;

namespace {

const char* const kUsage = "Usage : quilbex [--programmateur ID | --help | --version]\n";

// status is the exit status, or -1 when a signal ended the program.
struct Outcome {
  int status;
  std::string out;  // what reached the terminal: standard output
  std::string err;
};

// Overwrites args and stderr_path in its copy of o; the other options are the caller's. Standard
// error goes to a file, so the two outputs stay apart and err has plain line ends.
Outcome run(const Sandbox& box, const std::vector<std::string>& args, Options o = {}) {
  o.args = args;
  o.stderr_path = box.root + "/stderr";
  Terminal t(box, o);
  EXPECT_TRUE(t.wait_exit());
  // Output can still wait in the terminal after the program has ended, so it is read until nothing
  // more comes.
  while (t.pump(0)) {  // what it wrote last
  }
  return {WIFEXITED(t.status) ? WEXITSTATUS(t.status) : -1, t.output, box.read(o.stderr_path)};
}

// The first line, with the terminal's CR LF read as a line end.
std::string first_line(std::string s) {
  for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.replace(at, 2, "\n");
  // Without a line end find gives npos, and npos + 1 wraps round to 0: the result is then the
  // empty string.
  return s.substr(0, s.find('\n') + 1);
}

// A process killed may take a moment to be seen ended.
bool eventually(const std::function<bool()>& ready) {
  // Polls every millisecond for about five seconds, then asks one last time.
  for (int ms = 0; ms < 5000; ++ms) {
    if (ready()) return true;
    usleep(1000);
  }
  return ready();
}

}  // namespace

TEST(CommandLine, EachOptionItsStatusAndWhereItsTextGoes) {
  const std::string flood = "FAKE_LIST_FLOOD=1";
  struct Case {
    std::vector<std::string> args;
    const char* locale;
    // 0 when the request was carried out, 1 when it was refused or failed, 2 when the command line
    // itself is wrong; the usage follows on standard error only for 2.
    int status;
    const char* out;     // first line on standard output
    const char* err;     // first line on standard error
    const char* stored;  // the programmer file afterwards
    std::vector<std::string> env = {};
    std::string stdout_path = "";
    std::vector<int> closed = {};
  };
  // The name of 14 letters is one over the limit of 13. USBASP is stored as usbasp and AVRISPMKII
  // as avrispmkII, in the spelling of avrdude's list. In the string with \x9b, the encoded control
  // character and the stray byte each become one question mark; the literal is split because 2
  // would otherwise count as part of the escape. With /dev/full the programmer is saved before the
  // text fails, hence usbasp.
  const Case cases[] = {
      {{"--help"}, "C", 0, kUsage, "", "dapa"},
      {{"--version"}, "C", 0, "quilbex 1.0\n", "", "dapa"},
      {{"--programmateur", "usbasp"}, "C", 0, "quilbex : programmateur enregistre : usbasp\n", "", "usbasp"},
      {{"--programmateur", "usbasp"}, "C.UTF-8", 0, "quilbex : programmateur enregistr\u00e9 : usbasp\n", "", "usbasp"},
      {{"--programmateur", "USBASP"}, "C", 0, "quilbex : programmateur enregistre : usbasp\n", "", "usbasp"},
      {{"--programmateur=AVRISPMKII"}, "C", 0, "quilbex : programmateur enregistre : avrispmkII\n", "", "avrispmkII"},
      {{"--programmateur", "abcdefghijklmn"},
       "C.UTF-8",
       1,
       "",
       "quilbex : identifiant de programmateur trop long (13 caract\u00e8res au plus) : abcdefghijklmn\n",
       "dapa"},
      {{"--programmateur", "usb\x1b[2Jasp"},
       "C",
       1,
       "",
       "quilbex : identifiant de programmateur invalide : blanc ou caractere de controle\n",
       "dapa"},
      {{"--programmateur", "dapa2"},
       "C",
       1,
       "",
       "quilbex : programmateur inconnu d'avrdude : dapa2 (liste : avrdude -c ?)\n",
       "dapa"},
      {{"--programmateur"}, "C", 2, "", "quilbex : l'option --programmateur demande un identifiant\n", "dapa"},
      {{"--programmateur", "usbasp", "x"}, "C", 2, "", "quilbex : argument en trop : x\n", "dapa"},
      {{"--bogus"}, "C", 2, "", "quilbex : option inconnue : --bogus\n", "dapa"},
      {{"menu"}, "C", 2, "", "quilbex : argument en trop : menu\n", "dapa"},
      {{""}, "C", 2, "", "quilbex : argument en trop : ''\n", "dapa"},
      {{"x\xc2\x9b"
        "2J \x9b"},
       "C.UTF-8",
       2,
       "",
       "quilbex : argument en trop : x?2J ?\n",
       "dapa"},
      {{"--programmateur", "usbasp", ""}, "C", 2, "", "quilbex : argument en trop : ''\n", "dapa"},
      {{"--programmateur", "usbasp"},
       "C",
       1,
       "",
       "quilbex : avrdude interrompu par le signal 15 : rien n'est enregistre\n",
       "dapa",
       {"FAKE_LIST_THEN=15"}},
      {{"--programmateur", "usbasp"},
       "C.UTF-8",
       1,
       "",
       "quilbex : avrdude r\u00e9pond plus de 1 Mio : rien n'est enregistr\u00e9\n",
       "dapa",
       {flood}},
      {{"--help"},
       "C",
       1,
       "",
       "quilbex : ecriture impossible sur la sortie standard : No space left on device\n",
       "dapa",
       {},
       "/dev/full"},
      {{"--programmateur", "usbasp"},
       "C",
       1,
       "",
       "quilbex : ecriture impossible sur la sortie standard : No space left on device ; le programmateur usbasp "
       "est enregistre\n",
       "usbasp",
       {},
       "/dev/full"},
      {{"--version"},
       "C",
       1,
       "",
       "quilbex : ecriture impossible sur la sortie standard : Bad file descriptor\n",
       "dapa",
       {},
       "",
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "") + " " + c.locale);
    Sandbox box;
    // Starts with dapa stored, so an unchanged file can be told from one that was saved.
    box.write(box.data() + "programmateur.txt", "dapa");
    Options o;
    o.extra_env = c.env;
    o.extra_env.push_back(std::string("LC_ALL=") + c.locale);
    o.stdout_path = c.stdout_path;
    // Starts the program without these descriptors; the last case closes 1, its standard output.
    o.closed_fds = c.closed;
    const Outcome r = run(box, c.args, o);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(first_line(r.out), c.out);
    EXPECT_EQ(first_line(r.err), c.err);
    if (c.status == 2) {
      EXPECT_EQ(r.err.substr(r.err.find('\n') + 1, std::string(kUsage).size()), kUsage) << "then the usage";
    }
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no escape sequence written";
    // Checked after failures as well: a refused request must leave the old programmer in place.
    EXPECT_EQ(box.read(box.data() + "programmateur.txt"), c.stored);
  }
}

TEST(CommandLine, AnAvrdudeThatDoesNotAnswerIsKilledWithItsGroup) {
  {
    SCOPED_TRACE("past the time limit");
    Sandbox box;
    // Nobody ever opens the other end of this FIFO, so the fake avrdude blocks on it and the
    // program's own time limit has to end the wait.
    const std::string fifo = box.root + "/never";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Options o;
    o.extra_env = {"FAKE_LIST_FIFO=" + fifo};
    const Outcome r = run(box, {"--programmateur", "usbasp"}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quilbex : avrdude ne repond pas en 1 s : rien n'est enregistre\n");
    EXPECT_FALSE(box.exists(box.data() + "programmateur.txt"));
  }
  {
    SCOPED_TRACE("SIGTERM while it waits");
    Sandbox box;
    const std::string fifo = box.root + "/release";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Options o;
    o.args = {"--programmateur", "usbasp"};
    o.extra_env = {"FAKE_LIST_FIFO=" + fifo};
    Terminal t(box, o);
    pid_t tool = 0;
    // A logged run shows that avrdude has started, and the kernel's list of children gives its
    // pid. While that list is empty the read fails and the wait goes on.
    ASSERT_TRUE(t.wait_until([&] {
      if (box.runs().empty()) return false;
      std::ifstream in("/proc/" + std::to_string(t.pid) + "/task/" + std::to_string(t.pid) + "/children");
      return static_cast<bool>(in >> tool);
    }));
    // A group whose id is the tool's own pid can be killed as a whole without reaching the program
    // itself.
    ASSERT_EQ(getpgid(tool), tool) << "avrdude in a process group of its own";
    kill(t.pid, SIGTERM);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_TRUE(WIFSIGNALED(t.status) && WTERMSIG(t.status) == SIGTERM);
    // Signal 0 sends nothing and only asks whether the group exists. ESRCH means that no member is
    // left, not even one that ended and was not waited for.
    EXPECT_EQ(kill(-tool, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(box.exists(box.data() + "programmateur.txt"));
  }
}

// With "orphan" avrdude exits but a child keeps the pipe open, so waiting for the end of its
// output would go on until the time limit. The answer must be used all the same, and the child
// must not outlive the request.
TEST(CommandLine, AvrdudeIsAnsweredOnceItExitsOrClosesItsOutputAndItsGroupEnds) {
  for (const char* how : {"close", "orphan"}) {
    SCOPED_TRACE(how);
    Sandbox box;
    Options o;
    o.extra_env = {std::string("FAKE_LIST_THEN=") + how};
    const Outcome r = run(box, {"--programmateur", "usbasp"}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(box.read(box.data() + "programmateur.txt"), "usbasp");
    if (std::string(how) == "orphan") {
      // atoi gives 0 for a missing or empty file, which the next line rejects before the pid is
      // used.
      const pid_t orphan = std::atoi(box.read(box.log_path() + ".orphan").c_str());
      ASSERT_GT(orphan, 0);
      EXPECT_TRUE(eventually([&] { return has_ended(orphan); })) << "the child left on the pipe was killed";
    }
  }
}

TEST(CommandLine, ASaveRefusedNamesTheReasonAndTheGroupToJoin) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as nobody";
  const group* dialout = getgrnam("dialout");
  if (dialout == nullptr) GTEST_SKIP() << "no group dialout";
  Sandbox box;
  // Lets nobody pass through to the data directory, so that the refusal comes from that directory
  // alone.
  for (const std::string& dir : {box.root, box.work()}) ::chmod(dir.c_str(), 0755);
  // The directory now belongs to dialout and, with mode 02775, its members may write there. nobody
  // is not expected to be one, so the message has to name the group to join.
  ASSERT_EQ(::chown(box.data().c_str(), 0, dialout->gr_gid), 0);
  ::chmod(box.data().c_str(), 02775);
  Options o;
  o.as_nobody = true;
  // Fixes the language, as the system's own error text is part of the expected message.
  o.extra_env = {"LC_ALL=C"};
  const Outcome r = run(box, {"--programmateur", "usbasp"}, o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "quilbex : echec : programmateur non enregistre dans data/programmateur.txt : Permission denied "
            "(le repertoire data appartient au groupe dialout : ajouter l'utilisateur a ce groupe)\n");
  EXPECT_FALSE(box.exists(box.data() + "programmateur.txt"));
}

TEST(CommandLine, ASaveThatCannotBeMadeOrNoAvrdudeStoresNothing) {
  {
    SCOPED_TRACE("no avrdude");
    Sandbox box;
    box.remove_tool("avrdude");
    const Outcome r = run(box, {"--programmateur", "usbasp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quilbex : programme avrdude introuvable : il faut l'installer\n");
    EXPECT_FALSE(box.exists(box.data() + "programmateur.txt"));
  }
  {
    SCOPED_TRACE("a directory in the file's place");
    Sandbox box;
    ::mkdir((box.data() + "programmateur.txt").c_str(), 0755);
    const Outcome r = run(box, {"--programmateur", "usbasp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "quilbex : echec : programmateur non enregistre dans data/programmateur.txt : n'est pas un fichier "
              "ordinaire\n");
  }
  {
    SCOPED_TRACE("a FIFO in the file's place");
    Sandbox box;
    // The save must notice the FIFO and refuse it; opening it for writing would block with no
    // reader.
    ASSERT_EQ(mkfifo((box.data() + "programmateur.txt").c_str(), 0600), 0);
    const Outcome r = run(box, {"--programmateur", "usbasp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "quilbex : echec : programmateur non enregistre dans data/programmateur.txt : n'est pas un fichier "
              "ordinaire\n");
  }
}

// One stream that is not a terminal is enough for the refusal, so each is taken away alone.
TEST(CommandLine, WithoutArgumentsOnlyATerminalGetsTheScreens) {
  for (const bool input : {true, false}) {
    SCOPED_TRACE(input ? "input from /dev/null" : "output to a file");
    Sandbox box;
    Options o;
    o.stdin_null = input;
    if (!input) o.stdout_path = box.root + "/stdout";
    const Outcome r = run(box, {}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quilbex : il faut un terminal : l'entree et la sortie standard n'en sont pas\n");
    EXPECT_EQ(r.out, "");
    if (!input) {
      // With standard output sent to a file, r.out is empty in any case; the file shows that no
      // screen was drawn.
      EXPECT_EQ(box.read(o.stdout_path), "");
    }
  }
}

TEST(CommandLine, NoColorDrawsThePairsAsAttributes) {
  for (const char* value : {"1", ""}) {
    SCOPED_TRACE(value);
    Sandbox box;
    Options o;
    o.extra_env = {std::string("NO_COLOR=") + value};
    Terminal t(box, o);
    if (*value == '\0') {
      // The checks below hold only without colours, so the empty value stops here.
      EXPECT_TRUE(t.screen_is(main_screen(1))) << "an empty NO_COLOR keeps the colours";
      continue;
    }
    // main_screen() expects colour pairs, so only the text of the row is waited for, and the
    // attributes are compared below.
    ASSERT_TRUE(t.wait_until([&] { return t.row_text(5).substr(5, 14) == "NOUV PROJET   "; }));
    ASSERT_TRUE(t.wait_reading());
    // The highlighted entry has r on its 14 characters, columns 5 to 18, and u on the cell at
    // either side; the entry below has u on all 16.
    EXPECT_EQ(t.row_attrs(5).substr(4, 16), "u" + std::string(14, 'r') + "u");
    EXPECT_EQ(t.row_attrs(6).substr(4, 16), std::string(16, 'u'));
    EXPECT_EQ(t.row_pairs(5), std::string(80, '0')) << "no colour at all";
  }
}

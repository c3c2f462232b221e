#include <gtest/gtest.h>
#include <sys/stat.h>

#include "harness/quilbex.h"

using namespace harness;

namespace {

const char* const kUsage = "Usage : quilbex [--programmateur ID | --help | --version]\n";

struct Outcome {
  int status;
  std::string out;  // what reached the terminal: standard output
  std::string err;
};

Outcome run(const Sandbox& box, const std::vector<std::string>& args, Options o = {}) {
  o.args = args;
  o.stderr_path = box.root + "/stderr";
  Terminal t(box, o);
  EXPECT_TRUE(t.wait_exit());
  while (t.pump(0)) {  // what it wrote last
  }
  return {WIFEXITED(t.status) ? WEXITSTATUS(t.status) : -1, t.output, box.read(o.stderr_path)};
}

// The first line, with the terminal's CR LF read as a line end.
std::string first_line(std::string s) {
  for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.replace(at, 2, "\n");
  return s.substr(0, s.find('\n') + 1);
}

}  // namespace

TEST(CommandLine, EachOptionItsStatusAndWhereItsTextGoes) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // first line on standard output
    const char* err;  // first line on standard error
    const char* stored;  // the programmer file afterwards
  };
  const Case cases[] = {
      {{"--help"}, 0, kUsage, "", "dapa"},
      {{"--version"}, 0, "quilbex 1.0\n", "", "dapa"},
      {{"--programmateur", "usbasp"}, 0, "VALEUR ENREGISTRE usbasp\n", "", "usbasp"},
      {{"--programmateur=arduino"}, 0, "VALEUR ENREGISTRE arduino\n", "", "arduino"},
      {{"--programmateur", "abcdefghijklmn"}, 1, "",
       "quilbex : identifiant de programmateur trop long (13 caracteres au plus) : abcdefghijklmn\n", "dapa"},
      {{"--programmateur", "usb\x1b[2Jasp"}, 1, "",
       "quilbex : identifiant de programmateur invalide : blanc ou caractere de controle\n", "dapa"},
      {{"--programmateur", "usb asp"}, 1, "",
       "quilbex : identifiant de programmateur invalide : blanc ou caractere de controle\n", "dapa"},
      {{"--programmateur", "dapa2"}, 1, "",
       "quilbex : programmateur inconnu d'avrdude : dapa2 (liste : avrdude -c ?)\n", "dapa"},
      {{"--programmateur"}, 2, "", kUsage, "dapa"},
      {{"--programmateur", "usbasp", "x"}, 2, "", kUsage, "dapa"},
      {{"-h"}, 2, "", kUsage, "dapa"},
      {{"menu"}, 2, "", kUsage, "dapa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    Sandbox box;
    box.write(box.data() + "programmateur.txt", "dapa");
    const Outcome r = run(box, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(first_line(r.out), c.out);
    EXPECT_EQ(first_line(r.err), c.err);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no escape sequence written";
    EXPECT_EQ(box.read(box.data() + "programmateur.txt"), c.stored);
  }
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
    EXPECT_EQ(r.err, "quilbex : echec : programmateur non enregistre dans data/programmateur.txt\n");
  }
}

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
      EXPECT_TRUE(t.screen_is(main_screen(1))) << "an empty NO_COLOR keeps the colours";
      continue;
    }
    ASSERT_TRUE(t.wait_until([&] { return t.row_text(5).substr(5, 14) == "NOUV PROJET   "; }));
    ASSERT_TRUE(t.wait_reading());
    EXPECT_EQ(t.row_attrs(5).substr(4, 16), "u" + std::string(14, 'r') + "u");
    EXPECT_EQ(t.row_attrs(6).substr(4, 16), std::string(16, 'u'));
    EXPECT_EQ(t.row_pairs(5), std::string(80, '0')) << "no colour at all";
  }
}

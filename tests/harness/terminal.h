// Drives the real quilbex binary on a pseudo-terminal and reads back what a
// real terminal (libvterm) shows: the text and colour pair of every cell.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace harness {

// An expected screen: text and colour-pair digit per cell ('0' default
// colours, '1'..'4' the program's pairs, '?' anything else). Built from a
// blank screen of one pair, then texts put where they should be.
struct Grid {
  std::vector<std::string> text;
  std::vector<std::string> pairs;

  static Grid blank(char pair, int rows = 25, int cols = 80);
  // Rows written out: each text row padded with blanks, each pair row with
  // `fill`, and missing rows blank in `fill`.
  static Grid literal(const std::vector<std::string>& text, const std::vector<std::string>& pairs, char fill,
                      int rows = 25, int cols = 80);
  Grid& put(int row, int col, std::string_view s, char pair);
};

// A new directory under $TMPDIR (/tmp when it is unset or empty), named
// from `prefix`: no test writes under a fixed temporary path.
inline std::string temporary_directory(const std::string& prefix) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/" + prefix + "-XXXXXX";
  if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("no temporary directory at " + path);
  return path;
}

// A scratch directory per test: work/ is the program's working directory
// with its data/ and data/projet/, bin/ holds the fake tools, tool.log their
// log.
struct Sandbox {
  std::string root;
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  std::string work() const { return root + "/work"; }
  std::string data() const { return root + "/work/data/"; }
  std::string bin() const { return root + "/bin"; }
  std::string log_path() const { return root + "/tool.log"; }

  void write(const std::string& path, std::string_view bytes) const;
  std::string read(const std::string& path) const;  // "" when missing
  bool exists(const std::string& path) const;
  // Each run of a fake tool, its argument vector with argv[0] first.
  std::vector<std::vector<std::string>> runs() const;
  // Makes a tool of that name the only one on PATH: the fake one, or target.
  void add_tool(const std::string& name, const std::string& target = "") const;
  void remove_tool(const std::string& name) const;
};

struct Options {
  int rows = 25;
  int cols = 80;
  std::string term = "xterm";
  std::vector<std::string> extra_env;  // NAME=value
  std::vector<std::string> unset_env;  // NAMEs of the harness's own settings left out
  std::string program;                 // default: the quilbex under test
  std::vector<std::string> args;       // after argv[0]
  bool stdin_null = false;             // input from /dev/null: no key can ever come
  bool ignore_sighup = false;          // as under nohup
  // ulimit -f 0: every write into a regular file fails with EFBIG when
  // SIGXFSZ is ignored, and kills the program by SIGXFSZ when it is not.
  bool no_file_writes = false;
  bool ignore_sigxfsz = false;
  bool nonblocking = false;     // the terminal handed over with O_NONBLOCK set
  std::string stderr_path;      // standard error to this file instead of the terminal
  std::string stdout_path;      // standard output likewise
  std::vector<int> closed_fds;  // descriptors closed before the start
  // A descriptor left open at the start, on a file of the sandbox, as a
  // caller may leave one (quilbex 7</etc/hostname); -1 for none.
  int inherited_fd = -1;
  bool as_nobody = false;  // run as user and group nobody, in no other group (needs root)
};

struct Terminal {
  pid_t pid = -1;
  int master = -1;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int rows = 0;
  int cols = 0;
  std::string term;
  bool exited = false;
  int status = 0;
  std::string output;               // every byte the program wrote
  struct termios initial_modes {};  // the terminal's modes before the program started
  struct rusage usage {};           // of the program, once it has ended

  // The terminal's modes now, to compare with initial_modes.
  struct termios modes() const;

  Terminal(const Sandbox& box, const Options& options = {});
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Writes bytes as typed, without waiting.
  void send(std::string_view bytes);
  // A key by its terminfo name (kf1, kcud1, ...) or "enter", then waits
  // until the program has read it.
  void key(const std::string& name, int times = 1);
  void type(std::string_view text);

  std::string row_text(int r) const;
  std::string row_pairs(int r) const;
  std::string row_attrs(int r) const;  // 'r' reverse, 'b' bold, 'u' underline, ' '
  int cursor_row() const;
  int cursor_col() const;
  std::string dump() const;
  Grid grid() const;  // what the terminal shows now

  // Reads output until the predicate holds or the timeout passes.
  bool wait_until(const std::function<bool()>& ready, int timeout_ms = 5000);
  bool wait_text(int row, int col, std::string_view text, int timeout_ms = 5000);
  // The whole screen, text and pairs, as the grid says.
  ::testing::AssertionResult screen_is(const Grid& expected, int timeout_ms = 5000);
  bool wait_exit(int timeout_ms = 5000);

  void resize(int new_rows, int new_cols);
  void hang_up();  // closes the master side, as a terminal that goes away

  // True while the program sleeps waiting for input from the terminal, with no child
  // and nothing left to read: past any tool run, waiting for a key. A key
  // sent after a run must wait for this, since what is typed before the
  // program reads again is dropped as typed during the run.
  bool reads_a_key() const;
  // The same of another process on this terminal (one that a shell started).
  bool reads_a_key(pid_t who) const;
  bool wait_reading(int timeout_ms = 5000);
  // Sends a signal to every child of the program (a tool it runs).
  void signal_children(int sig) const;

  // Bytes sent to the program that it has not read yet.
  int input_pending() const;
  bool wait_input_read(int timeout_ms = 5000);

  bool pump(int timeout_ms);
  bool reap();
};

// Whether two sets of terminal modes are the same, flags and control
// characters.
bool same_modes(const termios& a, const termios& b);

// The children of a process, as /proc lists them.
std::vector<pid_t> children_of(pid_t pid);
// Whether a process has ended: gone, or a zombie nobody reaps.
bool has_ended(pid_t pid);
// How many times a process has given up the processor to wait.
long voluntary_switches(pid_t pid);

// Bytes a key sends on a terminal type, from its terminfo entry.
std::string key_bytes(const std::string& term, const std::string& name);

}  // namespace harness

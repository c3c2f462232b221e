/*
 * Runs a program on a pseudo-terminal inside a throwaway sandbox and feeds what it writes to a
 * libvterm screen that tests compare with an expected grid. The Terminal constructor forks the
 * program; after that bytes go in through send and come out through pump, which appends them to
 * the raw log and the screen alike. The waiting methods go through wait_until, which alternates a
 * predicate with pump and reap, so the screen stands still while nobody pumps. Whether the program
 * is idle is judged from outside, by /proc and the terminal's input queue.
 */
#include "harness/terminal.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace harness {

Grid Grid::blank(char pair, int rows, int cols) {
  Grid g;
  g.text.assign(rows, std::string(cols, ' '));
  g.pairs.assign(rows, std::string(cols, pair));
  return g;
}

// Each given row overwrites the start of a blank one, so the rest keeps its blanks or fill.
// Neither list may have more than `rows` entries, since the index is unchecked, and a row longer
// than `cols` would lengthen the line and match no screen.
Grid Grid::literal(const std::vector<std::string>& text, const std::vector<std::string>& pairs, char fill, int rows,
                   int cols) {
  Grid g = blank(fill, rows, cols);
  for (std::size_t r = 0; r < text.size(); ++r) g.text[r].replace(0, text[r].size(), text[r]);
  for (std::size_t r = 0; r < pairs.size(); ++r) g.pairs[r].replace(0, pairs[r].size(), pairs[r]);
  return g;
}

// Text that reaches the right edge goes on at column 0 of the next row: on 80 columns, put(0, 78,
// "abcd", '1') fills columns 78 and 79 of row 0, then 0 and 1 of row 1. The edge is tested before
// a cell is written, so a text ending in the last cell needs no row below it.
Grid& Grid::put(int row, int col, std::string_view s, char pair) {
  for (char c : s) {
    if (col >= static_cast<int>(text[row].size())) {
      col = 0;
      ++row;
    }
    text[row][col] = c;
    pairs[row][col] = pair;
    ++col;
  }
  return *this;
}

Sandbox::Sandbox() {
  // The files a test writes are as a default umask makes them: a settings
  // file the group could write would be refused to a program run by root.
  umask(022);
  root = temporary_directory("quilbex-test");
  // This also makes work/ and work/data/ on the way. The root must be set first, since data() and
  // bin() are built from it.
  fs::create_directories(data() + "projet");
  fs::create_directories(bin());
  add_tool("avrdude");
  add_tool("clear");
}

Sandbox::~Sandbox() {
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ec;
  fs::remove_all(root, ec);
}

void Sandbox::write(const std::string& path, std::string_view bytes) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Sandbox::read(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// lstat looks at the entry itself, so a dangling symbolic link counts as existing.
bool Sandbox::exists(const std::string& path) const {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The log holds one run per line with its arguments separated by the byte 0x1f. Two separators in
// a row give an empty argument, and the text after the last separator is added once the loop ends.
// A missing log reads as "" and gives no runs.
std::vector<std::vector<std::string>> Sandbox::runs() const {
  std::vector<std::vector<std::string>> all;
  std::istringstream in(read(log_path()));
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> argv;
    std::size_t start = 0;
    for (std::size_t sep; (sep = line.find('\x1f', start)) != std::string::npos; start = sep + 1)
      argv.push_back(line.substr(start, sep - start));
    argv.push_back(line.substr(start));
    all.push_back(argv);
  }
  return all;
}

// Creating the link throws when the name is taken, so replacing avrdude or clear, which the
// constructor adds, takes a remove_tool first.
void Sandbox::add_tool(const std::string& name, const std::string& target) const {
  fs::create_symlink(target.empty() ? FAKE_TOOL_PATH : target, bin() + "/" + name);
}

void Sandbox::remove_tool(const std::string& name) const { fs::remove(bin() + "/" + name); }

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as no timeout at all. The cast truncates, so
// 0.7 ms left already counts as expired.
int ms_left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Turns a cell's colours into the digit a Grid uses: foreground 7 on background 4 gives '1', for
// example. Colours given as RGB and indexed pairs outside the four below give '?'. Reverse video
// plays no part here; row_attrs reports it.
char pair_of(const VTermScreenCell& cell) {
  const bool dfg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  const bool dbg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  if (dfg && dbg) return '0';
  if (!VTERM_COLOR_IS_INDEXED(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)) return '?';
  const int fg = cell.fg.indexed.idx;
  const int bg = cell.bg.indexed.idx;
  if (fg == 7 && bg == 4) return '1';
  if (fg == 7 && bg == 0) return '2';
  if (fg == 7 && bg == 1) return '3';
  if (fg == 0 && bg == 6) return '4';
  return '?';
}

}  // namespace

Terminal::Terminal(const Sandbox& box, const Options& o) : rows(o.rows), cols(o.cols), term(o.term) {
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  std::string program = o.program.empty() ? QUILBEX_BIN : o.program;
  // This list is the whole environment of the program, as execve passes nothing else on. PATH
  // holds just the sandbox's bin/, so a tool without a link there is not found by name.
  std::vector<std::string> env = {"TERM=" + term,
                                  "PATH=" + box.bin(),
                                  "FAKE_LOG=" + box.log_path(),
                                  "HOME=" + box.root,
                                  "ESCDELAY=50",
                                  "LANG=C",
                                  "ASAN_OPTIONS=abort_on_error=0:detect_leaks=1",
                                  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"};
  // Matching on the name with its '=' spares variables that merely start the same way. The extra
  // settings are appended after this, so a name given in both lists ends up with the extra value
  // alone.
  for (const auto& name : o.unset_env)
    env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; }),
              env.end());
  for (const auto& e : o.extra_env) env.push_back(e);
  {
    // The modes a fresh terminal starts with, written down before the start.
    int m, sl;
    openpty(&m, &sl, nullptr, nullptr, &ws);
    tcgetattr(sl, &initial_modes);
    close(m);
    close(sl);
  }
  // The modes recorded just above are the ones the new terminal gets, so comparing modes() with
  // initial_modes later shows what the program changed. The child has the terminal as descriptors
  // 0, 1 and 2.
  pid = forkpty(&master, nullptr, &initial_modes, &ws);
  if (pid == 0) {
    // Setup failures show as exit statuses: 126 for the directory, 125 for giving up root, 127 for
    // a failed execve. _exit keeps the forked copy of the test process from running its exit
    // handlers or flushing its buffers.
    if (chdir(box.work().c_str()) != 0) _exit(126);
    // An ignored signal stays ignored across execve, whereas a handler would be reset.
    if (o.ignore_sighup) signal(SIGHUP, SIG_IGN);
    if (o.ignore_sigxfsz) signal(SIGXFSZ, SIG_IGN);
    if (o.no_file_writes) {
      rlimit none{0, 0};
      setrlimit(RLIMIT_FSIZE, &none);
    }
    // Done before standard input may become /dev/null, so that the flag lands on the terminal. It
    // belongs to the open file description, which descriptors 1 and 2 share until they are
    // redirected.
    if (o.nonblocking) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    for (const auto& [fd, path] : {std::pair{2, o.stderr_path}, std::pair{1, o.stdout_path}}) {
      if (path.empty()) continue;
      int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(f, fd);
      close(f);
    }
    // Groups go first and the user last: once setuid has given up root, the process may no longer
    // change its groups.
    if (o.as_nobody && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
    if (o.stdin_null) {
      int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      close(null);
    }
    // Nothing of the harness reaches the program: what a tool finds open
    // beyond 0, 1 and 2 came from the program.
    closefrom(3);
    if (o.inherited_fd >= 0) {
      const int f = open((box.root + "/inherited").c_str(), O_RDONLY | O_CREAT, 0644);
      // After closefrom(3) the file normally opens as 3. For a wanted 7 it is copied there and 3
      // is closed; for a wanted 3 it is already in place, and closing it would lose it.
      if (f >= 0 && f != o.inherited_fd) {
        dup2(f, o.inherited_fd);
        close(f);
      }
    }
    // Closed after the last open, which would otherwise take the lowest freed number, such as 0,
    // and fill the gap again.
    for (int fd : o.closed_fds) close(fd);
    // The pointers lead into the strings of env and words, so neither vector may change between
    // here and execve.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), o.args.begin(), o.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // pump reads until nothing is left and send relies on EAGAIN; with a blocking master both could
  // hang.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 0);
  // The terminal answers no queries: quilbex asks none, and echoed random
  // keys must not turn into answers typed back at it.
  screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
}

Terminal::~Terminal() {
  // The pid is signalled only while it is unreaped, as its number may be reused afterwards. A
  // failed fork leaves -1, and kill(-1) would reach every process the user may signal.
  if (!exited && pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (master >= 0) close(master);
  if (vt != nullptr) vterm_free(vt);
}

// When the terminal's input queue is full, pumping lets a program that is itself stuck writing
// output go on and come back to reading. Errors other than EAGAIN and EINTR drop the rest of the
// bytes silently, as after hang_up.
void Terminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        pump(10);
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Terminal::key(const std::string& name, int times) {
  const std::string bytes = key_bytes(term, name);
  EXPECT_FALSE(bytes.empty()) << "no terminfo string for " << name << " on " << term;
  // The presses are sent back to back, with one wait at the end for the whole batch to be read.
  for (int i = 0; i < times; ++i) send(bytes);
  wait_input_read();
}

void Terminal::type(std::string_view text) {
  send(text);
  wait_input_read();
}

// Waits up to timeout_ms for output, then drains what is there; returns true only if bytes
// arrived. After hang_up it merely sleeps, 10 ms at most, so that loops around it do not spin.
bool Terminal::pump(int timeout_ms) {
  if (master < 0) {
    usleep(static_cast<useconds_t>(timeout_ms < 10 ? timeout_ms : 10) * 1000);
    return false;
  }
  pollfd pfd{master, POLLIN, 0};
  if (poll(&pfd, 1, timeout_ms) <= 0) return false;
  char buf[8192];
  bool got = false;
  for (;;) {
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    output.append(buf, static_cast<std::size_t>(n));
    vterm_input_write(vt, buf, static_cast<std::size_t>(n));
    got = true;
  }
  if (!got && (pfd.revents & (POLLHUP | POLLERR))) {
    // Nothing more can come; avoid a busy loop while the child ends.
    usleep(1000);
  }
  vterm_screen_flush_damage(screen);
  return got;
}

// Does not block. The result is remembered because a process can be collected only once; status
// and usage are filled at that moment.
bool Terminal::reap() {
  if (exited) return true;
  if (wait4(pid, &status, WNOHANG, &usage) == pid) exited = true;
  return exited;
}

// One character per column, so an index into the string is a column number. A cell with no
// character reads as a space, and anything outside ASCII as '?'.
std::string Terminal::row_text(int r) const {
  std::string s;
  for (int c = 0; c < cols; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
    uint32_t ch = cell.chars[0];
    s.push_back(ch == 0 ? ' ' : (ch < 128 ? static_cast<char>(ch) : '?'));
  }
  return s;
}

std::string Terminal::row_pairs(int r) const {
  std::string s;
  for (int c = 0; c < cols; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
    s.push_back(pair_of(cell));
  }
  return s;
}

std::string Terminal::row_attrs(int r) const {
  std::string s;
  for (int c = 0; c < cols; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
    // One letter per cell, reverse before bold before underline: a cell both reverse and bold
    // shows 'r'.
    s.push_back(cell.attrs.reverse ? 'r' : cell.attrs.bold ? 'b' : cell.attrs.underline ? 'u' : ' ');
  }
  return s;
}

Grid Terminal::grid() const {
  Grid g;
  for (int r = 0; r < rows; ++r) {
    g.text.push_back(row_text(r));
    g.pairs.push_back(row_pairs(r));
  }
  return g;
}

int Terminal::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos.row;
}

int Terminal::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos.col;
}

std::string Terminal::dump() const {
  std::ostringstream s;
  for (int r = 0; r < rows; ++r) s << (r < 10 ? " " : "") << r << " |" << row_text(r) << "| " << row_pairs(r) << "\n";
  s << "cursor " << cursor_row() << "," << cursor_col() << "\n";
  return s.str();
}

// The predicate is tried before the clock, so a condition that already holds succeeds even with a
// timeout of 0. Running out of time just returns false; reporting it is left to the caller.
bool Terminal::wait_until(const std::function<bool()>& ready, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (ready()) return true;
    const int left = ms_left(deadline);
    if (left == 0) return false;
    // Slices of at most 50 ms have the predicate looked at again even when no output comes, which
    // conditions such as an exit or an empty input queue depend on.
    if (!pump(left < 50 ? left : 50)) reap();
  }
}

bool Terminal::wait_text(int row, int col, std::string_view text, int timeout_ms) {
  const bool ok = wait_until(
      [&] { return row_text(row).compare(static_cast<std::size_t>(col), text.size(), text) == 0; }, timeout_ms);
  if (!ok) ADD_FAILURE() << "waited for \"" << text << "\" at (" << row << ", " << col << ")\n" << dump();
  return ok;
}

::testing::AssertionResult Terminal::screen_is(const Grid& expected, int timeout_ms) {
  // The expected grid needs at least as many rows as the terminal has now, so after resize it must
  // be built for the new size.
  auto matches = [&] {
    for (int r = 0; r < rows; ++r)
      if (row_text(r) != expected.text[r] || row_pairs(r) != expected.pairs[r]) return false;
    return true;
  };
  if (wait_until(matches, timeout_ms)) return ::testing::AssertionSuccess();
  std::ostringstream s;
  s << "expected screen:\n";
  for (int r = 0; r < rows; ++r)
    s << (r < 10 ? " " : "") << r << " |" << expected.text[r] << "| " << expected.pairs[r] << "\n";
  s << "actual screen:\n" << dump();
  return ::testing::AssertionFailure() << s.str();
}

// Returns as soon as the process is reaped, which can be before its last output has been pumped.
bool Terminal::wait_exit(int timeout_ms) {
  return wait_until([&] { return reap(); }, timeout_ms);
}

void Terminal::resize(int new_rows, int new_cols) {
  rows = new_rows;
  cols = new_cols;
  // The emulator has its new size before the ioctl raises SIGWINCH, so the redraw lands on a grid
  // of the right shape.
  vterm_set_size(vt, rows, cols);
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master, TIOCSWINSZ, &ws);
}

bool same_modes(const termios& a, const termios& b) {
  // Compared by field, as memcmp would also look at padding; line speeds are left out.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> all;
  for (pid_t child; in >> child;) all.push_back(child);
  return all;
}

bool has_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The name in parentheses may itself hold a ')' or blanks, so the state is looked for after the
  // last one: "12 (a) b) Z 1" is a zombie.
  const std::size_t after_name = line.rfind(')');
  return after_name == std::string::npos || line.compare(after_name, 3, ") Z") == 0;
}

bool Terminal::reads_a_key() const { return reads_a_key(pid); }

bool Terminal::reads_a_key(pid_t who) const {
  if (!children_of(who).empty()) return false;
  std::ifstream syscall("/proc/" + std::to_string(who) + "/syscall");
  long number = -1;
  if (!(syscall >> number)) return false;  // "running"
  // Curses waits for input in poll (ppoll where the architecture has no
  // poll); off full-screen mode the program blocks in read, of its standard
  // input: a read of a file (a SHA-256, the password database) is no wait.
  std::string first;
  syscall >> first;
  // The file gives the call number, then its arguments in hexadecimal. On x86-64 "0 0x0 ..." is a
  // read of descriptor 0, while "0 0x5 ..." reads some other file and does not count.
  bool waits = (number == SYS_read && first == "0x0") || number == SYS_ppoll || number == SYS_pselect6;
#ifdef SYS_poll
  waits = waits || number == SYS_poll;
#endif
#ifdef SYS_select
  waits = waits || number == SYS_select;
#endif
  if (!waits) return false;
  return input_pending() == 0;
}

long voluntary_switches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

bool Terminal::wait_reading(int timeout_ms) {
  // Seen reading twice with no switch between: blocked in the wait, not on
  // its way out of the read that took the last key.
  long seen = -1;
  const bool ok = wait_until(
      [&] {
        // Forgetting the count here means that the two sightings must follow each other with no
        // busy moment seen between them.
        if (!reads_a_key()) return (seen = -1), false;
        const long now = voluntary_switches(pid);
        if (now == seen) return true;
        seen = now;
        pump(2);
        return reads_a_key() && voluntary_switches(pid) == seen;
      },
      timeout_ms);
  // All it wrote before it came to read is on the screen.
  while (pump(0)) {
  }
  if (!ok) ADD_FAILURE() << "the program did not come to read a key\n" << dump();
  return ok;
}

void Terminal::signal_children(int sig) const {
  for (pid_t child : children_of(pid)) kill(child, sig);
}

int Terminal::input_pending() const {
  if (master < 0) return 0;
  // The count is asked of the slave side, since on the master it would be the program's unread
  // output. O_NOCTTY keeps this from becoming the harness's controlling terminal. Failure counts
  // as nothing pending, so wait_input_read returns at once after hang_up.
  const int slave = open(ptsname(master), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) return 0;
  int pending = 0;
  ioctl(slave, FIONREAD, &pending);
  close(slave);
  return pending;
}

bool Terminal::wait_input_read(int timeout_ms) {
  return wait_until([&] { return input_pending() == 0; }, timeout_ms);
}

struct termios Terminal::modes() const {
  struct termios now {};
  // On Linux the master answers with the modes of the program's side. After hang_up the call fails
  // and the result stays all zero.
  tcgetattr(master, &now);
  return now;
}

void Terminal::hang_up() {
  close(master);
  // The -1 tells pump, input_pending and the destructor that there is no terminal left, and keeps
  // them off a descriptor number that may be reused.
  master = -1;
}

}  // namespace harness

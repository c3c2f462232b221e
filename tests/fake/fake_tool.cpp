// Stand-in for avrdude and clear (which clears the screen as the real one
// does): logs its argument vector (one run a line,
// arguments separated by 0x1f) to $FAKE_LOG, prints a line of its own and
// exits with $FAKE_STATUS; with $FAKE_WAIT set, avrdude waits for a signal;
// with $FAKE_NONBLOCK set, it leaves the terminal non-blocking; avrdude
// appends its terminal's modes and how many descriptors it was left to
// $FAKE_MODES, blocks on the FIFO
// $FAKE_BLOCK, ends its line only without $FAKE_NO_NEWLINE and kills itself
// by SIGINT with $FAKE_SIGINT. Asked for
// its programmers (-c ?), avrdude lists a few on standard error and fails,
// as the real one does: the lines of $FAKE_LIST when set; with
// $FAKE_LIST_FIFO, only once that FIFO has been written and closed; with
// $FAKE_LIST_FLOOD, 100 MiB of list; with $FAKE_LIST_THEN=close, it closes
// its output and lives on, =orphan, it exits leaving a child that holds
// its output open (its pid in $FAKE_LOG.orphan), =N, it is killed by
// signal N once the list is out. $FAKE_IGNORE lists the signals (numbers,
// comma-separated) that avrdude ignores while it runs. Given -U
// MEMORY:..., avrdude takes $FAKE_STATUS_MEMORY over $FAKE_STATUS, writes
// its own line on standard error when its output is standard output
// (MEMORY:r:-:...) and, with $FAKE_OUT_MEMORY set, then that text (\n for a
// line end) on standard output, as avrdude writes what it reads; with $FAKE_LINGER, a child of its own keeps standard
// output open until that FIFO has been written and closed; with $FAKE_CHATTER, a child of its own writes on standard
// output without end. Every run, of any name, appends its name and how many descriptors it was left beyond 0, 1 and 2
// to $FAKE_FDS. With $FAKE_TAKES_MS, avrdude takes that long before it
// ends, as a real run does.
#include <dirent.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// $NAME_MEMORY, where the last argument is MEMORY:...
const char* per_memory(const char* name, int argc, char** argv) {
  if (argc < 2) return nullptr;
  const std::string word = argv[argc - 1];
  return std::getenv((std::string(name) + "_" + word.substr(0, word.find(':'))).c_str());
}

void write_unescaped(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    if (c[0] == '\\' && c[1] == 'n') {
      std::fputc('\n', stdout);
      ++c;
    } else {
      std::fputc(*c, stdout);
    }
  }
}

void wait_for_fifo(const char* fifo) {
  if (std::FILE* f = std::fopen(fifo, "r")) {
    while (std::fgetc(f) != EOF) {
    }
    std::fclose(f);
  }
}

// How avrdude ends once its list is out: as the real one, with status 1,
// or as FAKE_LIST_THEN says.
int then(const char* how) {
  std::fflush(stderr);
  if (how == nullptr) return 1;
  if (std::strcmp(how, "close") == 0) {
    close(1);
    close(2);
    for (;;) pause();
  }
  if (std::strcmp(how, "orphan") == 0) {
    const pid_t child = fork();
    if (child == 0)
      for (;;) pause();
    // Where the test finds it: $FAKE_LOG.orphan.
    if (const char* log = std::getenv("FAKE_LOG")) {
      if (std::FILE* f = std::fopen((std::string(log) + ".orphan").c_str(), "w")) {
        std::fprintf(f, "%d\n", static_cast<int>(child));
        std::fclose(f);
      }
    }
    return 1;
  }
  signal(std::atoi(how), SIG_DFL);
  raise(std::atoi(how));
  return 1;
}

// Descriptors beyond 0, 1 and 2, less the one that counts them.
int descriptors_beyond_2() {
  int open = -1;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (const dirent* e = readdir(d))
      if (std::atoi(e->d_name) > 2) ++open;
    closedir(d);
  }
  return open;
}

}  // namespace

int main(int argc, char** argv) {
  const char* slash = std::strrchr(argv[0], '/');
  const char* name = slash ? slash + 1 : argv[0];
  if (const char* fds = std::getenv("FAKE_FDS")) {
    const int beyond = descriptors_beyond_2();
    if (std::FILE* f = std::fopen(fds, "a")) {
      std::fprintf(f, "%s fds=%d\n", name, beyond);
      std::fclose(f);
    }
  }
  if (const char* log = std::getenv("FAKE_LOG")) {
    if (std::FILE* f = std::fopen(log, "a")) {
      std::fputs(name, f);
      for (int i = 1; i < argc; ++i) {
        std::fputc('\x1f', f);
        std::fputs(argv[i], f);
      }
      std::fputc('\n', f);
      std::fclose(f);
    }
  }
  if (argc == 3 && std::strcmp(argv[1], "-c") == 0 && std::strcmp(argv[2], "?") == 0) {
    if (const char* fifo = std::getenv("FAKE_LIST_FIFO")) wait_for_fifo(fifo);
    if (std::getenv("FAKE_LIST_FLOOD")) {
      static char line[1024];
      std::memset(line, ' ', sizeof line);
      for (int i = 0; i < 100 * 1024; ++i) fwrite(line, 1, sizeof line, stderr);
      return 1;
    }
    std::fputs("\nValid programmers are:\n", stderr);
    if (const char* list = std::getenv("FAKE_LIST")) {
      std::fputs(list, stderr);
      return then(std::getenv("FAKE_LIST_THEN"));
    }
    std::fputs(
        "  arduino            = Arduino for bootloader using STK500 v1 protocol\n"
        "  stk500v1           = Atmel STK500 version 1.x firmware\n"
        "  usbasp             = USBasp, http://www.fischl.de/usbasp/\n"
        "  avrispmkII         = Atmel AVR ISP mkII\n"
        "  abcdefghijklmn     = an id longer than the programmer file holds\n",
        stderr);
    return then(std::getenv("FAKE_LIST_THEN"));
  }
  if (const char* ignored = std::getenv("FAKE_IGNORE"); ignored && std::strcmp(name, "avrdude") == 0) {
    for (const char* p = ignored; *p != '\0'; p = std::strchr(p, ',') ? std::strchr(p, ',') + 1 : "")
      signal(std::atoi(p), SIG_IGN);
  }
  if (const char* modes = std::getenv("FAKE_MODES"); modes && std::strcmp(name, "avrdude") == 0) {
    struct termios t {};
    tcgetattr(0, &t);
    const int ouverts = descriptors_beyond_2();
    if (std::FILE* f = std::fopen(modes, "a")) {
      std::fprintf(f, "echo=%d icanon=%d isig=%d fds=%d\n", (t.c_lflag & ECHO) != 0, (t.c_lflag & ICANON) != 0,
                   (t.c_lflag & ISIG) != 0, ouverts);
      std::fclose(f);
    }
  }
  if (std::strcmp(name, "clear") == 0) std::fputs("\x1b[H\x1b[2J", stdout);
  const bool sans_fin = std::getenv("FAKE_NO_NEWLINE") && std::strcmp(name, "avrdude") == 0;
  const char* out = std::strcmp(name, "avrdude") == 0 ? per_memory("FAKE_OUT", argc, argv) : nullptr;
  const bool to_stdout = argc > 1 && std::strstr(argv[argc - 1], ":r:-:") != nullptr;
  std::fprintf(out || to_stdout ? stderr : stdout, sans_fin ? "FAKE %s RAN" : "FAKE %s RAN\n", name);
  std::fflush(stderr);
  if (out) write_unescaped(out);
  std::fflush(stdout);

  if (const char* fifo = std::getenv("FAKE_LINGER"); fifo && std::strcmp(name, "avrdude") == 0 && fork() == 0) {
    alarm(60);  // never left behind for long, whatever the test does
    wait_for_fifo(fifo);
    _exit(0);
  }
  if (std::getenv("FAKE_CHATTER") && std::strcmp(name, "avrdude") == 0) {
    // avrdude ends only once its child has begun, so that there is always
    // more than a byte on the pipe.
    int begun[2];
    if (pipe(begun) != 0) return 1;
    if (fork() == 0) {
      alarm(60);
      close(begun[0]);
      for (bool first = true; std::fputs("chatter ", stdout) >= 0 && std::fflush(stdout) == 0; first = false)
        if (first) close(begun[1]);
      _exit(0);
    }
    close(begun[1]);
    char c;
    while (read(begun[0], &c, 1) > 0) {
    }
    close(begun[0]);
  }
  // A tool that blocks until the test writes to this FIFO and closes it.
  if (const char* fifo = std::getenv("FAKE_BLOCK"); fifo && std::strcmp(name, "avrdude") == 0) wait_for_fifo(fifo);
  if (const char* ms = std::getenv("FAKE_TAKES_MS"); ms && std::strcmp(name, "avrdude") == 0)
    usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
  if (std::getenv("FAKE_SIGINT") && std::strcmp(name, "avrdude") == 0) {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
  }
  // A tool that runs until the operator stops it, as with Ctrl-C.
  if (std::getenv("FAKE_WAIT") && std::strcmp(name, "avrdude") == 0) pause();
  if (std::getenv("FAKE_NONBLOCK")) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  const char* status = std::strcmp(name, "avrdude") == 0 ? per_memory("FAKE_STATUS", argc, argv) : nullptr;
  if (status == nullptr) status = std::getenv("FAKE_STATUS");
  return status ? std::atoi(status) : 0;
}

// Stand-in for avrdude and clear: logs its argument vector (one run a line,
// arguments separated by 0x1f) to $FAKE_LOG, prints a line of its own and
// exits with $FAKE_STATUS; with $FAKE_WAIT set, avrdude waits for a signal;
// with $FAKE_NONBLOCK set, it leaves the terminal non-blocking. Asked for
// its programmers (-c ?), avrdude lists a few on standard error and fails,
// as the real one does: the lines of $FAKE_LIST when set; with
// $FAKE_LIST_FIFO, only once that FIFO has been written and closed; with
// $FAKE_LIST_FLOOD, 100 MiB of list.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* slash = std::strrchr(argv[0], '/');
  const char* name = slash ? slash + 1 : argv[0];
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
    if (const char* fifo = std::getenv("FAKE_LIST_FIFO")) {
      if (std::FILE* f = std::fopen(fifo, "r")) {
        while (std::fgetc(f) != EOF) {
        }
        std::fclose(f);
      }
    }
    if (std::getenv("FAKE_LIST_FLOOD")) {
      static char line[1024];
      std::memset(line, ' ', sizeof line);
      for (int i = 0; i < 100 * 1024; ++i) fwrite(line, 1, sizeof line, stderr);
      return 1;
    }
    if (const char* list = std::getenv("FAKE_LIST")) {
      std::fputs("\nValid programmers are:\n", stderr);
      std::fputs(list, stderr);
      return 1;
    }
    std::fputs("\nValid programmers are:\n"
               "  arduino            = Arduino for bootloader using STK500 v1 protocol\n"
               "  stk500v1           = Atmel STK500 version 1.x firmware\n"
               "  usbasp             = USBasp, http://www.fischl.de/usbasp/\n"
               "  avrispmkII         = Atmel AVR ISP mkII\n"
               "  abcdefghijklmn     = an id longer than the programmer file holds\n",
               stderr);
    return 1;
  }
  std::printf("FAKE %s RAN\n", name);
  std::fflush(stdout);
  // A tool that runs until the operator stops it, as with Ctrl-C.
  if (std::getenv("FAKE_WAIT") && std::strcmp(name, "avrdude") == 0) pause();
  if (std::getenv("FAKE_NONBLOCK")) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  const char* status = std::getenv("FAKE_STATUS");
  return status ? std::atoi(status) : 0;
}

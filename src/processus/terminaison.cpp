// What ends the program when an exception finds no handler. The program
// throws none of its own; the runtime's default handler would name the
// exception's type through a demangler that, linked in statically, weighs
// about 50 KB and 200 relocations the loader writes at every start. This
// one ends the process as that handler does, by abort(), after one line.
// It must be linked into the program itself (not taken from an archive),
// so that the runtime's own is never pulled in.
#include <unistd.h>

#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static const char ligne[] = "quilbex : erreur interne : exception non rattrapee\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, ligne, sizeof ligne - 1);
  std::abort();
}

}  // namespace __gnu_cxx

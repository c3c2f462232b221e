/*
 * Goes full-screen only if the command line yields no exit status.
 */
#include "shell/los.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  if (const auto status = quilbex::ligne_de_commande(argc, argv)) return *status;
  quilbex::los();
  return 0;
}

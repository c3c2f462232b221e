#include "shell/los.h"

int main() {
  quilbex::los();
  return 0;
}

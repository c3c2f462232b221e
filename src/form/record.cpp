/*
 * Holds the single form record that the layout, the editor and the templates share, and fills its
 * values before a form is used.
 */
#include "form/form.h"

namespace quilbex {

// Zeroed at start: no fields until calculmq has counted them.
FormRecord p{};

// Only `count` characters and a NUL are written; the rest of the values keep what an earlier form
// left.
void init(std::int32_t count, char fill) {
  for (std::int32_t i = 0; i < count; ++i) p.values[i] = fill;
  // The NUL takes one more place, so `count` may be at most TAILLE_TAMPON - 1, that is 249.
  p.values[count] = '\0';
}

}  // namespace quilbex

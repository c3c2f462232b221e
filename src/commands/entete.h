// The context headers that the commands draw from the settings they have
// read: the programmer, then the current project's slots.
#pragma once

#include "settings/settings.h"

namespace quilbex {

// The programmer, the .HEX file, the port and the part: writing the flash,
// reading and verifying the EEPROM, and a project just loaded.
void dessine_entete_complet(const Reglages& r);
// The programmer, the port and the part: the fuse commands.
void dessine_entete_court(const Reglages& r);

}  // namespace quilbex

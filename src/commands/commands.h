// The ten commands behind the main-menu entries.
#pragma once

namespace quilbex {

void nouv_projet();
void charge_proj();
void ecrit_hex();
void lit_hex();
void verif_hex();
void lbyte();
void hbyte();
void ebyte();
void prog();
void lirebyte();

}  // namespace quilbex

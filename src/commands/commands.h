// The ten commands behind the main-menu entries, and the journal's screen
// behind F2 there.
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
void journal();

}  // namespace quilbex

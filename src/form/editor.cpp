// The field editor: one pure step per key, and the thin loop that reads keys
// and shows what each step asks for.
#include <cstring>

#include "form/form.h"
#include "screen/screen.h"

namespace quilbex {
namespace {

// Puts the editor on the first character of field `m` and asks for the cursor there. `m` is not
// checked, so callers make sure that it lies between 0 and field_count - 1. The three members of
// `e` change together: col and pos must always describe the same character of field n.
void va_au_champ(const FormRecord& f, Editeur& e, int m, Effet& fx) {
  e.n = m;
  e.pos = f.value_start[m];
  e.col = f.value_col[m];
  fx.ligne = f.row[m];
  fx.colonne = e.col;
}

// Asks for the cursor where `e` now says it is, so it is called after col has been updated, not
// before.
void replace_curseur(const FormRecord& f, const Editeur& e, Effet& fx) {
  fx.ligne = f.row[e.n];
  fx.colonne = e.col;
}

// value_end is one past the field's last character. For a field from 0 to 14 the last character is
// at 13, so this holds for positions 0 to 12 and fails both on 13 and on 14, just after the field.
bool avant_dernier_caractere(const FormRecord& f, const Editeur& e) { return e.pos < f.value_end[e.n] - 1; }

// Opens a blank under the cursor by moving the rest of the field one place right. The field keeps
// its width, so its last character has to give way.
void insere_blanc(FormRecord& f, Editeur& e, Effet& fx) {
  const int dernier = f.value_end[e.n] - 1;
  // Refused unless the last character is a blank: what falls off the end is then never something
  // typed. On the last character or after it there is nothing to move, and the key does nothing.
  if (!avant_dernier_caractere(f, e) || f.values[dernier] != ' ') return;
  // With the cursor at 2 and the last character at 13, the 11 bytes 2 to 12 go to 3 to 13. The two
  // ranges overlap, hence memmove and not memcpy.
  std::memmove(f.values + e.pos + 1, f.values + e.pos, static_cast<std::size_t>(dernier - e.pos));
  f.values[e.pos] = ' ';
  fx.redessine = true;
  // The cursor stays on the new blank, but it must be asked for again because redrawing the field
  // writes elsewhere on the row.
  replace_curseur(f, e, fx);
}

// The character under the cursor leaves the field: the rest moves one place
// left and a blank enters at its end.
void retire(FormRecord& f, Editeur& e, Effet& fx) {
  // The cursor must be on a character of the field, not just after it: from value_end the length
  // below would be negative. Both callers see to that, efface by its test and recule by stepping
  // back first.
  const int dernier = f.value_end[e.n] - 1;
  // With the cursor at 2 and the last character at 13, bytes 3 to 13 go to 2 to 12. On the last
  // character the length is 0, and only the blank written next has an effect.
  std::memmove(f.values + e.pos, f.values + e.pos + 1, static_cast<std::size_t>(dernier - e.pos));
  f.values[dernier] = ' ';
  fx.redessine = true;
  replace_curseur(f, e, fx);
}

// Removes the character under the cursor, which stays in place. On the field's last character and
// just after it the test fails and nothing changes; only recule, coming from after the field,
// removes that last character.
void efface(FormRecord& f, Editeur& e, Effet& fx) {
  if (avant_dernier_caractere(f, e)) retire(f, e, fx);
}

// The character before the cursor, also the field's last one from just
// after the field.
void recule(FormRecord& f, Editeur& e, Effet& fx) {
  // At the start of a field nothing is removed: the key never reaches back into the field before,
  // whose characters lie just ahead in the same buffer.
  if (e.pos == f.value_start[e.n]) return;
  // Stepping back before the removal turns value_end, where there is no character, into the index
  // of the last one, as retire needs.
  --e.pos;
  --e.col;
  retire(f, e, fx);
}

// Moves the cursor within the current field; `pos` may run from value_start to value_end, both
// included.
void place(const FormRecord& f, Editeur& e, int pos, Effet& fx) {
  e.pos = pos;
  // The column follows from the distance into the field: with value_col 50 and value_start 14,
  // position 20 is at column 56.
  e.col = f.value_col[e.n] + pos - f.value_start[e.n];
  replace_curseur(f, e, fx);
}

// Typing overwrites the character under the cursor; room for an insertion is made beforehand by
// insere_blanc.
void tape(FormRecord& f, Editeur& e, char c, Effet& fx) {
  const bool dernier_champ = e.n == f.field_count - 1;
  // A full field leaves the cursor just after its last character, and it is the next character
  // typed that moves on. It then becomes the first character of the following field, and since the
  // step asks for the cursor too, it is drawn there.
  if (e.pos == f.value_end[e.n] && !dernier_champ) va_au_champ(f, e, e.n + 1, fx);
  // Still at the end means the last field is full, or the field just entered has no width: the
  // character is dropped, so nothing is written beyond the field.
  if (e.pos == f.value_end[e.n]) return;
  // Goes through unsigned char because a negative value in `caractere` means nothing to draw: byte
  // 0xE9 becomes 233, where a signed char would give -23 and stay invisible.
  fx.caractere = static_cast<unsigned char>(c);
  f.values[e.pos] = c;
  // No new cursor position is asked for after the character; the next one is drawn wherever the
  // display left the cursor. pos and col still advance together and may end just after the field.
  ++e.pos;
  ++e.col;
}

}  // namespace

// The step starts from an Effet that asks for nothing, so a key without meaning or a move that is
// blocked leaves the screen as it is. Changes go straight into `f` and `e`; the caller must act on
// the returned Effet before the next key, or screen and record part ways.
Effet pas_editeur(FormRecord& f, Editeur& e, Touche t, TouchesEnPlus en_plus) {
  Effet fx;
  const bool dernier_champ = e.n == f.field_count - 1;
  Action a = t.action;
  // Enter and Tab go on to the next field, as Down does.
  if (a == Action::entree || a == Action::tabulation) a = Action::bas;
  // Comes after Enter and Tab have become Down, so that all three validate the form from its last
  // field. It also keeps the Down case below from going to a field that does not exist.
  if (a == Action::bas && dernier_champ) a = Action::valide;

  switch (a) {
    case Action::haut:
      // On the first field the key does nothing; there is no wrapping round to the last.
      if (e.n > 0) va_au_champ(f, e, e.n - 1, fx);
      break;
    case Action::gauche:
      // Left stops at the field's first character and does not go on into the field before.
      if (e.pos != f.value_start[e.n]) {
        --e.pos;
        --e.col;
        replace_curseur(f, e, fx);
      }
      break;
    case Action::droite:
      // Right may go one place past the last character, to value_end, from where recule can remove
      // that character and tape goes on to the next field.
      if (e.pos != f.value_end[e.n]) {
        ++e.pos;
        ++e.col;
        replace_curseur(f, e, fx);
      }
      break;
    case Action::bas:
      // Field n + 1 exists here, since Down on the last field was turned into a validation above.
      va_au_champ(f, e, e.n + 1, fx);
      break;
    case Action::debut:
      place(f, e, f.value_start[e.n], fx);
      break;
    case Action::fin:
      // The end is that of the field's full width, not of the text typed in it: in a field of 14
      // holding 3 letters the cursor goes 14 places from the start.
      place(f, e, f.value_end[e.n], fx);
      break;
    case Action::recule:
      recule(f, e, fx);
      break;
    case Action::insere:
      insere_blanc(f, e, fx);
      break;
    case Action::efface:
      efface(f, e, fx);
      break;
    case Action::caractere:
      tape(f, e, t.caractere, fx);
      break;
    case Action::valide:
      // Only reports the key; no field is tested at this point. verif does that once lirecla has
      // returned.
      fx.resultat = VALIDE;
      break;
    case Action::annule:
      fx.resultat = ABANDON;
      break;
    case Action::autre_choix:
      // Where the form does not enable the key, the result stays 0 and editing goes on as if it
      // had not been pressed.
      if (en_plus.lire_puce) fx.resultat = LIRE_PUCE;
      break;
    case Action::valeur_usine:
      if (en_plus.valeur_usine) fx.resultat = VALEUR_USINE;
      break;
    // Enter and Tab have already been turned into Down or a validation, so they do not arrive
    // here; they are named beside the meaningless key to keep every action listed.
    case Action::entree:
    case Action::tabulation:
    case Action::autre:
      break;
  }
  return fx;
}

// Edits the global record from the given field until a key ends it, and returns that key's result.
// field, col and pos must agree with one another, as they become the editor's state unchecked; row
// and start_col serve only for the first placing of the cursor.
std::int32_t lirecla(std::int32_t field, std::int32_t col, std::int32_t pos, std::int32_t row, std::int32_t start_col,
                     TouchesEnPlus en_plus) {
  position(row, start_col);
  // Filled by position, in the order of Editeur's members: field, then column, then index.
  // Reordering that struct would silently swap them.
  Editeur e{field, col, pos};
  for (;;) {
    const Effet fx = pas_editeur(p, e, touche_plein_ecran(), en_plus);
    // The three drawing steps keep this order: the redraw comes before the cursor is placed, so
    // that it cannot leave the cursor in the wrong spot, and the character comes last because it
    // is drawn at the cursor.
    if (fx.redessine)
      sendung_n(p.value_pair, p.row[e.n], p.value_col[e.n], p.values + p.value_start[e.n],
                p.value_end[e.n] - p.value_start[e.n]);
    // Must precede the character: when typing runs over into the next field, one step asks for
    // both, and the character belongs at the new place.
    if (fx.ligne >= 0) position(fx.ligne, fx.colonne);
    if (fx.caractere >= 0) affiche(p.value_pair, fx.caractere);
    // 0 means that editing goes on, so no result may ever be given that value. The values typed
    // stay in the record whatever the result, ABANDON included.
    if (fx.resultat != 0) return fx.resultat;
  }
}

int premier_champ_invalide(RegleChamp refuse) {
  int courant = -1;
  // Runs from the last field to the first and lets each failure replace the one before, so the
  // lowest index remains: if fields 4 and 1 fail, courant is 4, then 1. With no fields the answer
  // is -1.
  for (int k = p.field_count - 1; k >= 0; --k) {
    // Only the first character counts for the type tests. Unsigned, so that a byte above 127, as
    // in accented text, is not taken for a value below 32.
    const unsigned char premier = static_cast<unsigned char>(p.values[p.value_start[k]]);
    // Type 1 must begin with 0 or 1, type 3 with something other than a blank or a control
    // character; the other types pass here. `refuse` is asked only when the type test has passed,
    // and it is asked for later fields even if an earlier one is going to fail.
    const bool echoue = (p.field_type[k] == 1 && premier != '0' && premier != '1') ||
                        (p.field_type[k] == 3 && premier <= 32) || (refuse != nullptr && refuse(k));
    if (echoue) courant = k;
  }
  return courant;
}

// Alternates editing and testing until the form is accepted or a key ends it. The layout must have
// been calculated beforehand, since the field's column and start are read from the record, and
// `premier` must be an existing field.
std::int32_t verif(TouchesEnPlus en_plus, int premier, RegleChamp refuse) {
  int courant = premier;
  for (;;) {
    // Each round starts on the first character of the field, at the column where its value begins,
    // so a refused field is presented from its start.
    const int r =
        lirecla(courant, p.value_col[courant], p.value_start[courant], p.row[courant], p.value_col[courant], en_plus);
    // Anything but a validation goes back to the caller untested, so the record may then hold
    // values that break the rules.
    if (r != VALIDE) return r;
    // A refusal gives no message here: the cursor simply returns to the first field that fails.
    // Correcting it and validating again tests all the fields afresh.
    courant = premier_champ_invalide(refuse);
    // 0 is returned in place of VALIDE, so a caller sees an accepted form as 0 and every other
    // outcome as non-zero.
    if (courant < 0) return 0;
  }
}

}  // namespace quilbex

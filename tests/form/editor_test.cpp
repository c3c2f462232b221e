/*
 * Feeds key sequences to pas_editeur() on a small three-field form and compares the values, the
 * cursor and the result with what is expected. small_form() rebuilds the shared p, at() turns a
 * field and an offset into a cursor, and keys() plays the sequence. Since at() reads the tables
 * that calculmq() fills, small_form() has to run first in each case. Further tests cover the extra
 * keys F2 and F3, the drawing effects returned for a key, and premier_champ_invalide().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "form/form.h"

using namespace quilbex;

namespace {

// Two 4-wide fields at row 3 and 5, value columns 10 and 10, then a 1-wide.
void small_form(const char* values) {
  // Three labels of two characters, each closed by its type digit: 3, 3 and 1. With labels at
  // column 8 the values are drawn from column 8 + 2 = 10, and with widths 4, 4 and 1 they occupy
  // bytes 0 to 3, 4 to 7 and 8.
  std::strcpy(p.mask, "A:3B:3C:1");
  const int rows[] = {3, 5, 7};
  const int widths[] = {4, 4, 1};
  for (int k = 0; k < 3; ++k) {
    p.row[k] = rows[k];
    p.label_col[k] = 8;
    p.width[k] = widths[k];
  }
  p.value_pair = 4;
  // Needs the mask, label columns and widths set above, from which it derives the fields' columns
  // and byte ranges.
  calculmq();
  std::memset(p.values, '#', sizeof p.values);
  // Copied without its terminator, so byte 9 keeps the '#' that KeySequences looks for afterwards.
  std::memcpy(p.values, values, std::strlen(values));
}

struct EditRun {
  Editeur e;
  int result = 0;
  std::vector<Effet> effects;
};

// Stops at the first key that gives a non-zero result, so later keys in the list are not played:
// in {q, F8, r} the r leaves no trace.
EditRun keys(Editeur e, const std::vector<Touche>& ks) {
  EditRun r{e, 0, {}};
  for (Touche k : ks) {
    r.effects.push_back(pas_editeur(p, r.e, k));
    if (r.effects.back().resultat != 0) {
      r.result = r.effects.back().resultat;
      break;
    }
  }
  return r;
}

const Touche F1{Action::valide}, F8{Action::annule}, UP{Action::haut}, DOWN{Action::bas}, LEFT{Action::gauche},
    RIGHT{Action::droite}, IC{Action::insere}, DC{Action::efface}, ENTER{Action::entree}, TAB{Action::tabulation},
    BS{Action::recule}, HOME{Action::debut}, END{Action::fin}, F2{Action::autre_choix}, OTHER{Action::autre};

Touche ch(char c) { return {Action::caractere, c}; }

// An offset equal to the width is the resting place just after the field. at(0, 4) and at(1, 0)
// share byte 4 and differ in field number and column, 14 against 10, which is why the tests
// compare all three members.
Editeur at(int n, int offset) { return {n, p.value_col[n] + offset, p.value_start[n] + offset}; }

}  // namespace

TEST(Editor, KeySequences) {
  struct Case {
    const char* name;
    const char* start;  // values of the three fields, 9 characters
    int field, offset;  // cursor at start
    std::vector<Touche> keys;
    const char* after;
    int end_field, end_offset;
    int result;
  };
  // A full field keeps the cursor until the next character arrives. In "next key moves on", x
  // fills byte 3 and the cursor rests at offset 4 of field 0; y then goes to byte 4, the start of
  // field 1, and leaves offset 1. In "home and end", q lands on byte 4, End rests after field 1,
  // and r therefore goes to byte 8 in field 2.
  const Case cases[] = {
      {"typing overwrites", "abcdwxyz1", 0, 0, {ch('1'), ch('2')}, "12cdwxyz1", 0, 2, 0},
      {"rests after a full field", "    wxyz1", 0, 2, {ch('x'), ch('y')}, "  xywxyz1", 0, 4, 0},
      {"next key moves on", "    wxyz1", 0, 3, {ch('x'), ch('y')}, "   xyxyz1", 1, 1, 0},
      {"dropped after the last field", "abcdwxyz ", 2, 0, {ch('1'), ch('2'), ch('3')}, "abcdwxyz1", 2, 1, 0},
      {"left stops at the first character", "abcdwxyz1", 1, 1, {LEFT, LEFT, LEFT}, "abcdwxyz1", 1, 0, 0},
      {"right stops just after the field", "abcdwxyz1", 0, 2, {RIGHT, RIGHT, RIGHT}, "abcdwxyz1", 0, 4, 0},
      {"up stops at field 0", "abcdwxyz1", 1, 3, {UP, UP}, "abcdwxyz1", 0, 0, 0},
      {"down goes to the next field start", "abcdwxyz1", 0, 3, {DOWN}, "abcdwxyz1", 1, 0, 0},
      {"down on the last field is F1", "abcdwxyz1", 2, 0, {DOWN}, "abcdwxyz1", 2, 0, VALIDE},
      {"F8 at once", "abcdwxyz1", 1, 2, {ch('q'), F8, ch('r')}, "abcdwxqz1", 1, 3, ABANDON},
      {"F1 at once", "abcdwxyz1", 0, 0, {F1, ch('r')}, "abcdwxyz1", 0, 0, VALIDE},
      {"insert with a blank at the end", "abc wxyz1", 0, 1, {IC}, "a bcwxyz1", 0, 1, 0},
      {"insert refused when last is not blank", "abcdwxyz1", 0, 0, {IC}, "abcdwxyz1", 0, 0, 0},
      {"insert refused on the last character", "abc wxyz1", 0, 3, {IC}, "abc wxyz1", 0, 3, 0},
      {"insert refused after the field", "ab  wxyz1", 0, 4, {IC}, "ab  wxyz1", 0, 4, 0},
      {"delete on the first character", "abcdwxyz1", 0, 0, {DC}, "bcd wxyz1", 0, 0, 0},
      {"delete refused on the last character", "abcdwxyz1", 0, 3, {DC}, "abcdwxyz1", 0, 3, 0},
      {"delete refused after the field", "abcdwxyz1", 0, 4, {DC}, "abcdwxyz1", 0, 4, 0},
      {"keys without meaning", "abcdwxyz1", 0, 1, {OTHER, F2, OTHER}, "abcdwxyz1", 0, 1, 0},
      {"enter and tab go on as down", "abcdwxyz1", 0, 2, {ENTER, TAB}, "abcdwxyz1", 2, 0, 0},
      {"enter on the last field is F1", "abcdwxyz1", 2, 0, {ENTER}, "abcdwxyz1", 2, 0, VALIDE},
      {"tab on the last field is F1", "abcdwxyz1", 2, 1, {TAB}, "abcdwxyz1", 2, 1, VALIDE},
      {"backspace in the middle", "abcdwxyz1", 0, 2, {BS}, "acd wxyz1", 0, 1, 0},
      {"backspace at the first character", "abcdwxyz1", 1, 0, {BS}, "abcdwxyz1", 1, 0, 0},
      {"backspace just after a full field", "abcdwxyz1", 0, 4, {BS, BS}, "ab  wxyz1", 0, 2, 0},
      {"home and end", "abcdwxyz1", 1, 2, {HOME, ch('q'), END, ch('r')}, "abcdqxyzr", 2, 1, 0},
  };
  for (const Case& c : cases) {
    small_form(c.start);
    // at() is evaluated here, after small_form(), because it needs this form's columns and starts.
    const EditRun r = keys(at(c.field, c.offset), c.keys);
    EXPECT_EQ(std::string(p.values, 9), c.after) << c.name;
    const Editeur want = at(c.end_field, c.end_offset);
    EXPECT_EQ(r.e.n, want.n) << c.name;
    EXPECT_EQ(r.e.pos, want.pos) << c.name;
    EXPECT_EQ(r.e.col, want.col) << c.name;
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_EQ(p.values[9], '#') << c.name << ": nothing outside the fields changes";
  }
}

// F2 and F3 end editing only in a form that gives them a meaning, each
// apart; the cursor and the values stay.
TEST(Editor, F2AndF3EndEditingWhereTheFormLetsThem) {
  const Touche F3{Action::valeur_usine};
  struct Case {
    // The first flag gives F2 its result, the second F3; with {} both keys leave the result at 0.
    TouchesEnPlus en_plus;
    Touche key;
    int result;
  };
  const Case cases[] = {
      {{}, F2, 0},
      {{}, F3, 0},
      {{true, false}, F2, LIRE_PUCE},
      {{true, false}, F3, 0},
      {{false, true}, F2, 0},
      {{false, true}, F3, VALEUR_USINE},
      {{true, true}, F3, VALEUR_USINE},
  };
  for (const Case& c : cases) {
    small_form("abcdwxyz1");
    Editeur e = at(1, 2);
    const Effet fx = pas_editeur(p, e, c.key, c.en_plus);
    EXPECT_EQ(fx.resultat, c.result);
    EXPECT_EQ(e.pos, at(1, 2).pos);
    EXPECT_EQ(std::string(p.values, 9), "abcdwxyz1");
  }
}

TEST(Editor, EffectsSayWhatToDraw) {
  small_form("abc wxyz1");
  Editeur e = at(0, 3);
  Effet typed = pas_editeur(p, e, ch('Q'));
  EXPECT_EQ(typed.caractere, 'Q');
  EXPECT_EQ(typed.ligne, -1) << "drawn where the cursor already is";
  // Q filled byte 3 and left the cursor after field 0, so R needs a move first: row 5, column 10,
  // the start of field 1.
  Effet moved = pas_editeur(p, e, ch('R'));  // after the full field: on to field 1
  EXPECT_EQ(moved.ligne, 5);
  EXPECT_EQ(moved.colonne, p.value_col[1]);
  EXPECT_EQ(moved.caractere, 'R');
  e = at(0, 0);
  // Deleting shifts the characters behind the cursor, so the effect asks for a redraw from the
  // field's first column.
  Effet del = pas_editeur(p, e, DC);
  EXPECT_TRUE(del.redessine);
  EXPECT_EQ(del.ligne, 3);
  EXPECT_EQ(del.colonne, p.value_col[0]);
  // Up at the start of field 0 changes nothing: no redraw, and -1 for both the row and the
  // character.
  Effet none = pas_editeur(p, e, UP);
  EXPECT_FALSE(none.redessine);
  EXPECT_EQ(none.ligne, -1);
  EXPECT_EQ(none.caractere, -1);
}

TEST(Validation, LowestFailingFieldByType) {
  struct Case {
    const char* mask;
    const char* values;
    int failing;
  };
  // The expected number is the lowest failing field, or -1 when none fails. Type 3 needs a first
  // character that is not blank, type 1 a '0' or a '1'.
  const Case cases[] = {
      {"3333", "xyzw", -1}, {"3333", "x z ", 1},  // fields 1 and 3 fail: field 1 first
      {"3333", "xyz ", 3},                        // once field 1 is mended
      {"3", " abc", 0},                           // a blank first character fails whatever follows
      {"1111", "01 1", 2},                        // a blank is not a bit
      {"1111", "0121", 2},                        // nor is any other digit
      {"0202", "    ", -1},                       // types 0 and 2 never fail
      {"1111", "    ", 0},                        // right after init
  };
  for (const Case& c : cases) {
    std::strcpy(p.mask, "");
    const int n = static_cast<int>(std::strlen(c.mask));
    std::string templ;
    // The L before each digit keeps it a type digit. A bare "3333" would give two fields, since
    // the character after a type digit is read as label text.
    for (int k = 0; k < n; ++k) {
      templ += std::string("L") + c.mask[k];
      // With a width of 1, character k of the values is the whole of field k.
      p.width[k] = 1;
      p.label_col[k] = 0;
    }
    std::strcpy(p.mask, templ.c_str());
    calculmq();
    std::memcpy(p.values, c.values, static_cast<std::size_t>(n));
    EXPECT_EQ(premier_champ_invalide(), c.failing) << c.mask << " / \"" << c.values << '"';
  }
}

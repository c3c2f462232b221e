/*
 * Drives pas_editeur() with random keys on the six forms m1 to m6 and checks after every step that
 * the cursor stays inside its current field and that column and buffer position move together. The
 * fixture opens a curses screen on /dev/null before the forms run. Each round fills the shared p
 * afresh, takes a copy of the values, runs 400 keys, then compares the bytes beyond the last field
 * with that copy.
 */
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "form/form.h"

using namespace quilbex;

namespace {

// The fuse templates draw their bit names: give them a screen nobody sees.
struct OffScreen : ::testing::Test {
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  SCREEN* screen = nullptr;
  void SetUp() override {
    out = std::fopen("/dev/null", "w");
    in = std::fopen("/dev/null", "r");
    screen = newterm("xterm", out, in);
    ASSERT_NE(screen, nullptr);
    set_term(screen);
  }
  void TearDown() override {
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
  }
};

// Any action but validation and cancelling, which end a run of the editor.
Touche random_key(std::mt19937& rng) {
  static const Action moves[] = {Action::haut,   Action::bas,    Action::gauche,     Action::droite,
                                 Action::debut,  Action::fin,    Action::insere,     Action::efface,
                                 Action::recule, Action::entree, Action::tabulation, Action::autre};
  // One draw in four is a printable character, 32 to 126; the rest pick evenly among the moves.
  std::uniform_int_distribution<int> kind(0, 3);
  if (kind(rng) == 0) return {Action::caractere, static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng))};
  return {moves[std::uniform_int_distribution<std::size_t>(0, std::size(moves) - 1)(rng)]};
}

}  // namespace

TEST_F(OffScreen, EditorStaysInItsFieldsOnEveryForm) {
  // Each form with the blanks its command fills it with.
  const std::pair<void (*)(), int> forms[] = {{m1, 72}, {m2, 60}, {m3, 60}, {m4, 60}, {m5, 60}, {m6, 60}};
  std::mt19937 rng(20261223);
  for (auto [form, blanks] : forms) {
    for (int round = 0; round < 50; ++round) {
      std::memset(p.values, '~', sizeof p.values);
      init(blanks, ' ');
      form();
      calculmq();
      // The end of the last field is exclusive, so it is also the first byte that no key may
      // change.
      const int used = p.value_end[p.field_count - 1];
      char before[TAILLE_TAMPON];
      std::memcpy(before, p.values, sizeof before);
      Editeur e{0, p.value_col[0], p.value_start[0]};
      for (int step = 0; step < 400; ++step) {
        const Effet fx = pas_editeur(p, e, random_key(rng));
        ASSERT_GE(e.n, 0);
        ASSERT_LT(e.n, p.field_count);
        ASSERT_GE(e.pos, p.value_start[e.n]);
        ASSERT_LE(e.pos, p.value_end[e.n]);
        ASSERT_EQ(e.col - p.value_col[e.n], e.pos - p.value_start[e.n]);
        // Random keys still reach this: Down, Enter or Tab on the last field validates.
        if (fx.resultat != 0) e = {0, p.value_col[0], p.value_start[0]};  // validated or cancelled: start over
      }
      for (int i = used; i < TAILLE_TAMPON; ++i)
        ASSERT_EQ(p.values[i], before[i]) << "byte " << i << " outside the fields changed";
      // init() puts a NUL at index blanks, so this also fails if the fields reach past the blanks.
      for (int i = 0; i < used; ++i) ASSERT_TRUE(p.values[i] >= 32 && p.values[i] <= 126) << i;
    }
  }
}

/*
 * Runs calculmq() on template strings and compares the fields it finds: type, label, value column
 * and byte range. scan() loads a template into the shared p and gathers the resulting tables into
 * a vector, which the tests compare whole. The digits 0 to 3 close a field, and the text before
 * them is its label.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "form/form.h"

using namespace quilbex;

namespace {

struct Field {
  int type;
  std::string label;
  int value_col;
  int value_start;
  int value_end;
};

std::vector<Field> scan(const char* templ, int label_col, int width) {
  std::strcpy(p.mask, templ);
  // Set for every possible field, because the number of fields is known only once calculmq() has
  // run.
  for (int k = 0; k < CHAMPS_MAX; ++k) {
    p.label_col[k] = label_col;
    p.width[k] = width;
  }
  calculmq();
  std::vector<Field> fields;
  for (int k = 0; k < p.field_count; ++k)
    fields.push_back({p.field_type[k], std::string(p.mask + p.label_start[k], p.label_len[k]), p.value_col[k],
                      p.value_start[k], p.value_end[k]});
  return fields;
}

// EXPECT_EQ on the vectors needs this comparison, and the << below makes a mismatch readable.
bool operator==(const Field& a, const Field& b) {
  return a.type == b.type && a.label == b.label && a.value_col == b.value_col && a.value_start == b.value_start &&
         a.value_end == b.value_end;
}

std::ostream& operator<<(std::ostream& o, const Field& f) {
  return o << "{" << f.type << ", \"" << f.label << "\", " << f.value_col << ", " << f.value_start << ", "
           << f.value_end << "}";
}

}  // namespace

TEST(Layout, TemplateLanguage) {
  struct Case {
    const char* templ;
    int width;
    std::vector<Field> fields;
  };
  // Labels start at column 20, so " PROJET : ", ten characters, puts its value at 30. Byte ranges
  // follow one another by width: 0 to 14, 14 to 28, and so on, ends excluded.
  const Case cases[] = {
      {" PROJET : 3", 14, {{3, " PROJET : ", 30, 0, 14}}},
      {" PROJET : 3 .HEX   : 3 PORT   : 3 UC     : 3",
       14,
       {{3, " PROJET : ", 30, 0, 14},
        {3, " .HEX   : ", 30, 14, 28},
        {3, " PORT   : ", 30, 28, 42},
        {3, " UC     : ", 30, 42, 56}}},
      {" 1 1 1 1 1 1 1 1",
       1,
       {{1, " ", 21, 0, 1},
        {1, " ", 21, 1, 2},
        {1, " ", 21, 2, 3},
        {1, " ", 21, 3, 4},
        {1, " ", 21, 4, 5},
        {1, " ", 21, 5, 6},
        {1, " ", 21, 6, 7},
        {1, " ", 21, 7, 8}}},
      // A type digit first: an empty label, the value starts at the label column.
      {"2 AB0", 5, {{2, "", 20, 0, 5}, {0, " AB", 23, 5, 10}}},
      // The character after a type digit is a label character, even a digit.
      {"A33B1", 2, {{3, "A", 21, 0, 2}, {1, "3B", 22, 2, 4}}},
      // Text after the last type digit forms no field; 4 to 9 are label text.
      {"X:0 tail 9", 3, {{0, "X:", 22, 0, 3}}},
      {"no type digit here 456789", 3, {}},
      {"", 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.templ, 20, c.width), c.fields) << '"' << c.templ << '"';
}

TEST(Layout, ATemplateOfMoreFieldsThanTheTablesHoldEndsAtTheLast) {
  std::string many;
  // Two fields more than fit; each is one byte wide, so the last one kept ends at byte CHAMPS_MAX.
  for (int k = 0; k < CHAMPS_MAX + 2; ++k) many += " 1";
  const std::vector<Field> fields = scan(many.c_str(), 0, 1);
  ASSERT_EQ(fields.size(), static_cast<std::size_t>(CHAMPS_MAX));
  EXPECT_EQ(fields.back().label, " ");
  EXPECT_EQ(fields.back().value_end, CHAMPS_MAX);
  EXPECT_EQ(p.label_len[0], 1) << "nothing written past the tables";
}

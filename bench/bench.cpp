// Side-by-side benchmark: quilbex, dialog --menu with the same items, and a
// minimal ncurses program that draws the same menu once. Each figure is taken
// over repeated runs on a pseudo-terminal of 25 x 80; the table gives the
// median and the spread (min to max). Nothing here is asserted.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/quilbex.h"

using namespace harness;
using Clock = std::chrono::steady_clock;

namespace {

int runs = 15;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Figures {
  std::map<std::string, std::vector<double>> values;
  void add(const std::string& name, double v) { values[name].push_back(v); }
};

bool cursor_parked(const Terminal& t) { return t.cursor_row() == 24 && t.cursor_col() == 79; }

bool menu_with(Terminal& t, int selected) {
  return t.wait_until([&] { return cursor_parked(t) && t.screen_is(main_screen(selected), 0); }, 10000);
}

// Reads what the program still writes once the screen is right, until 20 ms
// pass without a byte, so that every byte of the step is counted.
void settle(Terminal& t) {
  while (t.pump(20)) {
  }
}

constexpr const char* MEMOIRE = "peak resident memory at the menu (KiB)";

// The program's peak resident size so far (VmHWM), which the kernel counts
// from its exec on: the ru_maxrss of a child also counts the pages of the
// harness it was forked from.
void add_peak(const Terminal& t, Figures& f) {
  FILE* status = std::fopen(("/proc/" + std::to_string(t.pid) + "/status").c_str(), "r");
  if (status == nullptr) return;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(status);
  if (kib >= 0) f.add(MEMOIRE, static_cast<double>(kib));
}

// Time to the whole menu, the bytes it took and the memory it needed, for a
// program drawing the quilbex main menu.
bool start_figures(Terminal& t, Clock::time_point t0, Figures& f) {
  if (!menu_with(t, 1)) return false;
  f.add("start to whole menu (ms)", ms_since(t0));
  settle(t);
  f.add("bytes: start screen", static_cast<double>(t.output.size()));
  add_peak(t, f);
  return true;
}

void quilbex_run(const std::string& binary, Figures& f) {
  Sandbox box;
  box.write(box.data() + "programmateur.txt", "dapa");
  box.write(box.data() + "projet/proj.prj", record("p.hex", "usb", "m8"));
  Options o;
  o.program = binary;
  const auto t0 = Clock::now();
  Terminal t(box, o);
  if (!start_figures(t, t0, f)) return;

  std::size_t mark = t.output.size();
  t.send(key_bytes(t.term, "kcud1"));
  menu_with(t, 2);
  settle(t);
  f.add("bytes: one highlight move", static_cast<double>(t.output.size() - mark));
  t.send(key_bytes(t.term, "kcuu1"));
  menu_with(t, 1);
  settle(t);

  mark = t.output.size();
  t.send("\r");
  t.wait_until(
      [&] { return t.row_text(10).compare(40, 10, " UC     : ") == 0 && t.cursor_row() == 4 && t.cursor_col() == 50; });
  settle(t);
  f.add("bytes: open new-project form", static_cast<double>(t.output.size() - mark));
  mark = t.output.size();
  t.send("a");
  t.wait_until([&] { return t.row_text(4)[50] == 'a' && t.cursor_col() == 51; });
  settle(t);
  f.add("bytes: type one character", static_cast<double>(t.output.size() - mark));
  t.send(key_bytes(t.term, "kf8"));
  menu_with(t, 1);

  t.send(key_bytes(t.term, "kcud1") + key_bytes(t.term, "kcud1") + "\r");
  t.wait_text(20, 20, " <F1> ECRIRE  <AUTRE> ABANDON ");
  t.send(key_bytes(t.term, "kf1"));
  t.wait_text(20, 20, "         HIT A KEY           ");
  mark = t.output.size();
  auto k0 = Clock::now();
  t.send("x");
  t.wait_until([&] { return t.output.find("FAKE avrdude RAN", mark) != std::string::npos; });
  f.add("last key to tool start (ms)", ms_since(k0));
  t.wait_until([&] { return t.reads_a_key(); });
  k0 = Clock::now();
  t.send("x");
  menu_with(t, 1);
  f.add("tool end + key to menu (ms)", ms_since(k0));

  for (int i = 0; i < 10; ++i) t.send(key_bytes(t.term, "kcud1"));
  menu_with(t, 11);
  t.send("\r");
  t.wait_exit(10000);
}

// The line of dialog's menu that shows an item, to see the highlight move.
std::optional<int> row_of(const Terminal& t, const std::string& text) {
  for (int r = 0; r < t.rows; ++r)
    if (t.row_text(r).find(text) != std::string::npos) return r;
  return std::nullopt;
}

void dialog_run(Figures& f) {
  Sandbox box;
  Options o;
  o.program = "/usr/bin/dialog";
  o.args = {"--no-tags", "--menu", "MENU", "0", "0", "11"};
  for (int j = 0; j < 11; ++j) {
    o.args.push_back(std::to_string(j + 1));
    o.args.push_back(kMainItems[j]);
  }
  const auto t0 = Clock::now();
  Terminal t(box, o);
  if (!t.wait_until([&] { return row_of(t, "QUITTER").has_value() && row_of(t, "Cancel").has_value(); }, 10000)) {
    std::fprintf(stderr, "dialog did not show its menu:\n%s", t.dump().c_str());
    return;
  }
  f.add("start to whole menu (ms)", ms_since(t0));
  settle(t);
  f.add("bytes: start screen", static_cast<double>(t.output.size()));
  add_peak(t, f);
  const int second = *row_of(t, "CHARGE  PRJ");
  const std::string before = t.row_pairs(second) + t.row_attrs(second);
  const std::size_t mark = t.output.size();
  t.send(key_bytes(t.term, "kcud1"));
  t.wait_until([&] { return t.row_pairs(second) + t.row_attrs(second) != before; });
  settle(t);
  f.add("bytes: one highlight move", static_cast<double>(t.output.size() - mark));
  t.send("\r");
  t.wait_exit(10000);
}

void floor_run(const std::string& binary, Figures& f) {
  Sandbox box;
  Options o;
  o.program = binary;
  const auto t0 = Clock::now();
  Terminal t(box, o);
  if (!start_figures(t, t0, f)) return;
  t.send("x");
  t.wait_exit(10000);
}

std::string cell(const Figures& f, const std::string& name) {
  auto it = f.values.find(name);
  if (it == f.values.end() || it->second.empty()) return "n/a";
  std::vector<double> v = it->second;
  std::sort(v.begin(), v.end());
  const double median = v[v.size() / 2];
  char buf[64];
  if (v.front() == v.back())
    std::snprintf(buf, sizeof buf, "%.4g", median);
  else
    std::snprintf(buf, sizeof buf, "%.4g (%.4g–%.4g)", median, v.front(), v.back());
  return buf;
}

std::optional<double> median(const Figures& f, const std::string& name) {
  auto it = f.values.find(name);
  if (it == f.values.end() || it->second.empty()) return std::nullopt;
  std::vector<double> v = it->second;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string ratio(const Figures& a, const Figures& b, const std::string& name) {
  auto x = median(a, name), y = median(b, name);
  if (!x || !y || *y == 0) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", *x / *y);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s QUILBEX FLOOR [RUNS]\n", argv[0]);
    return 2;
  }
  if (argc > 3) runs = std::max(1, std::atoi(argv[3]));
  // The programs start in a scratch directory: name them absolutely.
  char quilbex[PATH_MAX], floor[PATH_MAX];
  if (!realpath(argv[1], quilbex) || !realpath(argv[2], floor)) {
    std::perror("realpath");
    return 2;
  }
  const bool have_dialog = access("/usr/bin/dialog", X_OK) == 0;
  Figures q, d, fl;
  for (int i = 0; i < runs; ++i) {
    quilbex_run(quilbex, q);
    if (have_dialog) dialog_run(d);
    floor_run(floor, fl);
  }
  const char* names[] = {"start to whole menu (ms)",    "bytes: start screen",
                         "bytes: one highlight move",   "bytes: open new-project form",
                         "bytes: type one character",   "last key to tool start (ms)",
                         "tool end + key to menu (ms)", MEMOIRE};
  std::printf("%d runs each; median (min–max)\n\n", runs);
  std::printf("| figure | quilbex | dialog | floor | quilbex / dialog | quilbex / floor |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const char* n : names)
    std::printf("| %s | %s | %s | %s | %s | %s |\n", n, cell(q, n).c_str(), cell(d, n).c_str(), cell(fl, n).c_str(),
                ratio(q, d, n).c_str(), ratio(q, fl, n).c_str());
  return 0;
}

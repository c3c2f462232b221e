/*
 * Checks reglage_manquant against a table of settings, calling it once with true for the memory
 * commands and once with false for the fuse commands. A null result means that nothing is missing;
 * otherwise the text tells which menu entry or option to correct.
 */
#include <gtest/gtest.h>

#include "commands/manquant.h"
#include "harness/quilbex.h"

using namespace quilbex;

TEST(MissingSetting, NotFoundOrEmptyNamesTheEntryThatSetsIt) {
  const auto projet = [](const char* hex, const char* port, const char* uc, const std::string& options = "") {
    const std::string bytes = harness::record(hex, port, uc) + options;
    ProjectRecord r{};
    // The record starts zeroed, so whatever the bytes don't reach stays zero; they must not be
    // longer than the record.
    std::copy(bytes.begin(), bytes.end(), r.begin());
    return std::optional<ProjectRecord>(r);
  };
  const char* prog = " PAS DE PROGRAMMATEUR : MENU PROGRAMMATEUR ";
  const char* proj = " PAS DE PROJET CHARGE : MENU CHARGE  PRJ ";
  const char* option = " OPTION DU PROJET INVALIDE ";
  struct Case {
    Reglages r;
    const char* memoire;
    const char* fusible;
  };
  // The order of checks shows where two faults meet: a missing programmer hides a missing project,
  // and an empty port hides the bad option 57601. An empty .HEX name matters to the memory
  // commands only.
  const Case cases[] = {
      {{std::nullopt, projet("a.hex", "usb", "m8"), {}, {}}, prog, prog},
      {{std::string(""), projet("a.hex", "usb", "m8"), {}, {}}, prog, prog},
      {{std::nullopt, std::nullopt, {}, {}}, prog, prog},
      {{std::string("dapa"), std::nullopt, {}, {}}, proj, proj},
      {{std::string("dapa"), projet("", "usb", "m8"), {}, {}}, proj, nullptr},
      {{std::string("dapa"), projet("a.hex", "", "m8"), {}, {}}, proj, proj},
      {{std::string("dapa"), projet("a.hex", "usb", ""), {}, {}}, proj, proj},
      {{std::string("dapa"), projet("a.hex", "usb", "m8"), {}, {}}, nullptr, nullptr},
      {{std::string("dapa"), projet("a.hex", "usb", "m8", "57600"), {}, {}}, nullptr, nullptr},
      {{std::string("dapa"), projet("a.hex", "usb", "m8", "57601"), {}, {}}, option, option},
      {{std::string("dapa"), projet("a.hex", "", "m8", "57601"), {}, {}}, proj, proj},
  };
  for (const Case& c : cases) {
    // Two nulls match by pointer, one null never matches a text, and two texts are compared by
    // content.
    const auto same = [](const char* a, const char* b) { return a == b || (a && b && std::string(a) == b); };
    EXPECT_TRUE(same(reglage_manquant(c.r, true), c.memoire)) << (c.memoire ? c.memoire : "none");
    EXPECT_TRUE(same(reglage_manquant(c.r, false), c.fusible)) << (c.fusible ? c.fusible : "none");
  }
}

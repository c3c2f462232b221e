#!/usr/bin/env python3
"""The fuse-table script: on the installed avr-libc and avrdude, and on small
headers of its own that show each rule."""

import os
import re
import subprocess
import sys
import tempfile
import textwrap
import types
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "fuse-table")
# The script has no .py name to import it by: its code run in a module of
# its own.
ft = types.ModuleType("fuse_table")
ft.__file__ = SCRIPT
with open(SCRIPT, encoding="utf-8") as source:
    exec(compile(source.read(), SCRIPT, "exec"), ft.__dict__)

INCLUDE = "/usr/lib/avr/include"
CONF = "/etc/avrdude.conf"


def bits(*names):
    """Bit names from bit 0 up, None where there is none."""
    return {n: name for n, name in enumerate(names) if name is not None}


class InstalledHeaders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(INCLUDE, "avr", "io.h")) or not os.path.exists(CONF):
            raise unittest.SkipTest("avr-libc or avrdude is not installed")
        rows, cls.applied, cls.unsent = ft.table(INCLUDE, CONF)
        cls.order = [r["id"] for r in rows]
        cls.rows = {r["id"]: r for r in rows}

    def named(self, part):
        return [(b["bits"], b["factory"]) for b in self.rows[part]["bytes"]]

    def test_a_part_of_three_bytes_with_unnamed_bits(self):
        row = self.rows["m328p"]
        self.assertEqual((row["name"], row["signature"], row["kind"], row["has"], row["eeprom"], row["unknown"]),
                         ("ATmega328P", [0x1e, 0x95, 0x0f], "octets", [True, True, True], True, False))
        self.assertEqual((row["flash"], row["boot_sections"], row["boot_size"], row["clock"]), (32768, 4, 512, (0, 0x0f)))
        self.assertEqual(self.named("m328p"), [
            (bits("CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"), 0x62),
            (bits("BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"), 0xd9),
            (bits("BODLEVEL0", "BODLEVEL1", "BODLEVEL2"), 0xff)])

    def test_a_part_of_two_bytes_and_the_names_the_errata_mend(self):
        self.assertEqual(self.rows["t13"]["has"], [True, True, False])
        self.assertEqual(self.named("t13")[1], (bits("RSTDISBL", "BODLEVEL0", "BODLEVEL1", "DWEN", "SELFPRGEN"), 0xff))
        self.assertEqual(self.named("m169p")[2][0][0], "RSTDISBL")
        self.assertEqual(self.named("m649p")[2][0][0], "RSTDISBL")
        self.assertEqual(self.named("t88")[0], (bits("CKSEL0", "CKSEL1", None, None, "SUT0", "SUT1", "CKOUT", "CKDIV8"), 0x6e))
        self.assertEqual(self.rows["t88"]["clock"], (0, 0x03))

    def test_the_factory_values_the_errata_mend(self):
        self.assertEqual([f for _, f in self.named("m32u4")], [0x52, 0x99, 0xfb])
        self.assertEqual([f for _, f in self.named("m165a")], [0x62, 0x99, 0xff])
        self.assertEqual(self.applied, 23)

    def test_the_datasheets_names_of_the_combined_bits(self):
        self.assertEqual(self.named("m168pa")[0][0],
                         bits("CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"))
        self.assertEqual(self.named("t828")[0][0], bits("CKSEL0", "CKSEL1", None, None, "SUT0", "SUT1", "CKOUT", "CKDIV8"))
        self.assertEqual(self.named("t441")[0][0], bits("CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT", None, "CKOUT", "CKDIV8"))

    def test_a_long_name_and_a_header_that_only_includes_another(self):
        self.assertEqual(self.named("t85")[2], (bits("SELFPRGEN"), 0xff))
        self.assertEqual(self.named("m328"), self.named("m328p"))  # iom328.h includes iom328p.h
        self.assertEqual(self.rows["m328"]["name"], "ATmega328")

    def test_parts_that_avr_libc_lacks(self):
        pb = self.named("m328pb")
        self.assertEqual(pb[:2], self.named("m328")[:2])
        self.assertEqual(pb[2], (bits("BODLEVEL0", "BODLEVEL1", "BODLEVEL2", "CFD"), 0xf7))
        self.assertEqual(self.named("t1634r"), self.named("t1634"))
        self.assertEqual(self.rows["m328pb"]["name"], "ATmega328PB")  # avrdude's desc
        clone = self.rows["lgt8f328p"]
        self.assertTrue(clone["unknown"])
        self.assertEqual(self.named("lgt8f328p"), [({}, None)] * 3)

    def test_every_part_of_avrdude_in_its_order_with_its_memories(self):
        self.assertEqual(self.order[:3], ["t11", "t12", "t13"])
        self.assertEqual(self.order[-1], "lgt8f328p")
        self.assertEqual(len(self.order), len(set(self.order)))
        self.assertFalse(any(i.startswith(".") for i in self.order))
        shapes = {i: (self.rows[i]["kind"], self.rows[i]["has"], self.rows[i]["eeprom"])
                  for i in ("t10", "m4809", "x128a1", "m8")}
        self.assertEqual(shapes, {"t10": ("fuse", [True, False, False], False),
                                  "m4809": ("aucune", [False] * 3, True),
                                  "x128a1": ("aucune", [False] * 3, True),
                                  "m8": ("octets", [True, True, False], True)})

    def test_the_named_bits_avrdude_does_not_write(self):
        self.assertIn("m162 extended: M161C BODLEVEL2", self.unsent)
        self.assertIn("m324pb extended: CFD", self.unsent)
        # Their patterns carry the bits in their second byte.
        self.assertIn("2343 low: SPIEN", self.unsent)
        self.assertIn("m103 low: BODLEVEL BODEN SUT1 SUT0 CKSEL2", self.unsent)


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(textwrap.dedent(text))
    return full


IO_H = """\
    #if defined (__AVR_ATfoo__)
    #  include <avr/iofoo.h>
    #elif (defined __AVR_ATbar__)
    #  include <avr/iobar.h>
    #elif defined (__AVR_ATnone__)
    #  include <avr/iofoo.h>
    #endif
    """

FOO = """\
    #define FUSE_MEMORY_SIZE 3

    /* LFUSE Byte */
    #define FUSE_CKSEL0 ~_BV(0)
    #define FUSE_SUT0   (unsigned char)~_BV(4)
    #define LFUSE_DEFAULT (FUSE_CKSEL0 & FUSE_SUT0)

    /* High Fuse Byte */ 
    #define FUSE_RSTDISBL (unsigned char)~_BV(7)
    #define HFUSE_DEFAULT (0xdf)

    /* Extended Fuse Byte */
    #define FUSE_BOOTRST (unsigned char)~_BV(0)
    """

# The extended byte written with its bit 0 only, which is named.
CONF_TEXT = """\
    part
        desc = "ATFOO";   # any case
        id   = "foo";
        signature = 0x1e 0x95 0x0f;
        n_boot_sections = 4;
        boot_section_size = 256;
        memory "eeprom"
            size = 4;
        ;
        memory "flash"
            size = 8192;
        ;
        memory "lfuse"
            write = "1010.1100--1010.0000--xxxx.xxxx--iiii.iiii";
        ;
        memory "hfuse"
        ;
        memory "efuse"
            write = "1010.1100--1010.0100--xxxx.xxxx--xxxx.xxxi";
        ;
    ;
    part
        desc = "Other";
        id = ".family";
    ;
    part parent "foo"
        id = "bar";
        desc = "ATbar";
        memory "eeprom" = NULL;
    ;
    part parent "foo"
        id = "baz";
        desc = "ATbaz";
    ;
    part
        desc = "ATone";
        id = "one";
        signature = 0x1e 0x90 0x01;
        memory "fuse"
        ;
    ;
    """


class Fixtures(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        write(self.root, "avr/io.h", IO_H)
        write(self.root, "avr/iofoo.h", FOO)
        write(self.root, "avr/iobar.h", '#include "iofoo.h"\n')
        self.conf = write(self.root, "avrdude.conf", CONF_TEXT)
        self.errata = write(self.root, "errata", "# none\n")

    def tearDown(self):
        self.dir.cleanup()

    def table(self):
        return ft.table(self.root, self.conf, self.errata)

    def named(self, part):
        return [(b["bits"], b["factory"]) for b in {r["id"]: r for r in self.table()[0]}[part]["bytes"]]

    def test_each_form_of_the_headers_and_the_configuration(self):
        foo = [({0: "CKSEL0", 4: "SUT0"}, 0xee), ({7: "RSTDISBL"}, 0xdf), ({0: "BOOTRST"}, None)]
        rows, applied, unsent = self.table()
        self.assertEqual([r["id"] for r in rows], ["foo", "bar", "baz", "one"])
        self.assertEqual(self.named("foo"), foo)
        self.assertEqual(self.named("bar"), foo)  # avr-libc's own: iobar.h includes iofoo.h
        self.assertEqual(self.named("baz"), foo)  # avr-libc lacks it: its avrdude parent's
        self.assertEqual([(r["name"], r["eeprom"], r["kind"], r["has"]) for r in rows],
                         [("ATfoo", True, "octets", [True] * 3), ("ATbar", False, "octets", [True] * 3),
                          ("ATbaz", True, "octets", [True] * 3), ("ATone", False, "fuse", [True, False, False])])
        self.assertEqual((rows[0]["signature"], rows[0]["flash"], rows[0]["boot_sections"], rows[0]["boot_size"]),
                         ([0x1e, 0x95, 0x0f], 8192, 4, 256))
        self.assertEqual((applied, unsent), (0, []))

    def test_the_errata_applied(self):
        write(self.root, "errata", "# a comment\n\n"
              "foo,bar high=0xDD | made up\n"
              "foo low=0x5E high.7= high.6=DWEN extended.1=BODLEVEL0 | made up\n"
              "bar unknown | made up: a clone\n")
        rows, applied, _ = self.table()
        self.assertEqual(applied, 3)
        self.assertEqual(self.named("foo"), [({0: "CKSEL0", 4: "SUT0"}, 0x5e), ({6: "DWEN"}, 0xdd),
                                             ({0: "BOOTRST", 1: "BODLEVEL0"}, None)])
        self.assertEqual(self.named("baz"), self.named("foo"), "a child takes its parent's corrected bytes")
        self.assertEqual(self.named("bar"), [({}, None)] * 3)
        self.assertTrue(rows[1]["unknown"])

    def test_errata_that_cannot_apply_fail(self):
        for text, message in (("nope low=0x5E | made up\n", "no part 'nope'"),
                              ("foo low=0x5E\n", "without its source"),
                              ("foo low=0x5E |\n", "without its source"),
                              ("foo low=5E | made up\n", "'low=5E' is no correction"),
                              ("one high=0x5E | made up\n", "one has no high byte")):
            with self.subTest(text=text):
                write(self.root, "errata", text)
                with self.assertRaisesRegex(ft.TableError, message):
                    self.table()

    def test_the_cross_check(self):
        write(self.root, "avrdude.conf", CONF_TEXT.replace("xxxx.xxxi", "xxxx.xiii"))
        write(self.root, "errata", "foo extended.1? | made up: left unnamed\n")
        with self.assertRaisesRegex(ft.TableError, "^foo, extended byte: avrdude writes bit 2, which has no name$"):
            self.table()
        write(self.root, "errata", "foo,bar extended.1? extended.2? | made up: left unnamed\n")
        self.assertEqual(self.table()[1:], (1, []), "baz takes its parent's")
        write(self.root, "avr/iofoo.h", FOO.rstrip() + "\n    #define FUSE_HWBE (unsigned char)~_BV(3)\n")
        self.assertEqual(self.table()[2], ["foo extended: HWBE", "bar extended: HWBE", "baz extended: HWBE"])
        write(self.root, "errata", "foo,bar extended.1? extended.2? low.4= | made up\n")
        self.assertEqual(len(self.table()[0]), 4, "a byte written whole needs no name")

    def test_the_cross_check_reads_the_bits_sent_in_any_byte_of_the_pattern(self):
        # As the AT90S parts' patterns do: avrdude sends bit n of the fuse
        # byte wherever the pattern's i stands at bit n of one of its bytes.
        write(self.root, "avrdude.conf", CONF_TEXT.replace("1010.0100--xxxx.xxxx--xxxx.xxxi",
                                                           "1011.i01i--xxxx.xxxx--xxxx.xxxx"))
        with self.assertRaisesRegex(ft.TableError, "^foo, extended byte: avrdude writes bit 3, which has no name$"):
            self.table()
        write(self.root, "errata", "foo,bar extended.3? | made up: left unnamed\n")
        self.assertEqual(self.table()[2], [], "BOOTRST, bit 0, is sent")

    def test_the_combined_clock_bits_named_by_where_they_stand(self):
        shapes = (
            ("contiguous", range(6), bits("CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1"), 0x0F),
            ("with a gap", (0, 1, 4, 5), bits("CKSEL0", "CKSEL1", None, None, "SUT0", "SUT1"), 0x03),
            ("one SUT bit", range(5), bits("CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT"), 0x0F),
        )
        for shape, positions, names, clock in shapes:
            with self.subTest(shape=shape):
                low = "".join(f"    #define FUSE_SUT_CKSEL{k} (unsigned char)~_BV({n})\n" for k, n in enumerate(positions))
                write(self.root, "avr/iofoo.h", re.sub(r"(?s)    #define FUSE_CKSEL0.*?LFUSE_DEFAULT[^\n]*\n", low, FOO))
                rows = self.table()[0]
                self.assertEqual(self.named("foo")[0][0], names)
                self.assertEqual(rows[0]["clock"], (0, clock))

    def test_a_size_the_sections_do_not_match_fails(self):
        write(self.root, "avr/iofoo.h", FOO.replace("FUSE_MEMORY_SIZE 3", "FUSE_MEMORY_SIZE 2"))
        with self.assertRaisesRegex(ft.TableError, "ATfoo.*FUSE_MEMORY_SIZE 2 but byte sections low, high, extended"):
            self.table()

    def test_a_default_naming_another_bytes_bit_fails(self):
        write(self.root, "avr/iofoo.h", FOO.replace("(FUSE_CKSEL0 & FUSE_SUT0)", "(FUSE_CKSEL0 & FUSE_RSTDISBL)"))
        with self.assertRaises(ft.TableError):
            self.table()

    def test_the_written_file(self):
        def run():
            return subprocess.run([sys.executable, SCRIPT, "--include", self.root, "--conf", self.conf,
                                   "--errata", self.errata, "--versions", "avr-libc 9, avrdude 8"],
                                  capture_output=True, text=True)
        out = run()
        self.assertEqual(out.returncode, 0, out.stderr)
        lines = out.stdout.splitlines()
        self.assertEqual(lines[:2], ["// Debian's avr-libc 9, avrdude 8: written by scripts/fuse-table, not by hand.",
                                     "// 0 errata applied from scripts/fuse-errata."])
        self.assertIn('    {"foo", "ATfoo", {{0x1e, 0x95, 0x0f}}, Memoires::octets, {{true, true, true}}, true, false,',
                      lines)
        self.assertIn("     8192, 4, 256, 0, 0x01, {{", lines)
        self.assertIn('         {{"CKSEL0", "", "", "", "SUT0", "", "", ""}, 0xee},', lines)
        self.assertIn('         {{"BOOTRST", "", "", "", "", "", "", ""}, -1},', lines)
        self.assertIn('    {"one", "ATone", {{0x1e, 0x90, 0x01}}, Memoires::fuse, {{true, false, false}}, false, false,',
                      lines)
        write(self.root, "avr/iofoo.h", FOO.replace("FUSE_MEMORY_SIZE 3", "FUSE_MEMORY_SIZE 2"))
        out = run()
        self.assertEqual((out.returncode, out.stdout), (1, ""))
        self.assertIn("fuse-table: ATfoo", out.stderr)


if __name__ == "__main__":
    unittest.main()

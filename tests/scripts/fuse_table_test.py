#!/usr/bin/env python3
"""The fuse-table script: on the installed avr-libc and avrdude, and on small
headers of its own that show each rule."""

import os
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
        cls.rows = {r["id"]: r for r in ft.table(INCLUDE, CONF)}

    def test_a_part_of_three_bytes_with_unnamed_bits(self):
        self.assertEqual(self.rows["m328p"], {"id": "m328p", "name": "ATmega328P", "bytes": [
            {"bits": bits("CKSEL0", "CKSEL1", "CKSEL2", "CKSEL3", "SUT0", "SUT1", "CKOUT", "CKDIV8"), "factory": 0x62},
            {"bits": bits("BOOTRST", "BOOTSZ0", "BOOTSZ1", "EESAVE", "WDTON", "SPIEN", "DWEN", "RSTDISBL"),
             "factory": 0xd9},
            {"bits": bits("BODLEVEL0", "BODLEVEL1", "BODLEVEL2"), "factory": 0xff}]})

    def test_a_part_of_two_bytes(self):
        self.assertEqual(self.rows["t13"]["bytes"], [
            {"bits": bits("CKSEL0", "CKSEL1", "SUT0", "SUT1", "CKDIV8", "WDTON", "EESAVE", "SPIEN"), "factory": 0x6a},
            {"bits": bits("RSTDISBL", "BODLEVEL0", "BODLEVEL1", "DWEN", "SPMEN"), "factory": 0xff}])

    def test_a_long_name_and_a_header_that_only_includes_another(self):
        self.assertEqual(self.rows["t85"]["bytes"][2], {"bits": bits("SELFPRGEN"), "factory": 0xff})
        self.assertEqual(self.rows["m328"]["bytes"], self.rows["m328p"]["bytes"])  # iom328.h includes iom328p.h
        self.assertEqual(self.rows["m328"]["name"], "ATmega328")

    def test_a_part_without_factory_values(self):
        self.assertEqual([b["factory"] for b in self.rows["m165a"]["bytes"]], [None, None, None])

    def test_which_parts_join(self):
        for absent in ("m328pb", "m324pb", "t10", "m4809"):  # not in avr-libc 2.0.0, or not 2 or 3 fuse bytes
            self.assertNotIn(absent, self.rows)
        self.assertGreater(len(self.rows), 130)
        self.assertTrue(all(len(r["bytes"]) in (2, 3) for r in self.rows.values()))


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

CONF_TEXT = """\
    part
        desc = "ATFOO";   # any case
        id   = "foo";
        memory "flash"
            size = 8;
        ;
    ;
    part parent "foo"
        id = "bar";
        desc = "ATbar";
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

    def tearDown(self):
        self.dir.cleanup()

    def test_each_form_of_the_headers(self):
        foo = [{"bits": {0: "CKSEL0", 4: "SUT0"}, "factory": 0xee},
               {"bits": {7: "RSTDISBL"}, "factory": 0xdf},
               {"bits": {0: "BOOTRST"}, "factory": None}]
        self.assertEqual(ft.table(self.root, self.conf), [
            {"id": "foo", "name": "ATfoo", "bytes": foo},
            {"id": "bar", "name": "ATbar", "bytes": foo}])

    def test_a_size_the_sections_do_not_match_fails(self):
        write(self.root, "avr/iofoo.h", FOO.replace("FUSE_MEMORY_SIZE 3", "FUSE_MEMORY_SIZE 2"))
        with self.assertRaisesRegex(ft.TableError, "ATfoo.*FUSE_MEMORY_SIZE 2 but byte sections low, high, extended"):
            ft.table(self.root, self.conf)

    def test_a_default_naming_another_bytes_bit_fails(self):
        write(self.root, "avr/iofoo.h", FOO.replace("(FUSE_CKSEL0 & FUSE_SUT0)", "(FUSE_CKSEL0 & FUSE_RSTDISBL)"))
        with self.assertRaises(ft.TableError):
            ft.table(self.root, self.conf)

    def test_the_written_file(self):
        out = subprocess.run([sys.executable, SCRIPT, "--include", self.root, "--conf", self.conf,
                              "--versions", "avr-libc 9, avrdude 8"], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        lines = out.stdout.splitlines()
        self.assertEqual(lines[0], "// Debian's avr-libc 9, avrdude 8: written by scripts/fuse-table, not by hand.")
        self.assertIn('    {"foo", "ATfoo", 3, {{', lines)
        self.assertIn('         {{{"CKSEL0", "", "", "", "SUT0", "", "", ""}}, 0xee},', lines)
        self.assertIn('         {{{"BOOTRST", "", "", "", "", "", "", ""}}, -1},', lines)
        write(self.root, "avr/iofoo.h", FOO.replace("FUSE_MEMORY_SIZE 3", "FUSE_MEMORY_SIZE 2"))
        out = subprocess.run([sys.executable, SCRIPT, "--include", self.root, "--conf", self.conf,
                              "--versions", "x"], capture_output=True, text=True)
        self.assertEqual((out.returncode, out.stdout), (1, ""))
        self.assertIn("fuse-table: ATfoo", out.stderr)


if __name__ == "__main__":
    unittest.main()

/* Added to the linker's default script (INSERT), not in place of it.
   At a page fault the kernel maps up to 64 KiB of the mapping around the
   page, so what the start touches should lie together, apart from what it
   does not touch. */

/* The read-only data in the first segment, with the symbols and
   relocations that the loader reads whole at every start, rather than
   between the code and the unwind tables, which the start never reads
   (the first fault in that segment would map both). */
SECTIONS
{
  .rodata.debut : { *(.rodata .rodata.* .gnu.linkonce.r.*) }
}
INSERT AFTER .rela.plt;

/* The start runs through a few functions of the C++ runtime linked in
   (strings, new, delete). Linked last, they would lie after all of the
   program's code and bring the pages around them too; here, right after
   the PLT, they lie beside the program's own start. */
SECTIONS
{
  .text.cxx : { *libstdc++.a:*(.text .text.*) }
}
INSERT BEFORE .text;

/* Added to the linker's default script (INSERT), not in place of it.
   The kernel maps the 64 KiB around each page of code a program runs, and
   the start runs through a few functions of the C++ runtime linked in
   (strings, new, delete). Linked last, they would lie after all of the
   program's code and bring the pages around them too; placed here, right
   after the PLT, they lie beside the program's own start. */
SECTIONS
{
  .text.cxx : { *libstdc++.a:*(.text .text.*) }
}
INSERT BEFORE .text;

/* A tiny-model .COM: one segment for code, data and stack, the image loaded at 100h after the
   256-byte program segment prefix. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)
PROVIDE(STACK_SIZE = 8192);  /* the build sets it: DOS_STACK_SIZE in cmake/dos.cmake */
/* Set for the whole-program check link, which keeps every section and need not fit. */
PROVIDE(DOS_WHOLE_LINK = 0);
SECTIONS
{
  . = 0x100;
  __image_start = .;
  .text : {
    KEEP(*(.text.crt0))
    *(.text.unlikely .text.unlikely.*)
    *(.text.startup .text.startup.*)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array .ctors .ctors.*))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.*) *(COMMON) __bss_end = .; }
  . = ALIGN(16);
  __stack_bottom = .;
  . += STACK_SIZE;
  __stack_top = .;

  /* Paragraphs the block must hold for the start-up code to run at all. */
  __load_paras = (__stack_top + 15) / 16;
  /* The start-up shrink: the distance from the start of the load image to the end of the
     stack in paragraphs, rounded down, plus 256 paragraphs. */
  __shrink_paras = (__stack_top - __image_start) / 16 + 256;

  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) *(.dtors*) }
  ASSERT(DOS_WHOLE_LINK || __stack_top <= 0xFFF0, "image, data and stack do not fit in one 64 KiB segment")
}

# Start-up of a tiny-model .COM built with g++ -m16. DOS enters with CS = DS = ES = SS = the
# PSP and the image at offset 100h. The C++ code is 32-bit-operand code running in 16-bit
# mode: it addresses the stack through ESP, so the upper half of ESP must be zero, and its
# calls push 4-byte return addresses (calll/retl).
        .code16
        .section .note.GNU-stack,"",@progbits

        .section .text.crt0,"ax",@progbits
        .globl _start, dos_start_386
_start:
        # The processor, before anything else and in 8086 instructions only: every other
        # instruction of the program may be a 386 one. FLAGS bits 12-15 cannot be cleared on
        # an 8086, 8088 or 80186, and bits 12-14 cannot be set on a 286 in real mode; a 386
        # takes whatever is put there (bit 15 stays clear).
        pushfw
        popw    %ax
        movw    %ax, %cx                # the flags as found, put back after the test
        andw    $0x0FFF, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lold_processor
        movw    %cx, %ax
        orw     $0x7000, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        pushw   %cx
        popfw
        testw   $0x7000, %ax
        jnz     dos_start_386
.Lold_processor:
        movw    $.Lno_386, %dx
        movb    $1, %bl
# DX: a message ending in '$', BL: the exit code. Still 8086 code: the refusal of an older
# processor comes here. DOS 1 has no 4Ch: int 20h ends the program there.
.Lrefuse:
        movb    $0x09, %ah
        int     $0x21
        movb    %bl, %al
        movb    $0x4c, %ah
        int     $0x21
        int     $0x20

dos_start_386:
        cld
        # DOS gives a .COM the largest free block, which may be smaller than image, data and
        # stack together; PSP:0002 is the first segment past the block.
        movw    0x02, %bx
        movw    %cs, %ax
        subw    %ax, %bx
        cmpw    $__load_paras, %bx
        jb      .Ltoo_small
        movl    $__stack_top, %esp
        # DOS does not clear memory: .bss must start zeroed.
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movw    %cs, dos_psp_segment
        # Dynamic initialisers, if the program has any.
        movl    $__init_array_start, %ebx
1:      cmpl    $__init_array_end, %ebx
        jae     2f
        pushl   %ebx
        calll   *(%ebx)
        popl    %ebx
        addl    $4, %ebx
        jmp     1b
2:      calll   main
        movb    $0x4c, %ah
        int     $0x21
        int     $0x20                   # DOS 1, which main refuses: no exit code there

.Ltoo_small:
        movw    $.Lno_memory, %dx
        movb    $8, %bl
        jmp     .Lrefuse

        .section .rodata.crt0,"a",@progbits
.Lno_386:
        .ascii  "This program needs a 386 or later.\r\n$"
.Lno_memory:
        .ascii  "Not enough memory to run.\r\n$"

        .section .bss.dos_psp,"aw",@nobits
        .globl dos_psp_segment
        .balign 2
dos_psp_segment:
        .skip   2

# Start-up of a tiny-model .COM built with g++ -m16. DOS enters with CS = DS = ES = SS = the
# PSP and the image at offset 100h. The C++ code is 32-bit-operand code running in 16-bit
# mode: it addresses the stack through ESP, so the upper half of ESP must be zero, and its
# calls push 4-byte return addresses (calll/retl).
        .code16
        .section .note.GNU-stack,"",@progbits

        .section .text.crt0,"ax",@progbits
        .globl _start
_start:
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

.Ltoo_small:
        movw    $.Lno_memory, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4c08, %ax
        int     $0x21
.Lno_memory:
        .ascii  "Not enough memory to run.\r\n$"

        .section .bss.dos_psp,"aw",@nobits
        .globl dos_psp_segment
        .balign 2
dos_psp_segment:
        .skip   2

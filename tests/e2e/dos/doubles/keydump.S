# KEYDUMP: a resident test tool. It hooks int 21h and, before every key read of a program
# (a one-byte read of handle 0, or functions 07h and 08h), appends the screen to
# C:\SCREENS.BIN: 4000 bytes of the text page, then the cursor position and shape words from
# the BIOS data area (0040:0050, 0040:0060). A bell written through DOS (function 02h with
# 07h) appends the screen to C:\BELLS.BIN the same way: the programs beep once a diskette has
# been judged, so that frame shows the verdict. The programs under test carry no hooks of
# their own; this is how a test sees the screens the operator sees.
#
# KEYDUMP [hh ...]: the keys given (hex character codes) are put into the BIOS keyboard
# buffer right after the first flush of typed-ahead keys (function 0Ch), as if the operator
# pressed them once the screen that flushes is shown.
        .code16
        .section .note.GNU-stack,"",@progbits
        .section .text.crt0,"ax",@progbits
        .globl _start
_start:
        jmp     install

old21:  .word   0, 0
busy:   .byte   0
cursor: .word   0, 0
target: .word   0
later:  .fill   16, 1, 0
laterCount: .byte 0
keys:   .asciz  "C:\\SCREENS.BIN"
bells:  .asciz  "C:\\BELLS.BIN"

hook:
        pushfw
        cmpb    $0, %cs:busy
        jne     chain
        cmpb    $0x0c, %ah
        je      flush
        cmpb    $0x3f, %ah
        jne     1f
        cmpw    $0, %bx
        jne     chain
        cmpw    $1, %cx
        jne     chain
        jmp     dump
1:      cmpb    $0x07, %ah
        je      dump
        cmpb    $0x08, %ah
        je      dump
        cmpb    $0x02, %ah
        jne     chain
        cmpb    $0x07, %dl
        jne     chain
        movw    $bells, %cs:target
        jmp     dump2
dump:
        movw    $keys, %cs:target
dump2:
        movb    $1, %cs:busy
        pushaw
        pushw   %ds
        pushw   %es
        pushw   %cs
        popw    %ds
        movw    $0x3d01, %ax
        movw    target, %dx
        int     $0x21
        jnc     2f
        movw    $0x3c00, %ax
        xorw    %cx, %cx
        movw    target, %dx
        int     $0x21
        jc      done
2:      movw    %ax, %bx
        movw    $0x4202, %ax
        xorw    %cx, %cx
        xorw    %dx, %dx
        int     $0x21
        movw    $0x40, %ax
        movw    %ax, %es
        movw    %es:0x50, %ax
        movw    %ax, cursor
        movw    %es:0x60, %ax
        movw    %ax, cursor+2
        movw    $0xb800, %dx
        cmpb    $7, %es:0x49
        jne     3f
        movw    $0xb000, %dx
3:      pushw   %ds
        movw    %dx, %ds
        xorw    %dx, %dx
        movw    $4000, %cx
        movb    $0x40, %ah
        int     $0x21
        popw    %ds
        movw    $cursor, %dx
        movw    $4, %cx
        movb    $0x40, %ah
        int     $0x21
        movb    $0x3e, %ah
        int     $0x21
done:
        popw    %es
        popw    %ds
        popaw
        movb    $0, %cs:busy
chain:
        popfw
        ljmp    *%cs:old21

flush:                                  # let DOS flush first, then type the keys given
        popfw
        pushfw
        lcall   *%cs:old21
        pushw   %ax
        pushw   %cx
        pushw   %si
        xorw    %si, %si
4:      movb    %cs:laterCount, %al
        xorb    %ah, %ah
        cmpw    %ax, %si
        jae     5f
        movb    %cs:later(%si), %cl
        xorb    %ch, %ch
        movb    $0x05, %ah
        int     $0x16
        incw    %si
        jmp     4b
5:      movb    $0, %cs:laterCount
        popw    %si
        popw    %cx
        popw    %ax
        iret
resident_end:

install:
        # The keys for after the first flush, from the command tail: hex pairs.
        movw    $0x81, %si
        xorw    %bx, %bx
6:      cmpb    $0x0d, (%si)
        je      8f
        call    hexdigit
        jc      7f
        movb    %al, %dl
        incw    %si
        call    hexdigit
        jc      7f
        shlb    $4, %dl
        orb     %al, %dl
        cmpw    $16, %bx
        jae     8f
        movb    %dl, later(%bx)
        incw    %bx
7:      incw    %si
        jmp     6b
8:      movb    %bl, laterCount
        movw    $0x3521, %ax
        int     $0x21
        movw    %bx, old21
        movw    %es, old21+2
        pushw   %cs
        popw    %es
        movw    $0x2521, %ax
        movw    $hook, %dx
        int     $0x21
        movw    $message, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $resident_end, %dx
        addw    $15, %dx
        shrw    $4, %dx
        movw    $0x3100, %ax
        int     $0x21
# AL = the value of the hex digit at (SI); carry set when it is none.
hexdigit:
        movb    (%si), %al
        subb    $0x30, %al
        jb      1f
        cmpb    $10, %al
        jb      2f
        orb     $0x20, (%si)
        movb    (%si), %al
        subb    $0x57, %al
        jb      1f
        cmpb    $16, %al
        jae     1f
2:      clc
        ret
1:      stc
        ret
message:
        .ascii  "Key-read screen dumper installed.\r\n$"

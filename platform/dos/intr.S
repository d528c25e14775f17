# The two pieces that must be written in assembly: exec, which may lose every register
# including SS:SP, and the critical-error handler, which DOS enters with an interrupt.
        .code16
        .section .note.GNU-stack,"",@progbits

# uint16_t dos_exec(const char* path, const void* parameterBlock)   (regparm: EAX, EDX)
# int 21h 4B00h. Returns 0 when the child ran, else the DOS error code. DOS 2.x destroys
# every register but CS:IP across this call, so SS:SP is kept in the code segment.
        .section .text.dos_exec,"ax",@progbits
        .globl dos_exec
dos_exec:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        movw    %sp, %cs:.Lsaved_sp
        movw    %ss, %cs:.Lsaved_ss
        movw    %dx, %bx
        movw    %ax, %dx
        pushw   %ds
        popw    %es
        movw    $0x4b00, %ax
        int     $0x21
        cli
        movw    %cs:.Lsaved_ss, %ss
        movzwl  %cs:.Lsaved_sp, %esp
        sti
        popw    %es
        popw    %ds
        jc      1f
        xorw    %ax, %ax
1:      movzwl  %ax, %eax
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
.Lsaved_sp:
        .word   0
.Lsaved_ss:
        .word   0

# int 24h while the free-space query runs: no "Abort, Retry, Fail?" prompt, the answer in
# dos_critical_answer (3 fail, 0 ignore) goes straight back to DOS.
        .section .text.dos_critical,"ax",@progbits
        .globl dos_critical_handler, dos_critical_answer
dos_critical_handler:
        movb    %cs:dos_critical_answer, %al
        iret
dos_critical_answer:
        .byte   3

# The pieces that must be written in assembly: exec, which may lose every register
# including SS:SP, and the break and critical-error handlers, which DOS enters with an
# interrupt; and the check of a command's input files, far smaller here than as -m16 code.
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

# int 24h for the whole run except while a child runs: never DOS's "Abort, Retry, Fail"
# prompt. The answer is Fail where AH allows it, else Ignore: an answer AH forbids becomes
# Abort in DOS, which would end the program in the middle of a run. Where neither is allowed,
# Ignore still is the answer: DOS then takes what it must, and a Retry could go on for ever
# on a drive that never gets ready. Before DOS 3.0 the bits mean nothing and there is no
# Fail (dos_critical_fail_bit stays 0). Every error is marked in dos_critical_error: after an
# Ignore, DOS goes on as if the call had worked, and the program must still take it as failed.
        .section .text.dos_critical,"ax",@progbits
        .globl dos_critical_handler, dos_critical_fail_bit, dos_critical_error
dos_critical_handler:
        movb    $1, %cs:dos_critical_error
        movb    $0, %al
        testb   %ah, %cs:dos_critical_fail_bit
        jz      1f
        movb    $3, %al
1:      iret
dos_critical_fail_bit:
        .byte   0
dos_critical_error:
        .byte   0

# int 23h, which DOS calls on Ctrl-C or Ctrl-Break at a key read: dos_break_cleanup leaves
# a usable screen, then the handler found at start decides, with the stack as DOS left it,
# so the program ends the way it always did. The C++ code addresses the stack through ESP
# and may use every 32-bit register.
        .section .text.dos_break,"ax",@progbits
        .globl dos_break_handler, dos_break_previous
dos_break_handler:
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        movzwl  %sp, %esp
        calll   dos_break_cleanup
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        ljmp    *%cs:dos_break_previous
        .balign 2
dos_break_previous:
        .word   0, 0

# bool dos_inputs_open(CommandTail* tail)   (regparm: EAX)
# Whether every name after a `<` in the tail opens for reading (3D00h, closed again at once).
# A name ends at a blank, a tab, < > | or the tail's CR; it is ended in place for DOS and
# the character put back, and the scan goes on from that character, which may start the next
# redirection. "<" without a name fails, as a shell's "Syntax error" would. An open during
# which the critical-error handler was called fails too, and nothing is closed then: after an
# Ignore, DOS may report an open that never happened with any number as the handle.
        .section .text.dos_inputs_open,"ax",@progbits
        .globl dos_inputs_open
dos_inputs_open:
        pushl   %esi
        pushl   %ebx
        movw    %ax, %si
        incw    %si                     # past the length byte
.Lscan:
        lodsb
        cmpb    $'\r', %al
        je      .Lall_open
        cmpb    $'<', %al
        jne     .Lscan
.Lblanks:
        lodsb
        cmpb    $' ', %al
        je      .Lblanks
        cmpb    $'\t', %al
        je      .Lblanks
        decw    %si
        movw    %si, %dx                # the name
.Lname:
        movb    (%si), %al
        cmpb    $' ', %al
        je      .Lended
        cmpb    $'\t', %al
        je      .Lended
        cmpb    $'<', %al
        je      .Lended
        cmpb    $'>', %al
        je      .Lended
        cmpb    $'|', %al
        je      .Lended
        cmpb    $'\r', %al
        je      .Lended
        incw    %si
        jmp     .Lname
.Lended:
        cmpw    %dx, %si
        je      .Lrefused
        movb    %al, %cl
        movb    $0, (%si)
        movb    $0, dos_critical_error
        movw    $0x3d00, %ax
        int     $0x21
        movb    %cl, (%si)
        jc      .Lrefused
        cmpb    $0, dos_critical_error
        jne     .Lrefused
        movw    %ax, %bx
        movb    $0x3e, %ah
        int     $0x21
        jmp     .Lscan
.Lall_open:
        movb    $1, %al
        jmp     1f
.Lrefused:
        xorb    %al, %al
1:      movzbl  %al, %eax
        popl    %ebx
        popl    %esi
        retl

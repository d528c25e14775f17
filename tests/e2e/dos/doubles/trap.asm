; TRAP: a resident test tool that makes DOSBox behave as real DOS does where DOSBox is kinder.
; DOSBox never raises a critical error, never runs the break handling of a program and lets
; every mode set through; real DOS and real video BIOSes do. Options, in any order:
;
;   M hh     set video mode hh now (01: 40x25 colour)
;   L        load the 8x8 font now (80x50 on a VGA, as MODE CON LINES=50 does)
;   V        from now on the video BIOS ignores mode sets, as a BIOS without the mode would
;   E d hh   every free-space query (36h), find-first (4Eh) and open for reading (3D00h) on
;            drive d (a letter) meets a "drive not ready" critical error with the
;            allowed-answers bits hh in AH (08 Fail, 10 Retry, 20 Ignore)
;   O d hh   as E, but only the open for reading fails: a search along PATH on drive d
;            finds what is there, and the open of a file found there is the one that fails
;            (the last of E and O given holds)
;   B hh     Ctrl-C at the hh-th (hex) key read through 08h
;   R        log the video mode at every key read (08h, 07h, or a one-byte read of handle 0):
;            "read in mode 03 50 18" (mode, columns, rows - 1 from the BIOS data area)
;
; A critical error goes to the int 24h handler in place, and DOS's rules follow its answer:
; an answer AH forbids becomes Fail (Ignore, Retry) or Abort (Fail); Fail fails the call
; (36h: AX = FFFFh; 4Eh, 3Dh: carry, error 53h), Ignore lets DOSBox answer as if nothing had
; happened, Retry meets the error again (three times at most, then as Ignore), Abort ends
; the program. Each error appends a line to C:\TRAPLOG.TXT:
;   "4E A: allowed 38 handler program answer 03"   (handler: dos when it was DOS's own)
; DOS's own handler stands in as one that writes its prompt on the screen at the cursor, as
; COMMAND's does, and takes Fail at once (an operator who pressed F).
; A break does what DOS does on Ctrl-C at 08h: "^C" and a line end on the console, then int
; 23h; a return by RETF with the carry set ends the program with exit code 0, any other
; return restarts the read. DOS's own break handling (COMMAND's int 23h) stands in as one
; that asks for the end. The log gets "break: program ends" or "break: read restarted".

        cpu     386
        bits    16
        org     100h

start:
        jmp     install

old21:          dd      0
old10:          dd      0
busy:           db      0
errDrive:       db      0FFh            ; 0-based, FFh: no errors
errBits:        db      0
openOnly:       db      0               ; 1: only 3D00h fails (O)
breakAt:        db      0
reads:          db      0
pathCall:       dw      0
retries:        db      0
spBefore:       dw      0
carry:          db      0
logName:        db      "C:\TRAPLOG.TXT", 0
header:         times 18 db 0           ; the device header BP:SI points to (a block device)
prompt:         db      13, 10, "Abort, Retry, Fail?", 0
caretC:         db      "^C", 13, 10, 0
tFind:          db      "4E ", 0
tSpace:         db      "36 ", 0
tAllowed:       db      ": allowed ", 0
tProgram:       db      " handler program answer ", 0
tDos:           db      " handler dos answer ", 0
tEnds:          db      "break: program ends", 13, 10, 0
tRestart:       db      "break: read restarted", 13, 10, 0
tAbort:         db      "abort: program ends", 13, 10, 0
tEol:           db      13, 10, 0
tMode:          db      "read in mode ", 0
tBlank:         db      " ", 0
logReads:       db      0
hexDigits:      db      "0123456789ABCDEF"
line:           times 8 db 0

; ---- the resident part ------------------------------------------------------------------

hook10:
        cmp     ah, 0
        je      .refuse
        jmp     far [cs:old10]
.refuse:
        iret

hook21:
        cmp     byte [cs:busy], 0
        jne     chain
        cmp     byte [cs:logReads], 0
        je      .noLog
        call    logRead
.noLog:
        cmp     ah, 08h
        je      keyRead
        cmp     ah, 36h
        je      freeSpace
        cmp     ah, 4Eh
        je      findFirst
        cmp     ax, 3D00h
        je      openRead
chain:
        jmp     far [cs:old21]

; ---- Ctrl-C at a key read

keyRead:
        cmp     byte [cs:breakAt], 0
        je      chain
        inc     byte [cs:reads]
        push    ax
        mov     al, [cs:reads]
        cmp     al, [cs:breakAt]
        pop     ax
        jne     chain
        mov     byte [cs:busy], 1
        pusha
        mov     si, caretC
        call    bios
        popa
        mov     [cs:spBefore], sp
        int     23h
        mov     byte [cs:carry], 0
        jnc     .compare
        mov     byte [cs:carry], 1
.compare:
        cmp     sp, [cs:spBefore]
        je      .restart
        add     sp, 2                   ; what a RETF left: DOS drops it and looks at the carry
        cmp     byte [cs:carry], 1
        jne     .restart
        mov     si, tEnds
        call    logText
        mov     byte [cs:busy], 0
        mov     ax, 4C00h
        int     21h
.restart:
        pusha
        mov     si, tRestart
        call    logText
        popa
        mov     byte [cs:busy], 0
        jmp     chain

; ---- critical errors

freeSpace:
        cmp     byte [cs:errDrive], 0FFh
        je      chain
        cmp     byte [cs:openOnly], 0
        jne     chain
        mov     byte [cs:busy], 1
        pusha
        mov     al, dl
        dec     al
        cmp     dl, 0
        jne     .drive
        mov     ah, 19h
        int     21h
.drive:
        cmp     al, [cs:errDrive]
        jne     passOn
        mov     byte [cs:line], '3'
        mov     byte [cs:line+1], '6'
        call    critical
        cmp     al, 3
        jne     passOn
        popa
        mov     ax, 0FFFFh
        mov     byte [cs:busy], 0
        iret

; A path at DS:DX (find-first, open for reading): "4E" or "3D" in the log line.
openRead:
        mov     word [cs:pathCall], '3D'
        jmp     pathError
findFirst:
        cmp     byte [cs:openOnly], 0
        jne     chain
        mov     word [cs:pathCall], '4E'
pathError:
        cmp     byte [cs:errDrive], 0FFh
        je      chain
        mov     byte [cs:busy], 1
        pusha
        mov     bx, dx
        cmp     byte [bx+1], ':'
        jne     .current
        mov     al, [bx]
        and     al, 0DFh
        sub     al, 'A'
        jmp     .drive
.current:
        mov     ah, 19h
        int     21h
.drive:
        cmp     al, [cs:errDrive]
        jne     passOn
        mov     ax, [cs:pathCall]
        mov     [cs:line], ax
        call    critical
        cmp     al, 3
        jne     passOn
        popa
        mov     ax, 53h
        mov     byte [cs:busy], 0
        stc
        retf    2

passOn:
        popa
        mov     byte [cs:busy], 0
        jmp     chain

; The error, its answer and DOS's rules: AL = what DOS does (0 pass on, 3 fail); an abort
; does not return.
critical:
        mov     byte [cs:retries], 3
.again:
        push    es
        push    ds
        push    cs
        pop     ds
        xor     bx, bx
        mov     es, bx
        mov     bx, dos24
        cmp     [es:24h*4], bx
        jne     .program
        mov     bx, cs
        cmp     [es:24h*4+2], bx
        jne     .program
        mov     byte [byWhom], 1
        jmp     .call
.program:
        mov     byte [byWhom], 0
.call:
        pop     ds
        pop     es
        push    bp
        push    si
        push    di
        mov     ah, [cs:errBits]
        mov     al, [cs:errDrive]
        mov     di, 2                   ; drive not ready
        mov     bp, cs
        mov     si, header
        int     24h
        pop     di
        pop     si
        pop     bp
        push    ax
        call    logError
        pop     ax
        ; DOS's rules for an answer AH forbids
        mov     ah, [cs:errBits]
        cmp     al, 0
        jne     .notIgnore
        test    ah, 20h
        jnz     .passOn
        mov     al, 3
.notIgnore:
        cmp     al, 1
        jne     .notRetry
        test    ah, 10h
        jz      .fail
        dec     byte [cs:retries]
        jnz     .again
        jmp     .passOn
.notRetry:
        cmp     al, 3
        jne     .abort
.fail:
        test    ah, 08h
        jz      .abort
        mov     al, 3
        ret
.passOn:
        xor     al, al
        ret
.abort:
        mov     si, tAbort
        call    logText
        mov     byte [cs:busy], 0
        mov     ax, 4C00h
        int     21h

byWhom:         db      0

; "4E A: allowed 38 handler program answer 03"; AL = the answer
logError:
        push    ax
        call    logOpen
        jc      .done
        mov     si, line
        mov     byte [cs:line+2], ' '
        mov     al, [cs:errDrive]
        add     al, 'A'
        mov     [cs:line+3], al
        mov     byte [cs:line+4], 0
        call    write
        mov     si, tAllowed
        call    write
        mov     al, [cs:errBits]
        call    writeHex
        mov     si, tProgram
        cmp     byte [cs:byWhom], 0
        je      .who
        mov     si, tDos
.who:
        call    write
        pop     ax
        push    ax
        call    writeHex
        mov     si, tEol
        call    write
        call    logClose
.done:
        pop     ax
        ret

logRead:
        cmp     ah, 08h
        je      .log
        cmp     ah, 07h
        je      .log
        cmp     ah, 3Fh
        jne     .done
        cmp     bx, 0
        jne     .done
        cmp     cx, 1
        jne     .done
.log:
        mov     byte [cs:busy], 1
        pusha
        push    es
        call    logOpen
        jc      .closed
        mov     si, tMode
        call    write
        mov     ax, 40h
        mov     es, ax
        mov     al, [es:49h]
        call    writeHexSpace
        mov     al, [es:4Ah]
        call    writeHexSpace
        mov     al, [es:84h]
        call    writeHex
        mov     si, tEol
        call    write
        call    logClose
.closed:
        pop     es
        popa
        mov     byte [cs:busy], 0
.done:
        ret

writeHexSpace:
        call    writeHex
        mov     si, tBlank
        jmp     write

; DOS's own handler: its prompt at the cursor, then Fail.
dos24:
        pusha
        mov     si, prompt
        call    bios
        popa
        mov     al, 3
        iret

; ---- small helpers (DS is anything: everything through CS)

; the text at CS:SI through the BIOS teletype, as DOS's console output goes
bios:
        mov     al, [cs:si]
        or      al, al
        jz      .done
        mov     ah, 0Eh
        xor     bx, bx
        int     10h
        inc     si
        jmp     bios
.done:
        ret

logText:
        call    logOpen
        jc      .done
        call    write
        call    logClose
.done:
        ret

; BX = the log, opened at its end (created when missing); carry when it cannot be had
logOpen:
        push    ds
        push    cs
        pop     ds
        mov     ax, 3D01h
        mov     dx, logName
        int     21h
        jnc     .seek
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, logName
        int     21h
        jc      .done
.seek:
        mov     bx, ax
        mov     ax, 4202h
        xor     cx, cx
        xor     dx, dx
        int     21h
        clc
.done:
        pop     ds
        ret

logClose:
        mov     ah, 3Eh
        int     21h
        ret

; the text at CS:SI to handle BX
write:
        push    ds
        push    cs
        pop     ds
        mov     dx, si
        xor     cx, cx
.count:
        cmp     byte [si], 0
        je      .put
        inc     si
        inc     cx
        jmp     .count
.put:
        mov     ah, 40h
        int     21h
        pop     ds
        ret

; AL as two hex digits to handle BX
writeHex:
        push    ax
        shr     al, 4
        and     ax, 0Fh
        mov     si, ax
        mov     al, [cs:hexDigits+si]
        mov     [cs:line+4], al
        pop     ax
        and     ax, 0Fh
        mov     si, ax
        mov     al, [cs:hexDigits+si]
        mov     [cs:line+5], al
        mov     byte [cs:line+6], 0
        mov     si, line+4
        jmp     write

; DOS's own break handling asks for the end of the program (RETF with the carry set).
dosBreak:
        stc
        retf

residentEnd:

; ---- installation -----------------------------------------------------------------------

install:
        mov     si, 81h
.next:
        lodsb
        cmp     al, 13
        je      .done
        and     al, 0DFh
        cmp     al, 'M'
        je      .mode
        cmp     al, 'L'
        je      .font
        cmp     al, 'V'
        je      .refuse
        cmp     al, 'E'
        je      .errors
        cmp     al, 'O'
        je      .opens
        cmp     al, 'B'
        je      .break
        cmp     al, 'R'
        je      .reads
        jmp     .next
.reads:
        mov     byte [logReads], 1
        jmp     .next
.mode:
        call    hexArg
        xor     ah, ah
        int     10h
        jmp     .next
.font:
        mov     ax, 1112h
        xor     bl, bl
        int     10h
        jmp     .next
.refuse:
        mov     byte [refuseModes], 1
        jmp     .next
.opens:
        mov     byte [openOnly], 1
        jmp     .drive
.errors:
        mov     byte [openOnly], 0
.drive:
        call    skipBlanks
        lodsb
        and     al, 0DFh
        sub     al, 'A'
        mov     [errDrive], al
        call    hexArg
        mov     [errBits], al
        jmp     .next
.break:
        call    hexArg
        mov     [breakAt], al
        jmp     .next
.done:
        mov     ax, 3521h
        int     21h
        mov     [old21], bx
        mov     [old21+2], es
        mov     ax, 3510h
        int     21h
        mov     [old10], bx
        mov     [old10+2], es
        push    cs
        pop     es
        mov     ax, 2521h
        mov     dx, hook21
        int     21h
        mov     ax, 2524h
        mov     dx, dos24
        int     21h
        mov     ax, 2523h
        mov     dx, dosBreak
        int     21h
        ; DOS puts int 23h and 24h back from the PSP when a program ends, a resident one too:
        ; the stand-ins go there as well, so they stay what the next programs find.
        mov     word [0Eh], dosBreak
        mov     [10h], cs
        mov     word [12h], dos24
        mov     [14h], cs
        cmp     byte [refuseModes], 0
        je      .resident
        mov     ax, 2510h
        mov     dx, hook10
        int     21h
.resident:
        mov     dx, (residentEnd - start + 100h + 15) / 16
        mov     ax, 3100h
        int     21h

refuseModes:    db      0

skipBlanks:
        cmp     byte [si], ' '
        jne     .done
        inc     si
        jmp     skipBlanks
.done:
        ret

; AL = the two hex digits after the blanks at SI
hexArg:
        call    skipBlanks
        call    hexDigit
        mov     ah, al
        call    hexDigit
        shl     ah, 4
        or      al, ah
        ret
hexDigit:
        lodsb
        cmp     al, '9'
        jbe     .digit
        and     al, 0DFh
        sub     al, 'A' - 10
        ret
.digit:
        sub     al, '0'
        ret

@ The old ARM system-call convention (OABI): the call's number is in the swi
@ instruction itself, 0x900000 + n; arguments in r0-r5. write(1, msg, len),
@ stat64("/", buf) to see which structure layout comes back, exit(0).
    .arm
    .global _start
_start:
    mov r0, #1
    adr r1, msg
    mov r2, #msglen
    swi 0x900004            @ write
    adr r0, root
    ldr r1, =buf
    swi 0x9000c3            @ stat64
    mov r0, #1
    ldr r1, =buf
    mov r2, #104
    swi 0x900004            @ write the raw struct
    mov r0, #0
    swi 0x900001            @ exit
msg: .ascii "old-convention write\n"
    .equ msglen, . - msg
root: .asciz "/"
    .align 2
    .ltorg
    .bss
buf: .space 128

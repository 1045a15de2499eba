#!/bin/sh
# platform/console/oabi/qemu-strace.sh LOGDIR QEMU PROGRAM [ARG...]: the emulator of
# the build for the console's own kernel. PROGRAM runs on qemu-user's ARMv4T
# model, as under the plain emulator (the same process: a test that signals or
# waits for it reaches the program), and qemu writes every system call it makes
# to a new file in LOGDIR, named after the program, which calls.sh holds to the
# calls Linux 2.4 has.
[ $# -ge 3 ] || { echo "usage: $0 LOGDIR QEMU PROGRAM [ARG...]" >&2; exit 2; }
log=$1
qemu=$2
shift 2
mkdir -p "$log"
# This shell's id is the program's once exec'd; the time keeps a reused id's
# log apart.
exec "$qemu" -cpu ti925t -d strace -D "$log/$(basename "$1")-$$-$(date +%s%N).log" "$@"

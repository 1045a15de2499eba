#!/bin/sh
# One stage of `make test`, one line on the terminal when it ends:
#   sh tools/stage.sh LOG_DIR NAME COMMAND...
# The stage's whole output goes to LOG_DIR/NAME.log and its times to
# LOG_DIR/NAME.time (wall, then CPU seconds of all it ran); when it fails, the
# end of its log is shown. Stages run side by side (the Makefile's test
# target), so nothing but that line reaches the terminal while it runs.
dir=$1
name=$2
shift 2
mkdir -p "$dir"
log=$dir/$name.log
# A make of its own, not a part of the one that runs the stages side by side.
unset MAKEFLAGS MFLAGS MAKELEVEL
start=$(date +%s)
"$@" > "$log" 2>&1 < /dev/null
status=$?
wall=$(( $(date +%s) - start ))
# The second line of `times`: the user and system time of every process the
# command ran and waited for, as 1m2.345s.
# (`times` in this shell itself: in a pipe it would time the pipe's subshell.)
times > "$dir/$name.times"
cpu=$(sed -n 2p "$dir/$name.times" | awk '{
    s = 0
    for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] }
    printf "%d", s + 0.5 }')
rm -f "$dir/$name.times"
echo "$wall $cpu" > "$dir/$name.time"
span() { printf '%dm %02ds' $(($1 / 60)) $(($1 % 60)); }
if [ "$status" -eq 0 ]; then
    printf '%-22s passed in %s (CPU %s)\n' "$name" "$(span "$wall")" "$(span "$cpu")"
else
    tail -n 60 "$log" | sed "s/^/$name: /" >&2
    printf '%-22s FAILED (status %s) after %s; the whole log is %s\n' "$name" "$status" "$(span "$wall")" "$log" >&2
fi
exit "$status"

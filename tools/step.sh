#!/bin/sh
# One stage of a build, one line on the terminal: sh tools/step.sh LOG LABEL COMMAND...
# The command's whole output is appended to LOG; when it fails, that output is
# shown and the stage's exit status returned.
log=$1
label=$2
shift 2
mkdir -p "$(dirname "$log")"
out=$(mktemp)
printf '%s\n' "$label"
printf '== %s: %s\n' "$label" "$*" >>"$log"
"$@" >"$out" 2>&1
status=$?
cat "$out" >>"$log"
if [ "$status" -ne 0 ]; then
    cat "$out" >&2
    printf '%s failed (status %s); the whole log is %s\n' "$label" "$status" "$log" >&2
fi
rm -f "$out"
exit "$status"

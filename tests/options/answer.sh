#!/bin/sh
# A side program's answer to its command line: run in an empty folder of its own, it ends with
# STATUS, with its usage line on standard output for status 0 and on standard error for any other,
# nothing on the other stream, and the folder still empty (no option was taken for a file's name).
#   answer.sh STATUS PROGRAM ARGUMENT...
status=$1 program=$2
shift 2
name=$(basename "$program")
asked="$name $*"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" && cd "$work/run" || exit 1
"$program" "$@" >"$work/out" 2>"$work/err"
got=$?
if [ "$status" -eq 0 ]; then said=$work/out silent=$work/err; else said=$work/err silent=$work/out; fi
fail() {
    echo "$asked: $1" >&2
    exit 1
}
[ "$got" -eq "$status" ] || fail "status $got, not $status"
head -n 1 "$said" | grep -q "^usage: $name" || fail "no usage line where expected: $(head -c 300 "$said")"
[ ! -s "$silent" ] || fail "also printed on the other stream: $(head -c 300 "$silent")"
[ -z "$(ls -A)" ] || fail "left in its folder: $(ls -A)"

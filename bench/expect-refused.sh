#!/bin/sh
# Runs a benchmark given an input its measured procedure refuses (the arguments: the program and
# its options). It must end with status 2 and say "NOT DONE: ...", and print no figure after
# that: no time, ratio or memory line, as a figure of work not done compares nothing.
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne 2 ]; then
    echo "expect-refused: status $status, not 2"
    exit 1
fi
after=$(printf '%s\n' "$out" | sed -n '/^NOT DONE: /,$p')
if [ -z "$after" ]; then
    echo "expect-refused: no \"NOT DONE: \" line"
    exit 1
fi
figures=$(printf '%s\n' "$after" | grep -v '^NOT DONE: ' | grep -E 'ratio|[0-9] ms|KiB')
if [ -n "$figures" ]; then
    echo "expect-refused: figures after NOT DONE:"
    printf '%s\n' "$figures"
    exit 1
fi

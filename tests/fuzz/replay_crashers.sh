#!/usr/bin/env bash
# Every input that once crashed or hung a reader, through the reader and the
# probe of its format (imgtool decode and info), and every hostile catalogue
# cache through the cache's decoder (imgtool cache): each must give exactly
# the outcome crasher_outcomes.txt pins for it, within a few seconds, with
# exit status 0 for "error 0" and a picture's size, 1 otherwise.
#   tests/fuzz/replay_crashers.sh [RUNNER] IMGTOOL
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The programs by full paths: the replay runs in a folder of its own.
tool=()
for part in "$@"; do
  [ -e "$part" ] && part=$(realpath "$part")
  tool+=("$part")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for input in "$here"/crashers/*; do
  name=$(basename "$input")
  expected=$(awk -v f="$name" '$1 == f { $1 = ""; sub(/^ +/, ""); print }' "$here/crasher_outcomes.txt")
  [ -n "$expected" ] || { fail "$name has no outcome in crasher_outcomes.txt"; continue; }
  while read -r command outcome; do
    args=("$command" "$input")
    [ "$command" = decode ] && args+=(out.ppm)
    actual=$(timeout 20 "${tool[@]}" "${args[@]}" 2>/dev/null | tr -d '\r')
    status=$?
    want=0
    case "$outcome" in "error 0" | [0-9]*) ;; *) want=1 ;; esac
    [ "$actual" = "$outcome" ] && [ "$status" = "$want" ] ||
      fail "imgtool $command $name: '$actual' (status $status), expected '$outcome' (status $want)"
    rm -f out.ppm
  done <<< "$expected"
done
echo "$failures failed"
[ "$failures" -eq 0 ]

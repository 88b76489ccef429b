#!/usr/bin/env bash
# Every input that once crashed or hung a reader, through the reader and the
# probe of its format (imgtool decode and info), and every hostile catalogue
# cache through the cache's decoder (imgtool cache): each must return cleanly
# (exit status 0 or 1) within a few seconds.
#   tests/fuzz/replay_crashers.sh [RUNNER] IMGTOOL
set -uo pipefail
tool=("$@")
failures=0
for input in "$(dirname "$0")"/crashers/*; do
  case "$input" in
    *.cache) commands=(cache) ;;
    *) commands=(info decode) ;;
  esac
  for command in "${commands[@]}"; do
    args=("$command" "$input")
    [ "$command" = decode ] && args+=(-)
    timeout 20 "${tool[@]}" "${args[@]}" > /dev/null 2>&1
    status=$?
    if [ "$status" != 0 ] && [ "$status" != 1 ]; then
      echo "FAIL: imgtool $command $(basename "$input"): status $status"
      failures=$((failures + 1))
    fi
  done
done
echo "$failures failed"
[ "$failures" -eq 0 ]

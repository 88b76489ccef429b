#!/usr/bin/env bash
# The import audit fails where it must, on the built saver and an allow-list
# changed for each case: an import newer than Windows 95, a stub of the 95
# family from a file that does not check the family, an import not listed.
#   audit_catches.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
list=$(mktemp)
trap 'rm -f "$list"' EXIT
failures=0

# expect_refusal WHAT SED-EXPRESSION MESSAGE
expect_refusal() {
  sed -e "$2" "$here/allowed_imports.txt" > "$list"
  local out
  if out=$(bash "$here/import_audit.sh" --allowed "$list" "$program" 2>&1); then
    echo "FAIL: the audit passed $1"
    failures=$((failures + 1))
  elif ! grep -q "$3" <<< "$out"; then
    echo "FAIL: $1: the audit failed without saying why: $out"
    failures=$((failures + 1))
  fi
}

expect_refusal "an import of Windows XP" 's/^\(KERNEL32.DLL  CloseHandle  *\)95/\1XP/' \
  "CloseHandle, which Windows before XP lacks"
expect_refusal "a stub from a file without the check" \
  's|^\(KERNEL32.DLL  FindFirstFileW  *95-stub  *\).*|\1saver/catalogue.cpp|' "does not check the platform"
expect_refusal "an import missing from the list" '/^KERNEL32.DLL  CloseHandle /d' \
  "not on tests/imports/allowed_imports.txt"
echo "$failures failed"
[ "$failures" -eq 0 ]

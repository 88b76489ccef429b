#!/usr/bin/env bash
# The import audit: every function the programs import must be on the
# reviewed allow-list (allowed_imports.txt) and exist on Windows 95 and NT
# 4.0: a function that is only a stub on the Windows 95 family only where the
# named file checks the platform, and nothing newer at all (such a function
# is loaded with GetProcAddress, where it is not an import). The PE headers
# must ask for Windows 4.0. Prints the count of functions and the oldest
# Windows that runs the programs as built.
#   import_audit.sh [--allowed LIST] PROGRAM...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
allowed="$here/allowed_imports.txt"
if [ "${1:-}" = --allowed ]; then
  allowed=$2
  shift 2
fi
objdump=i686-w64-mingw32-objdump
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# imports PROGRAM: "DLL FUNCTION" per imported function, the DLL in capitals.
imports() {
  "$objdump" -p "$1" | sed -n '/The Import Tables/,/^The \|^PE File Base/p' |
    awk '/DLL Name:/ {dll = toupper($3)} /^\t[0-9a-f]+\t +[0-9]+  [A-Za-z_]/ {print dll, $3}'
}

# Windows versions from the oldest; an entry may name any of them.
versions=(95 98 Me NT4 2000 XP Vista 7 8 10 11)
rank() { local i; for i in "${!versions[@]}"; do [ "${versions[$i]}" = "$1" ] && echo "$i" && return; done; echo 99; }
oldest=95
all=$(mktemp)
trap 'rm -f "$all"' EXIT
for program in "$@"; do
  name=$(basename "$program")
  header=$("$objdump" -p "$program")
  for field in MajorOSystemVersion MajorSubsystemVersion; do
    [ "$(awk -v f="$field" '$1 == f {print $2}' <<< "$header")" = 4 ] || fail "$name: $field is not 4"
  done
  imports "$program" > "$all.one"
  [ -s "$all.one" ] || fail "$name: no imports read"
  while read -r dll function; do
    entry=$(awk -v d="$dll" -v f="$function" '$1 == d && $2 == f' "$allowed")
    if [ -z "$entry" ]; then
      fail "$name imports $dll $function, which is not on tests/imports/allowed_imports.txt: add it after reading its documentation"
      continue
    fi
    read -r _ _ since where <<< "$entry"
    case "$since" in
      95) ;;
      95-stub)
        # The file that takes another way on the 95 family must check it.
        if [ "$where" != run-time ] && ! grep -qs IsWindows95Family "$top/$where"; then
          fail "$dll $function is a stub on the Windows 95 family, and $where does not check the platform"
        fi ;;
      *)
        # Windows 95 would refuse to load the program.
        fail "$name imports $dll $function, which Windows before $since lacks: load it with GetProcAddress"
        [ "$(rank "$since")" -gt "$(rank "$oldest")" ] && oldest=$since ;;
    esac
  done < "$all.one"
  cat "$all.one" >> "$all"
done
rm -f "$all.one"
echo "$(sort -u "$all" | wc -l) functions from $(sort -u "$all" | cut -d' ' -f1 | sort -u | wc -l) DLLs; the oldest Windows that runs them: $oldest"
[ "$failures" = 0 ]

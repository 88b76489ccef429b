#!/usr/bin/env bash
# The form of the built programs' manifests and their large-address-aware
# flag: each manifest holds exactly the elements it needs (the saver's none of
# trustInfo, which would switch off the file virtualisation its settings rely
# on) and the saver's names the common controls of version 6; the saver, the
# installer and imgtool may use 4 GB. What the system reads from the
# manifests is checked by manifest_tests.
#   manifests.sh Pictavo.scr installer.exe imgtool.exe
set -euo pipefail
saver=$1 installer=$2 imgtool=$3
objdump=i686-w64-mingw32-objdump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# manifest_of FILE OUT: the manifest resource (type 24, name 1), checked to be
# well-formed XML.
manifest_of() {
  wrestool -x --raw -t 24 -n 1 "$1" > "$2"
  [ -s "$2" ] || { fail "$(basename "$1") has no manifest"; return 1; }
  xmllint --noout "$2" || { fail "$(basename "$1"): the manifest is not well-formed"; return 1; }
}
# elements FILE: the names of every element in document order, on one line.
elements() { xmllint --c14n "$1" | grep -o '<[^/!?][^ >]*' | tr -d '<' | tr '\n' ' ' | sed 's/ $//'; }
# value FILE XPATH
value() { xmllint --xpath "string($2)" "$1"; }
# expect WHAT GOT WANT
expect() {
  [ "$2" = "$3" ] && echo "ok: $1" || fail "$1: got '$2', want '$3'"
}

if manifest_of "$saver" "$work/saver.xml"; then
  m=$work/saver.xml
  expect "saver elements" "$(elements "$m")" \
    "assembly assemblyIdentity dependency dependentAssembly assemblyIdentity application windowsSettings dpiAware dpiAwareness"
  controls='//*[local-name()="dependentAssembly"]/*[local-name()="assemblyIdentity"]'
  expect "common controls" "$(value "$m" "$controls/@name") $(value "$m" "$controls/@version") $(value "$m" "$controls/@publicKeyToken")" \
    "Microsoft.Windows.Common-Controls 6.0.0.0 6595b64144ccf1df"
  expect "saver architecture" "$(value "$m" "$controls/@processorArchitecture")" "x86"
fi

if manifest_of "$installer" "$work/installer.xml"; then
  m=$work/installer.xml
  expect "installer elements" "$(elements "$m")" \
    "assembly assemblyIdentity trustInfo security requestedPrivileges requestedExecutionLevel"
fi

for program in "$saver" "$installer" "$imgtool"; do
  if "$objdump" -p "$program" | grep -c "large address aware" >/dev/null; then
    echo "ok: $(basename "$program") is large-address-aware"
  else
    fail "$(basename "$program") is not large-address-aware"
  fi
done
[ "$failures" = 0 ]

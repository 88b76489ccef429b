#!/usr/bin/env bash
# Runs a cross-built test program on an 8-bit screen, where Wine reports a
# palette device: an Xvfb of depth 8 and a Wine prefix of its own.
#   on_palette_screen.sh PROGRAM.exe [ARGS...]
source "$(dirname "$0")/../wine/wine-env.sh"
start_xvfb 8 1024x768 || exit 1
use_prefix palette
ensure_prefix
trap 'stop_wineserver; stop_xvfb' EXIT
start_wineserver
wine "$@"

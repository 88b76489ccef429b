#!/usr/bin/env bash
# Runs a cross-built test program on an 8-bit screen, where Wine reports a
# palette device: an Xvfb of depth 8 and a Wine prefix of its own.
#   on_palette_screen.sh PROGRAM.exe [ARGS...]
exec "$(dirname "$0")/../wine/isolated" --depth 8 wine "$@"

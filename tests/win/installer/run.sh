#!/usr/bin/env bash
# Runs the installer's tests under Wine in a Wine prefix of their own, so that what they install and
# remove meets nothing of the other Windows tests' prepared installation. CTest calls it as the
# emulator of installer_tests: run.sh PREFIX INSTALLER TESTS.exe [GTEST OPTIONS...].
# The prefix is made once and kept (preparing one takes a while); the tests remove what an earlier
# failed run left. A persistent wineserver of its own serves the run and is stopped at its end.
# The display is the one the Windows tests run on (./dev test starts it).
set -uo pipefail

prefix="$1" installer="$2" tests="$3"
shift 3
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko offered, and no desktop entries made for the start-menu entries outside the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ -z "${DISPLAY:-}" ]; then
  echo "the installer's tests need a display (./dev test windows provides one)" >&2
  exit 1
fi

log="$prefix.log"
mkdir -p "$prefix"
# Wine's output goes to files: its helper processes would hold CTest's pipe open.
{
  wineserver -k || true
  wineserver -w || true
  wineserver -p
  if [ ! -f "$prefix/system.reg" ] || [ ! -d "$prefix/drive_c/windows" ]; then
    wine wineboot -i </dev/null
  fi
  wine wineboot </dev/null
} >"$log" 2>&1

out="$(mktemp)"
KESTRO_INSTALLER="$(wine winepath -w "$installer" 2>/dev/null </dev/null | tr -d '\r')" \
  wine "$tests" "$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
rm -f "$out"
wineserver -k >>"$log" 2>&1
wineserver -w >>"$log" 2>&1
exit "$status"

#!/bin/sh
# A program that crashes under wine prints its backtrace and ends, instead of
# waiting on a crash dialog that nobody sees on a test display.
# usage: wine-quiet-crashes.sh PREFIX (an existing wine prefix)
PREFIX="$1"
grep -q ShowCrashDialog "$PREFIX/user.reg" 2>/dev/null && exit 0
WINEPREFIX="$PREFIX" WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\WineDbg' \
  /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
WINEPREFIX="$PREFIX" wineserver -w

#!/bin/sh
# Checks what each built plug-in exports and imports.
# Arguments: the Linux .so, then the Windows DLLs (missing files are skipped).
fail=0
so="$1"; shift

expect_exports() {
  actual=$(printf '%s\n' "$2" | sort | tr '\n' ' ')
  if [ "$actual" != "VSTPluginMain main " ]; then
    echo "$1 exports: $actual (expected VSTPluginMain main)"; fail=1
  fi
}

if [ -f "$so" ]; then
  expect_exports "$so" "$(nm -D --defined-only "$so" | awk '$2 ~ /^[TtWi]$/ {print $3}')"
else
  echo "missing $so"; fail=1
fi

for dll in "$@"; do
  [ -f "$dll" ] || { echo "skip $dll (not built)"; continue; }
  case "$dll" in *windows-x86_64*) tool=x86_64-w64-mingw32-objdump ;; *) tool=i686-w64-mingw32-objdump ;; esac
  dump=$($tool -p "$dll")
  exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/\[/ && !/Table/ {print $NF}')
  expect_exports "$dll" "$exports"
  imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/ {print toupper($3)}' | sort -u)
  for lib in $imports; do
    case "$lib" in
      KERNEL32.DLL|USER32.DLL|GDI32.DLL|OLE32.DLL|MSVCRT.DLL|ADVAPI32.DLL|SHELL32.DLL|COMCTL32.DLL|API-MS-WIN-*) ;;
      *) echo "$dll imports $lib, which is not a system DLL"; fail=1 ;;
    esac
  done
done
[ $fail = 0 ] && echo "exports and imports as expected"
exit $fail

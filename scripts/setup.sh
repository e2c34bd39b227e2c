#!/bin/sh
# Installs what the build, the demo and the tests need, and nothing that is
# already there. Safe to run again. On Debian, as root; run by anyone else it
# only lists what is missing and the command that installs it.
set -e

PACKAGES="cmake make g++ pkg-config googletest libgtest-dev libbenchmark-dev
 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
 binutils-mingw-w64-x86-64 mingw-w64-tools wine wine64 wine32:i386
 libsndfile1-dev libtomlplusplus-dev libcli11-dev zlib1g-dev libz-mingw-w64-dev
 libx11-dev libxext-dev libxtst-dev xvfb xauth clang-format clang-tidy
 python3 ardour lmms:i386 lmms-vst-server:i386 valgrind dpf-plugins-vst"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

install="apt-get install -y --no-install-recommends$missing"
arch=""
case "$missing" in
  *":i386"*)
    if ! dpkg --print-foreign-architectures | grep -q i386; then arch="dpkg --add-architecture i386 && "; fi ;;
esac

# Installing needs root; the build never asks for a password behind the
# user's back.
if [ "$(id -u)" != "0" ]; then
  echo "setup: these Debian packages are missing:$missing" >&2
  echo "setup: install them as root, then run make again:" >&2
  echo "  sudo sh -c '${arch}apt-get update && $install'" >&2
  exit 1
fi

echo "setup: installing$missing"
if [ -n "$arch" ]; then dpkg --add-architecture i386; fi
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null

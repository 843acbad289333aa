#!/usr/bin/env bash
# Checks that the release is reproducible: builds it twice from the committed HEAD, exported
# into two folders of different names and depths, each with a build folder of its own, and
# compares the two zips byte for byte and their contents with the list they must hold. A build
# that warns (CMake's warnings included) fails it too: `make dist` is meant to run clean.
#   packaging/check-dist.sh [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
jobs=${1:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

started=$SECONDS
epoch=$(git -C "$source_dir" log -1 --format=%ct)
sums=()
for tree in "$work/a" "$work/somewhere/else/b"; do
  mkdir -p "$tree"
  git -C "$source_dir" archive HEAD | tar -x -C "$tree"
  SOURCE_DATE_EPOCH=$epoch "$tree/packaging/make-dist.sh" "$tree/build" "$jobs" "$tree/dist" \
    >"$tree/dist.log" 2>&1 || { cat "$tree/dist.log" >&2; exit 1; }
  if grep -qiE 'warning' "$tree/dist.log"; then
    grep -iE -A3 'warning' "$tree/dist.log" >&2
    echo "check-dist: the build of the release warns" >&2
    exit 1
  fi
  sums+=("$(sha256sum "$tree"/dist/*.zip | cut -d' ' -f1)")
done
echo "first build:  ${sums[0]}"
echo "second build: ${sums[1]}"
if [ "${sums[0]}" != "${sums[1]}" ]; then
  echo "check-dist: the two zips differ" >&2
  exit 1
fi
listed=$(unzip -Z1 "$work"/a/dist/*.zip | tr '\n' ' ')
expected="keyrelay.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt SHA256SUMS "
if [ "$listed" != "$expected" ]; then
  echo "check-dist: the zip holds \"$listed\", not \"$expected\"" >&2
  exit 1
fi
(cd "$work/a" && mkdir unpacked && cd unpacked && unzip -q ../dist/*.zip && sha256sum -c --quiet SHA256SUMS)
echo "check-dist: the same zip twice, holding $expected($((SECONDS - started)) s)"

#!/usr/bin/env bash
# `make dist`: the release, dist/keyrelay-VERSION-win32.zip, holding keyrelay.exe, README.txt,
# LICENSE.txt, THIRD-PARTY-NOTICES.txt and SHA256SUMS.
#   packaging/make-dist.sh BUILD_DIR JOBS [OUT_DIR]
# Built from the same commit, the zip is the same byte for byte, wherever the tree lies: the
# program is built afresh in a folder of its own with the source and build folders mapped out
# of every path the compiler records and no link time stamp, and every file in the zip has
# the commit's time and a fixed order.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd)/dist-win32
jobs=${2:-2}
out=${3:-$source_dir/dist}

version=$(sed -n 's/^project(keyrelay VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
if [ -z "$version" ]; then
  echo "make-dist: no version in the project() line of CMakeLists.txt" >&2
  exit 1
fi
# The commit's time, so a rebuild of the same commit dates its files the same.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH=$epoch

prefix_maps="-ffile-prefix-map=$source_dir=. -ffile-prefix-map=$build=build"
cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYRELAY_BUILD_TESTS=OFF -DCMAKE_TARGET_MESSAGES=OFF \
  "-DCMAKE_CXX_FLAGS=$prefix_maps" \
  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp" >/dev/null
cmake --build "$build" -j "$jobs" --target keyrelay

stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage" "$out"
cp "$build/keyrelay.exe" "$stage/keyrelay.exe"
# Text files with Windows line ends, as Notepad on an older Windows wants them.
crlf() { sed 's/\r$//; s/$/\r/' "$@"; }
sed "s/@VERSION@/$version/" "$here/README.txt.in" | crlf >"$stage/README.txt"
crlf "$source_dir/LICENSE" >"$stage/LICENSE.txt"
{
  if [ -f "$source_dir/THIRD-PARTY-NOTICES.txt" ]; then
    cat "$source_dir/THIRD-PARTY-NOTICES.txt"
    printf '\n\n'
  fi
  cat "$here/runtime-notices.txt"
} | crlf >"$stage/THIRD-PARTY-NOTICES.txt"
files=(keyrelay.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
(cd "$stage" && sha256sum "${files[@]}" | crlf >SHA256SUMS)
files+=(SHA256SUMS)

zip_path=$out/keyrelay-$version-win32.zip
rm -f "$zip_path"
(
  cd "$stage"
  # zip stores local times: fixed in UTC, with the files' modes fixed too.
  export TZ=UTC
  chmod 0644 "${files[@]}"
  touch -d "@$epoch" "${files[@]}"
  # -X: no extra fields (owners, precise times); -D: no folder entries; names in this order.
  zip -q -X -D -9 "$zip_path" "${files[@]}"
)
echo "dist: $zip_path"
sha256sum "$zip_path" | sed 's/ .*//'

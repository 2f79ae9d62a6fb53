#!/usr/bin/env bash
# The programs load their libraries from the system only: never from the folder they are
# started in (a user's working folder), in the build tree or installed, and they carry no
# library search path of their own.
# Usage: library_search_path.sh <build folder> <program>...
set -euo pipefail
build=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "library_search_path: $*" >&2; exit 1; }

# A folder holding a library of the name every program needs: one that is not a library.
mkdir "$work/folder"
echo "not a library" > "$work/folder/libQt6Core.so.6"

check() {  # program
  local program=$1 found
  ! readelf -d "$program" | grep -E '\((RUNPATH|RPATH)\)' ||
    fail "$program carries a library search path"
  # The dynamic loader lists where it finds each library, without running the program.
  found=$(cd "$work/folder" && LD_TRACE_LOADED_OBJECTS=1 "$program" 2>&1) ||
    fail "$program does not load from $work/folder: $found"
  ! grep -F "$work" <<<"$found" || fail "$program loads a library from the folder it runs in"
  grep -q 'libQt6Core\.so\.6 => /' <<<"$found" || fail "$program: no QtCore found: $found"
}

for program in "$@"; do check "$program"; done

# The same programs installed (a launcher script of the same name is passed over).
cmake --install "$build" --prefix "$work/prefix" >/dev/null
checked=$#
while IFS= read -r -d '' installed; do
  for program in "$@"; do
    if [ "$(basename "$installed")" = "$(basename "$program")" ] &&
       [ "$(head -c 4 "$installed" | tail -c 3)" = ELF ]; then
      check "$installed"
      checked=$((checked + 1))
    fi
  done
done < <(find "$work/prefix" -type f -print0)
echo "library_search_path: $checked programs load their libraries from the system only"

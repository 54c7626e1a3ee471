#!/usr/bin/env bash
# Prints one digest of everything a test stage of scripts/test.sh reads: the bytes, executable
# bits and link targets of every file of the repository, tracked or not yet added; the executables,
# test lists and configuration of the build folders named; the installed packages; the
# environment; the machine's number of cores. A file touched but not changed, compiled again to the same
# bytes, changes none of them; any edit, rebuild to other bytes, package or setting does.
#   scripts/inputs-digest.sh [BUILD_PATH...] [--sources PATH...]
# A build path may be one executable rather than a folder. With --sources, only the repository's
# files under those paths count: for a stage known to read nothing else of it.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
builds=()
while [ $# -gt 0 ] && [ "$1" != --sources ]; do builds+=("$1"); shift; done
sources=()
if [ $# -gt 0 ]; then
  shift
  [ $# -gt 0 ] || { echo "inputs-digest: --sources needs a path" >&2; exit 2; }
  sources=(-- "$@")
fi
# Fixed times and owners: a tar of the same files is the same bytes.
archive() { tar --null --no-recursion -T - -c -f - --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner; }
existing() {  # the listed paths still there (a tracked file deleted is not)
  local path
  while IFS= read -r -d '' path; do
    if [ -e "$path" ] || [ -L "$path" ]; then printf '%s\0' "$path"; fi
  done
}
# Printed only once every part has been read.
digest=$({
  git ls-files -z -co --exclude-standard "${sources[@]}" | existing | archive
  for folder in "${builds[@]}"; do
    find "$folder" -type f \( -perm -u+x -o -name CTestTestfile.cmake -o -name CMakeCache.txt \) -print0 | archive
  done
  cat /var/lib/dpkg/status
  env -0 | grep -zv '^\(_\|OLDPWD\|SHLVL\)=' | sort -z
  # The machine's, not those this process may use: scripts/test.sh pins its lanes to fewer while
  # the fuzz targets run, and a stage's inputs are the same before and after.
  nproc --all
} | sha256sum | cut -d' ' -f1)
echo "$digest"

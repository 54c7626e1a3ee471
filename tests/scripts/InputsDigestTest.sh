#!/usr/bin/env bash
# scripts/inputs-digest.sh on a repository of its own: what must change the digest (scripts/test.sh
# would otherwise leave out a stage whose inputs did change) and what must not (it would run a
# stage again for nothing).
#   tests/scripts/InputsDigestTest.sh SOURCE_DIR
set -euo pipefail
shopt -s inherit_errexit
source_dir=$(cd "$1" && pwd)
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cd "$repo"
git init -q .
mkdir -p scripts game build/CMakeFiles
cp "$source_dir/scripts/inputs-digest.sh" scripts/
printf 'int main() {}\n' > game/Board.cpp
printf '#!/bin/sh\n' > game/tool.sh && chmod +x game/tool.sh
ln -s game game-link
printf '/build/\n' > .gitignore
printf 'game\n' > build/zelto && chmod +x build/zelto
printf 'object\n' > build/CMakeFiles/Board.o
git add -A && git -c user.name=t -c user.email=t@t commit -qm start

digest() { scripts/inputs-digest.sh build; }
failures=0
expect() {  # same|changed, what, command: the digest after the command against the one before
  local want=$1 what=$2 before after
  before=$(digest)
  eval "$3"
  after=$(digest)
  if { [ "$want" = same ] && [ "$before" != "$after" ]; } || { [ "$want" = changed ] && [ "$before" = "$after" ]; }; then
    echo "FAILED: $what: the digest should be $want" >&2
    failures=$((failures + 1))
  fi
}
expect same "a source touched" "touch -d 2001-01-01 game/Board.cpp"
expect same "an object file rebuilt to other bytes" "echo other > build/CMakeFiles/Board.o"
expect same "an ignored file added" "echo log > build.log && echo build.log >> .git/info/exclude"
expect changed "a source edited, not committed" "echo '// more' >> game/Board.cpp"
expect changed "a file added, not yet tracked" "echo new > game/New.h"
expect changed "a tracked file deleted" "rm game/tool.sh"
expect changed "an executable bit given" "chmod +x game/Board.cpp"
expect changed "a link pointed elsewhere" "ln -sfn scripts game-link"
expect changed "the executable rebuilt to other bytes" "echo other > build/zelto"
expect changed "the environment" "export ZELTO_AUTOPLAY_GAMES=7"
# scripts/test.sh pins its lanes to fewer cores while the fuzz targets run.
expect same "the process pinned to one core" "digest() { taskset -c 0 scripts/inputs-digest.sh build; }"
# A stage keyed on a part of the repository and on one executable of a build folder.
printf 'game\n' > build/other-tool && chmod +x build/other-tool
digest() { scripts/inputs-digest.sh build/zelto --sources game/Board.cpp scripts; }
expect same "a file outside its sources edited" "echo '// more' >> game/New.h"
expect same "another executable of the folder rebuilt" "echo other > build/other-tool"
expect changed "a file of its sources edited" "echo '// more' >> game/Board.cpp"
expect changed "a file added under its sources" "echo new > scripts/new.sh"
expect changed "its executable rebuilt to other bytes" "echo again > build/zelto"
expect changed "the environment, for it too" "export ZELTO_AUTOPLAY_GAMES=8"
# A folder that is not there gives no digest at all rather than one of the rest.
if out=$(scripts/inputs-digest.sh build-missing 2>/dev/null); then
  echo "FAILED: a missing build folder gave a digest: $out" >&2
  failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "inputs digest: all cases hold"
exit $((failures > 0))

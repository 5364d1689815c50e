#!/usr/bin/env bash
# Runs a test with a temporary folder of its own as TMPDIR and fails when the test, or a tool
# it ran, left anything there: every file a test makes lies in the test's own folder.
#   leaves_nothing.sh FOLDER COMMAND [ARGS...]
set -uo pipefail
folder=$1
shift
rm -rf "$folder"
mkdir -p "$folder"
TMPDIR=$folder "$@"
status=$?
# 77 is a test that skipped; what it says stands.
left=$(ls -A "$folder")
if [ -n "$left" ]; then
  echo "FAIL: left in TMPDIR ($folder): $left" >&2
  [ $status -eq 0 ] || [ $status -eq 77 ] && status=1
else
  rmdir "$folder"
fi
exit $status

#!/usr/bin/env bash
# The bash completion of quarn-cli as bash runs it: commands, options and file names, each where
# the command line asks for it.
# Usage: bash_completion_test.sh QUARN_CLI
set -uo pipefail
cli=$1
# shellcheck source=/dev/null
source <("$cli" bash-completion) || exit 1

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/program.il" "$folder/plan.ld"

failed=0
# expect WANTED WORD...: completing the last WORD offers WANTED (words separated by spaces).
expect() {
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  _quarn_cli
  local got="${COMPREPLY[*]}"
  if [[ $got != "$wanted" ]]; then
    echo "'$*': offered '$got', wanted '$wanted'"
    failed=1
  fi
}

expect "check catalogue compile" quarn-cli c
expect "--help --version" quarn-cli --
expect "" quarn-cli bash
expect "--settings --service" quarn-cli upload --port /dev/ttyS0 --s
expect "--help --comment" quarn-cli check -
expect "$folder/program.il" quarn-cli check "$folder/pr"
expect "$folder/plan.ld" quarn-cli compile --trace "$folder/pl"
expect "$folder/plan.ld" quarn-cli compile "$folder/pl"
expect "" quarn-cli parse "$folder/pr"
expect "" quarn-cli info --id ""
expect "" quarn-cli info --model KLEM
expect "$folder/program.il" quarn-cli info --port "$folder/pr"
expect "" quarn-cli frobnicate "$folder/pr"
complete -p quarn-cli | grep -q -- "-F _quarn_cli" || { echo "not registered"; failed=1; }
exit $failed

#!/usr/bin/env bash
# install_test.sh BUILD_DIR: `cmake --install` into a temporary prefix, then the installed
# programs answer --help and every file a desktop user expects is in its place.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() {
  if [ ! -e "$prefix/$1" ]; then
    echo "missing after install: $1"
    fail=1
  fi
}
expect bin/quarn-cli
expect bin/klem-sim
expect share/doc/quarn-workbench/examples/start_stop.ld
expect share/doc/quarn-workbench/README.md
expect share/bash-completion/completions/quarn-cli
if command -v help2man >/dev/null; then  # the man pages are made only where help2man is
  expect share/man/man1/quarn-cli.1
  expect share/man/man1/klem-sim.1
  if [ -x "$build/app/quarn-workbench" ]; then expect share/man/man1/quarn-workbench.1; fi
fi
if [ -x "$build/app/quarn-workbench" ]; then  # built only where Qt 6 is
  expect bin/quarn-workbench
  expect share/applications/quarn-workbench.desktop
  expect share/icons/hicolor/scalable/apps/quarn-workbench.svg
  expect share/icons/hicolor/64x64/apps/quarn-workbench.png
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/quarn-workbench.desktop" || fail=1
  fi
fi

# grep reads the whole help: with -q it would stop at the first match, and the program writing
# the rest would die of SIGPIPE, which pipefail counts as a failure.
"$prefix/bin/quarn-cli" --help | grep 'quarn-cli' >/dev/null || { echo "quarn-cli --help failed"; fail=1; }
"$prefix/bin/klem-sim" --help | grep 'klem-sim' >/dev/null || { echo "klem-sim --help failed"; fail=1; }
exit $fail

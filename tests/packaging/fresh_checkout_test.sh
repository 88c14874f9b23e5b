#!/usr/bin/env bash
# The README's two commands on a Debian 12 machine that has nothing of the suite's and
# no past: a minimal bookworm (bookworm_root.sh) with git alone added, the commit cloned
# into it, then, as root with no display, ./graphsheets test (which installs every
# package it needs) and ./graphsheets export all, compared with BUILD's export. A missing
# install step, or a test that depends on what this machine did before, fails here.
#   sudo bash tests/packaging/fresh_checkout_test.sh SCRATCH [BUILD]
# The commit cloned is the checkout's HEAD; BUILD (default: the checkout's build/) gives
# the export to compare with. SCRATCH holds the root and the logs; it is left for a
# look afterwards (every mount is gone by then). The build and the tests take one job a
# core, as nproc counts them: run it under taskset to share the machine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
say() { printf 'fresh checkout: %s\n' "$*" >&2; }
[ $# -ge 1 ] && [ $# -le 2 ] ||
  { say "usage: fresh_checkout_test.sh SCRATCH [BUILD]"; exit 2; }
scratch=$(realpath -m "$1")
build=$(realpath -m "${2:-$root/build}")
commit=$(git -C "$root" rev-parse --verify HEAD)
[ "$(id -u)" -eq 0 ] || { say "needs root, for debootstrap, chroot and mounts: run it with sudo"; exit 2; }
[ -x "$build/bin/export-pages" ] ||
  { say "no $build/bin/export-pages: build it with cmake --build $build --target export-pages"; exit 2; }
[ ! -e "$scratch/root" ] || { say "$scratch/root is there already: give a new scratch folder"; exit 2; }
mkdir -p "$scratch/logs"
# shellcheck source=tests/packaging/bookworm_root.sh
source "$root/tests/packaging/bookworm_root.sh"

started=$SECONDS
make_bookworm_root "$scratch/root" "$scratch/logs"
# Shared memory, as every Debian machine mounts it: Xvfb and SDL take it for granted.
mount_in "$chroot_dir/dev/shm" -t tmpfs -o mode=1777 tmpfs
in_chroot apt-get install -y --no-install-recommends git >"$scratch/logs/git.log" 2>&1 ||
  { say "apt-get install git in the root failed: see $scratch/logs/git.log"; exit 1; }
say "minbase bookworm with git: $((SECONDS - started)) s"

# The commit alone, through a bundle: the clone holds what was committed, nothing else.
git -C "$root" bundle create "$chroot_dir/tmp/commit.bundle" HEAD >"$scratch/logs/bundle.log" 2>&1
in_chroot git clone -q --no-checkout /tmp/commit.bundle /srv/graphsheets >"$scratch/logs/clone.log" 2>&1 ||
  { say "git clone in the root failed: see $scratch/logs/clone.log"; exit 1; }
in_chroot git -C /srv/graphsheets checkout -q --detach "$commit" >>"$scratch/logs/clone.log" 2>&1 ||
  { say "git checkout $commit in the root failed: see $scratch/logs/clone.log"; exit 1; }

# As CI runs it: root, no display, CI set; in a folder every user can read, as a CI
# clone is (the tests run some programs of the build as nobody).
in_checkout() { in_chroot CI=true sh -c 'cd /srv/graphsheets && exec "$@"' sh "$@"; }
step=$SECONDS
say "./graphsheets test (log: $scratch/logs/test.log)"
in_checkout ./graphsheets test >"$scratch/logs/test.log" 2>&1 ||
  { tail -40 "$scratch/logs/test.log" >&2; say "./graphsheets test failed in the fresh root: see $scratch/logs/test.log"; exit 1; }
say "./graphsheets test: $((SECONDS - step)) s"
grep -E '^[0-9]+% tests passed' "$scratch/logs/test.log" >&2 || true

say "./graphsheets export all, compared with $build's"
in_checkout ./graphsheets export all /root/pages >"$scratch/logs/export.log" 2>&1 ||
  { say "./graphsheets export all failed in the fresh root: see $scratch/logs/export.log"; exit 1; }
mkdir -p "$scratch/reference"
(cd "$build/run" && "$build/bin/export-pages" all "$scratch/reference/pages") >/dev/null 2>"$scratch/logs/reference.log" ||
  { say "the build's own export failed: see $scratch/logs/reference.log"; exit 1; }
diff -r "$scratch/reference/pages" "$chroot_dir/root/pages" >"$scratch/logs/export.diff" 2>&1 ||
  { say "the fresh root's export differs from the build's: see $scratch/logs/export.diff"; exit 1; }
say "the README's two commands pass on a fresh bookworm in $((SECONDS - started)) s"

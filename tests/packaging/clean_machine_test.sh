#!/usr/bin/env bash
# The package on a Debian 12 machine that has none of the build's packages: a minimal
# bookworm made with debootstrap from this machine's Debian mirror, where the package is
# installed with apt as a technician would (bringing sdl12-compat, so that --scale 2
# doubles the window), used from other folders as root and as a student (export, run,
# present, the menu entry; run --scale 2 again on the classic SDL 1.2) on an X server
# outside the chroot, and removed and purged again, leaving the file list as it was.
#   sudo bash tests/packaging/clean_machine_test.sh PACKAGE.deb SCRATCH [BUILD]
# BUILD (default: the checkout's build/) gives the export to compare with and the
# window-shows tool. SCRATCH holds the chroot, the logs and any failing window's images;
# it is left for a look afterwards (every mount is gone by then). CLEAN_MACHINE_BASE=DIR
# copies a system bootstrapped before instead of bootstrapping anew, for reruns.
# Not in CI, which installs the package on its own machine (package_test.sh) and
# spends its fresh root on the README's two commands (fresh_checkout_test.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
say() { printf 'clean machine: %s\n' "$*" >&2; }
[ $# -ge 2 ] && [ $# -le 3 ] ||
  { say "usage: clean_machine_test.sh PACKAGE.deb SCRATCH [BUILD]"; exit 2; }
deb=$(realpath "$1")
scratch=$(realpath -m "$2")
build=$(realpath -m "${3:-$root/build}")
[ "$(id -u)" -eq 0 ] || { say "needs root, for debootstrap, chroot and mounts: run it with sudo"; exit 2; }
[ -f "$deb" ] || { say "no package $deb: build it with ./graphsheets package"; exit 2; }
for tool in "$build/bin/export-pages" "$build/bin/window-shows"; do
  [ -x "$tool" ] || { say "no $tool: build it with cmake --build $build --target ${tool##*/}"; exit 2; }
done
for command in debootstrap Xvfb xdotool; do
  command -v "$command" >/dev/null ||
    { say "no $command here: apt-get install debootstrap xvfb xdotool"; exit 2; }
done
[ ! -e "$scratch/root" ] || { say "$scratch/root is there already: give a new scratch folder"; exit 2; }
mkdir -p "$scratch/logs" "$scratch/screens"
chroot_dir="$scratch/root"
version=$(dpkg-deb -f "$deb" Version)
deb_name=${deb##*/}
display=
# The program that the presenter and the menu entry open on.
first_program=$(sed -n 's/^GRAPHSHEETS_PROGRAM("\([^"]*\)".*/\1/p' "$root/programs/registry.def" | head -1)

failures=0
fail() { printf 'clean machine: FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

# Timings, one line a step.
timings=()
step_start=$(date +%s.%N)
finish_step() {
  local now
  now=$(date +%s.%N)
  timings+=("$(awk -v a="$step_start" -v b="$now" -v s="$1" 'BEGIN { printf "%-46s %6.1f s", s, b - a }')")
  step_start=$now
}

# shellcheck source=tests/packaging/bookworm_root.sh
source "$root/tests/packaging/bookworm_root.sh"

as_student() {
  chroot "$chroot_dir" /usr/sbin/runuser -u student -- /usr/bin/env -i \
    PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/student USER=student LOGNAME=student \
    LANG=C.UTF-8 ${display:+DISPLAY=$display} "$@"
}

# --- The machine --------------------------------------------------------------------
make_bookworm_root "$chroot_dir" "$scratch/logs"
in_chroot useradd --create-home --shell /bin/bash student
finish_step "minbase bookworm, updated, and a student"

# Every path of the system outside the mounts, with its type and a link's target, less
# apt's own caches, lists and logs and dpkg's bookkeeping of what is installed.
# (A line is "TYPE PATH LINK-TARGET", the target empty but for links.)
ignored='^. (var/cache/apt|var/lib/apt|var/log|var/cache/debconf|var/cache/ldconfig)[/ ]'
ignored+='|^. var/lib/dpkg/(status|status-old|available|available-old|lock|lock-frontend|triggers/[^ ]*) '
ignored+='|^. etc/ld\.so\.cache '
file_list() {
  find "$chroot_dir" -mindepth 1 \( -path "$chroot_dir/proc" -o -path "$chroot_dir/dev" \
    -o -path "$chroot_dir/tmp" -o -path "$chroot_dir/sys" \) -prune -o -printf '%y %P %l\n' |
    grep -Ev "$ignored" | sort
}
packages_installed() { in_chroot dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
# The SDL 1.2 installed: the shim or the classic library, or nothing.
installed_sdl() {
  { in_chroot dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' libsdl1.2debian \
    libsdl1.2-compat-shim 2>/dev/null || true; } | awk '$1 == "ii" { print $2 }'
}
file_list >"$scratch/logs/files-before"
packages_installed >"$scratch/logs/packages-before"

# --- Install ------------------------------------------------------------------------
# Nothing to build with may come along: no -dev package, no CMake, no compiler, no make.
build_tool='(-dev|^cmake.*|^gcc(-[0-9]+)?|^g\+\+.*|^cpp(-[0-9]+)?|^clang.*|^binutils.*|^make|^pkg-config|^pkgconf|^debhelper|^dpkg-dev|^build-essential|^libgcc-[0-9]+-dev)$'
cp "$deb" "$chroot_dir/tmp/$deb_name"
# What apt would bring with Recommends, as a default apt does, read from a simulation.
in_chroot sh -c "cd /tmp && apt-get install -s ./$deb_name" \
  >"$scratch/logs/install-simulated.log" 2>&1 || fail "apt-get install -s ./$deb_name failed"
sed -n 's/^Inst \([^ ]*\) .*/\1/p' "$scratch/logs/install-simulated.log" | sort >"$scratch/logs/packages-with-recommends"
if grep -Ev '^graphsheets$' "$scratch/logs/packages-with-recommends" | grep -E "$build_tool" >"$scratch/logs/build-tools"; then
  fail "apt would install build tools with its Recommends: $(paste -sd' ' "$scratch/logs/build-tools")"
fi
grep -qx libsdl1.2-compat-shim "$scratch/logs/packages-with-recommends" &&
  ! grep -qx libsdl1.2debian "$scratch/logs/packages-with-recommends" ||
  fail "with its Recommends apt would not install libsdl1.2-compat-shim alone as SDL 1.2"
# The install itself, with only what the package depends on: what works with this works
# with more.
say "apt install ./$deb_name (Depends only; log: $scratch/logs/install.log)"
in_chroot sh -c "cd /tmp && apt install -y --no-install-recommends ./$deb_name" \
  >"$scratch/logs/install.log" 2>&1 || { fail "apt install ./$deb_name failed: see $scratch/logs/install.log"; exit 1; }
packages_installed >"$scratch/logs/packages-installed"
comm -13 "$scratch/logs/packages-before" "$scratch/logs/packages-installed" >"$scratch/logs/packages-added"
if grep -E "$build_tool" "$scratch/logs/packages-added" >"$scratch/logs/build-tools"; then
  fail "the install brought build tools: $(paste -sd' ' "$scratch/logs/build-tools")"
fi
in_chroot dpkg -L graphsheets | sort >"$scratch/logs/package-files"
finish_step "apt install ./$deb_name"

printed=$(in_chroot graphsheets --version 2>&1) || fail "graphsheets --version failed: $printed"
[ "$printed" = "graphsheets $version" ] || fail "graphsheets --version prints \"$printed\", not \"graphsheets $version\""
in_chroot sh -c 'command -v census3 export-pages presenter' >/dev/null &&
  fail "a tool of the suite is on the PATH: $(in_chroot sh -c 'command -v census3 export-pages presenter')"

# --- Export, from other folders, as root and as a student ---------------------------
say "the build's export, to compare with"
mkdir -p "$scratch/reference"
(cd "$build/run" && "$build/bin/export-pages" all "$scratch/reference/pages" &&
  "$build/bin/export-pages" all "$scratch/reference/handout.pdf") >/dev/null 2>"$scratch/logs/reference.log" ||
  { say "the build's own export failed: see $scratch/logs/reference.log"; exit 1; }
finish_step "the build's export (pages and handout)"

same_export() {  # same_export WHO PAGES HANDOUT
  diff -r "$scratch/reference/pages" "$2" >"$scratch/logs/export-$1.diff" 2>&1 ||
    fail "$1's export differs from the build's: see $scratch/logs/export-$1.diff"
  cmp "$scratch/reference/handout.pdf" "$3" || fail "$1's handout differs from the build's"
}
mkdir -p "$chroot_dir/srv/class"
in_chroot sh -c 'cd /srv/class && graphsheets export all pages && graphsheets export all handout.pdf' \
  >"$scratch/logs/export-root.log" 2>&1 || fail "graphsheets export as root from /srv/class failed: see $scratch/logs/export-root.log"
same_export root "$chroot_dir/srv/class/pages" "$chroot_dir/srv/class/handout.pdf"
as_student sh -c 'cd && graphsheets export all pages && cd / && graphsheets export all ~/handout.pdf' \
  >"$scratch/logs/export-student.log" 2>&1 || fail "graphsheets export as student failed: see $scratch/logs/export-student.log"
same_export student "$chroot_dir/home/student/pages" "$chroot_dir/home/student/handout.pdf"
rm -rf "$chroot_dir/srv/class" "$chroot_dir/home/student/pages" "$chroot_dir/home/student/handout.pdf"
finish_step "export all, as root and as student, compared"

# --- Windows on an X server outside, its socket shared through the chroot's /tmp ----
number=90
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
display=:$number
# Room for a window twice the 800 x 600 page.
Xvfb "$display" -screen 0 1920x1280x24 -nolisten tcp >"$scratch/logs/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
[ -S "/tmp/.X11-unix/X$number" ] || { say "Xvfb did not start: see $scratch/logs/xvfb.log"; exit 1; }
mount_in "$chroot_dir/tmp/.X11-unix" --bind /tmp/.X11-unix
# A window manager as on a desktop, where there is one here (outside the chroot, so
# nothing of it lands on the clean machine).
if command -v openbox >/dev/null; then
  DISPLAY=$display openbox >"$scratch/logs/openbox.log" 2>&1 &
  pids+=($!)
  sleep 0.5
fi

# launch NAME COMMAND...: the student runs COMMAND from their home in the background;
# sets shown_pid, the process whose window shows the pages (the front end execs its
# tool), and launcher_pid, the one to wait for.
launch() {
  local name=$1
  shift
  rm -f "$chroot_dir/tmp/$name.pid"
  as_student sh -c "cd && echo \$\$ >/tmp/$name.pid && exec \"\$@\"" sh "$@" \
    >"$chroot_dir/tmp/$name.out" 2>"$chroot_dir/tmp/$name.err" &
  launcher_pid=$!
  pids+=("$launcher_pid")
  for _ in $(seq 100); do [ -s "$chroot_dir/tmp/$name.pid" ] && break; sleep 0.05; done
  shown_pid=$(cat "$chroot_dir/tmp/$name.pid" 2>/dev/null || echo 0)
  [ "$shown_pid" -gt 1 ] && pids+=("$shown_pid")
}
# shows NAME PAGE.png [SCALE]: the launched window shows the page (each pixel a SCALE
# square) within 20 s; sets window.
shows() {
  window=$(cd "$scratch/screens" && "$build/bin/window-shows" "$display" "$shown_pid" "$2" 20 "$1" "${3:-1}" \
    2>>"$scratch/logs/windows.log") || { fail "$1: the window does not show $2 (see $scratch/logs/windows.log)"; return 1; }
}
press() { DISPLAY=$display xdotool windowfocus --sync "$window" key --clearmodifiers "$@"; }
# ended NAME: the launched command ends by itself within 20 s, with status 0.
ended() {
  local status=0
  for _ in $(seq 200); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$launcher_pid" 2>/dev/null; then
    fail "$1 did not end: $(cat "$chroot_dir/tmp/$1.err")"
    kill "$shown_pid" 2>/dev/null || true
  fi
  wait "$launcher_pid" || status=$?
  [ "$status" -eq 0 ] || fail "$1 ended with status $status: $(cat "$chroot_dir/tmp/$1.err")"
}

# run_census5 NAME SCALE [--scale N]: graphsheets run census5 shows every page, turned
# by a key, the window SCALE times the page, and writes the build's report.
run_census5() {
  local name=$1 scale=$2 page
  shift 2
  say "graphsheets run census5${*:+ $*} on $display"
  launch "$name" graphsheets run census5 "$@"
  for page in "$scratch/reference/pages/census5"/page-*.png; do
    shows "$name-${page##*/}" "$page" "$scale" || break
    press space
  done
  ended "$name"
  cmp "$chroot_dir/tmp/$name.out" "$scratch/reference/pages/census5/stdout.txt" ||
    fail "graphsheets run census5 $* wrote other output than the build's export"
}
run_census5 run-census5 1
# The SDL 1.2 that apt chose for the package: sdl12-compat's shim, which scales the window
# (each page pixel 2 x 2 screen pixels, a 1600 x 1200 window), where Debian 12's classic
# library, the default for a bare "libsdl1.2debian", would not.
sdl=$(installed_sdl)
say "SDL 1.2 on this machine: ${sdl:-none}"
[ "$sdl" = libsdl1.2-compat-shim ] ||
  fail "apt chose ${sdl:-no SDL 1.2} for the package, not libsdl1.2-compat-shim, which scales windows"
run_census5 run-census5-scaled 2 --scale 2
finish_step "graphsheets run census5, plain and --scale 2"

# graphsheets present all: the first program's first page, the next one, quit.
say "graphsheets present all on $display"
launch present-all graphsheets present all
pages=("$scratch/reference/pages/$first_program"/page-*.png)
if shows present-all-page-01 "${pages[0]}"; then
  title=$(DISPLAY=$display xdotool getwindowname "$window")
  [[ $title == "$first_program"*"page 1 of ${#pages[@]}"* ]] ||
    fail "the presenter's title is \"$title\", not $first_program's page 1 of ${#pages[@]}"
  press Right
  shows present-all-page-02 "${pages[1]}" && press q
fi
ended present-all
# The presenter scales the page itself, on either SDL 1.2: for a projector.
launch present-scaled graphsheets present all --scale 2
shows present-scaled-page-01 "${pages[0]}" 2 && press q
ended present-scaled
finish_step "graphsheets present all, plain and --scale 2"

# The menu entry and each of its actions, run as a desktop runs them: the Exec line's
# words with the field codes left out, no shell, from the home folder, in the session's
# plain environment. Each opens the presenter on its first program's first page.
entries=("$chroot_dir"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "the package has not one desktop entry: ${entries[*]}"
mapfile -t execs < <(awk '/^\[/ { section = $0 }
  /^Exec=/ { sub(/^Exec=/, ""); name = section; sub(/^\[Desktop Action /, "", name); sub(/\]$/, "", name)
    if (section == "[Desktop Entry]") name = first; print name "\t" $0 }' first="$first_program" "${entries[0]}")
[ ${#execs[@]} -ge 2 ] || fail "the desktop entry has no actions"
for line in "${execs[@]}"; do
  program=${line%%$'\t'*}
  command=${line#*$'\t'}
  [[ $command != *[\"\'\\\`\$]* ]] || { fail "the Exec line \"$command\" needs quoting rules this test does not apply"; continue; }
  read -r -a words <<<"$command"
  argv=()
  for word in "${words[@]}"; do [[ $word == %[fFuUdDnNickvm] ]] || argv+=("$word"); done
  say "the menu runs: ${argv[*]}"
  launch "menu-$program" "${argv[@]}"
  shows "menu-$program" "$scratch/reference/pages/$program/page-01.png" && press q
  ended "menu-$program"
done
finish_step "the menu entry and its ${#execs[@]} Exec lines"

# A machine that had the classic SDL 1.2 before keeps it (the package accepts either): run
# census5 --scale 2 then shows the window unscaled and names the package that scales.
say "apt-get install libsdl1.2debian, the classic SDL 1.2, in place of the shim"
in_chroot apt-get install -y --no-install-recommends libsdl1.2debian >"$scratch/logs/classic-sdl.log" 2>&1 &&
  in_chroot apt-mark auto libsdl1.2debian >>"$scratch/logs/classic-sdl.log" 2>&1 ||
  fail "apt-get install libsdl1.2debian failed: see $scratch/logs/classic-sdl.log"
[ "$(installed_sdl)" = libsdl1.2debian ] || fail "the classic SDL 1.2 did not replace the shim: $(installed_sdl)"
run_census5 run-census5-classic 1 --scale 2
grep -q 'scaling needs sdl12-compat.*libsdl1\.2-compat-shim' "$chroot_dir/tmp/run-census5-classic.err" ||
  fail "graphsheets run census5 --scale 2 on the classic SDL does not name libsdl1.2-compat-shim: $(cat "$chroot_dir/tmp/run-census5-classic.err")"
finish_step "run census5 --scale 2 on the classic SDL 1.2"

# --- Removal ------------------------------------------------------------------------
say "apt remove graphsheets, then purge, then the dependencies it brought"
in_chroot apt remove -y graphsheets >"$scratch/logs/remove.log" 2>&1 || fail "apt remove graphsheets failed"
while read -r path; do
  [ -d "$chroot_dir$path" ] && [ ! -L "$chroot_dir$path" ] && continue
  [ ! -e "$chroot_dir$path" ] && [ ! -L "$chroot_dir$path" ] || fail "apt remove left $path behind"
done <"$scratch/logs/package-files"
# With no conffiles dpkg forgets the package on removal, and apt cannot name a local
# package it no longer knows: purge what dpkg still keeps, if anything.
if in_chroot dpkg-query -W graphsheets >/dev/null 2>&1; then
  say "dpkg still records graphsheets after apt remove: $(in_chroot dpkg-query -W -f '${db:Status-Abbrev}' graphsheets)"
  in_chroot apt purge -y graphsheets >"$scratch/logs/purge.log" 2>&1 || fail "apt purge graphsheets failed"
else
  say "dpkg keeps no record of graphsheets after apt remove: nothing to purge"
fi
in_chroot apt autoremove --purge -y >"$scratch/logs/autoremove.log" 2>&1 || fail "apt autoremove --purge failed"
packages_installed >"$scratch/logs/packages-after"
cmp -s "$scratch/logs/packages-before" "$scratch/logs/packages-after" ||
  fail "the installed packages differ from before: $(diff "$scratch/logs/packages-before" "$scratch/logs/packages-after" | grep '^[<>]' | paste -sd' ')"
file_list >"$scratch/logs/files-after"
if ! diff "$scratch/logs/files-before" "$scratch/logs/files-after" >"$scratch/logs/files.diff"; then
  fail "the file list differs from before the install ($(grep -c '^[<>]' "$scratch/logs/files.diff") lines):"
  grep '^[<>]' "$scratch/logs/files.diff" | head -40 >&2
fi
finish_step "apt remove, purge, autoremove, file lists"

# --- Report -------------------------------------------------------------------------
printf 'Depends: %s\n' "$(dpkg-deb -f "$deb" Depends)"
printf 'SDL 1.2 that apt chose: %s\n' "${sdl:-none}"
printf 'installed with it (%d packages): %s\n' "$(wc -l <"$scratch/logs/packages-added")" \
  "$(paste -sd' ' "$scratch/logs/packages-added")"
printf 'with Recommends apt would install %d packages\n' "$(wc -l <"$scratch/logs/packages-with-recommends")"
printf 'files compared before the install and after the removal: %d\n' "$(wc -l <"$scratch/logs/files-before")"
printf '%s\n' "${timings[@]}"
[ "$failures" -eq 0 ] || { say "$failures failures; logs in $scratch/logs"; exit 1; }
say "$deb_name passes on a clean bookworm"

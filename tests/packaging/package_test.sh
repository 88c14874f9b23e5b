#!/usr/bin/env bash
# The Debian package that `./graphsheets package` built: the suite's files and nothing
# else, the font a link, computed dependencies plus the font's package, and no lintian
# error or warning. With GRAPHSHEETS_INSTALL_PACKAGE=1 as root (CI sets it) it is also
# installed with apt, used from / as nobody, started from its menu entry under Xvfb,
# and removed again, leaving no file behind.
#   bash tests/packaging/package_test.sh [PACKAGE.deb [BUILD]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
version=$(cd "$root" && dpkg-parsechangelog -S Version)
deb=${1:-$root/build-package/graphsheets_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb}
build=${2:-$root/build}
font=/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
failures=0
fail() { printf 'package test: %s\n' "$*" >&2; failures=$((failures + 1)); }
[ -f "$deb" ] || { fail "no package $deb: build it with ./graphsheets package"; exit 1; }

app_id=$(sed -n 's/^set(GRAPHSHEETS_APP_ID "\([^"]*\)".*/\1/p' "$root/packaging/CMakeLists.txt")
expected=(usr/bin/graphsheets usr/lib/graphsheets/export-pages
  usr/share/graphsheets/times.ttf
  "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/graphsheets.png
  usr/share/man/man1/graphsheets.1.gz
  # Debian's own: every package carries its copyright and changelog.
  usr/share/doc/graphsheets/copyright usr/share/doc/graphsheets/changelog.gz)
[ ! -d "$root/presenter" ] || expected+=(usr/lib/graphsheets/presenter usr/lib/graphsheets/watcher)
while read -r name; do expected+=("usr/lib/graphsheets/$name"); done < <(
  sed -n 's/^GRAPHSHEETS_PROGRAM("\([^"]*\)".*/\1/p' "$root/programs/registry.def")

# The file list: the files are exactly the expected ones, every folder holds one.
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$files" != "$wanted" ]; then
  fail "the package's files differ from the suite's:"
  diff <(echo "$wanted") <(echo "$files") >&2 || true
fi
while read -r dir; do
  grep -q "^${dir}" <<<"$wanted" || fail "the folder $dir holds none of the suite's files"
done < <(awk '$1 ~ /^d/ { sub(/^\.\//, "", $6); if ($6 != "") print $6 }' <<<"$listing")
link=$(awk '$6 == "./usr/share/graphsheets/times.ttf" { print $1 " " $8 }' <<<"$listing")
if [[ $link != l* ]]; then
  fail "usr/share/graphsheets/times.ttf is a copy, not a link"
elif [ "$(realpath -m "/usr/share/graphsheets/${link#* }")" != "$font" ]; then
  fail "usr/share/graphsheets/times.ttf leads to ${link#* }, not $font"
fi

# Dependencies: computed from the libraries, plus the font's package and SDL 1.2; no -dev
# package.
depends=$(dpkg-deb -f "$deb" Depends)
printf 'Depends: %s\n' "$depends"
for needed in libc6 libsdl-ttf2.0-0 libpng16-16 libdeflate0 fonts-liberation2; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
# SDL 1.2 in one choice, sdl12-compat's shim first, standing first: apt meets the
# dependencies in order, and one met before it (libsdl-ttf2.0-0's "libsdl1.2debian")
# would bring the classic library, which cannot scale a window.
sdl_choices=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -n 'libsdl1\.2' || true)
[[ $sdl_choices == "1:libsdl1.2-compat-shim | libsdl1.2debian"* && $sdl_choices != *$'\n'* ]] ||
  fail "Depends does not start with libsdl1.2-compat-shim | libsdl1.2debian as its one SDL 1.2: $depends"
! grep -q -- '-dev' <<<"$depends" || fail "Depends names a -dev package"

report=$(lintian "$deb" 2>&1) || true
printf 'lintian: %s\n' "${report:-no tags}"
! grep -q '^[EW]: ' <<<"$report" || fail "lintian reports errors or warnings"

installed_checks() {
  local out ref entry command before
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >&2
  before=$(dpkg -L graphsheets)
  [ "$(graphsheets --version)" = "graphsheets $version" ] ||
    fail "graphsheets --version prints \"$(graphsheets --version)\", not \"graphsheets $version\""
  out=$(mktemp -d) ref=$(mktemp -d)
  chmod 0777 "$out"
  (cd / && runuser -u nobody -- graphsheets export all "$out/pages" 2>/dev/null) ||
    fail "the installed graphsheets export all failed as nobody from /"
  (cd "$build/run" && "$build/bin/export-pages" all "$ref/pages" 2>/dev/null)
  diff -r "$ref/pages" "$out/pages" >&2 || fail "the installed export differs from the build's"
  rm -rf "$out" "$ref"

  # The menu entry's command starts the presenter: its window shows census3's first page.
  entry="/usr/share/applications/$app_id.desktop"
  command=$(sed -n 's/^Exec=//p' "$entry" | head -1)
  if [ -d "$root/presenter" ]; then
    xvfb-run -a bash -c "$command & pid=\$!
      for i in \$(seq 50); do
        xdotool search --name 'census3 .* page 1 of 2' >/dev/null && { kill \$pid; exit 0; }
        sleep 0.2
      done
      kill \$pid 2>/dev/null; exit 1" || fail "the menu entry's \"$command\" showed no presenter window"
  else
    printf 'package test: no presenter in this tree, so the menu entry is not started\n' >&2
  fi

  DEBIAN_FRONTEND=noninteractive apt-get remove -y graphsheets >&2
  while read -r path; do
    [ -d "$path" ] && [ ! -L "$path" ] && continue
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "apt remove left $path behind"
  done <<<"$before"
  for dir in /usr/lib/graphsheets /usr/share/graphsheets /usr/share/doc/graphsheets; do
    [ ! -e "$dir" ] || fail "apt remove left $dir behind"
  done
}
if [ "${GRAPHSHEETS_INSTALL_PACKAGE:-}" = 1 ] && [ "$(id -u)" -eq 0 ]; then
  installed_checks
fi

[ "$failures" -eq 0 ] || { printf 'package test: %d failures\n' "$failures" >&2; exit 1; }
printf 'package test: %s passes\n' "$deb"

# shellcheck shell=bash
# A fresh Debian 12 root for the tests that need a machine with none of the build's
# packages: debootstrap --variant=minbase bookworm from this machine's own Debian mirror
# (read from its APT sources), its point releases and security updates applied, /proc,
# /dev/pts and a private /tmp mounted. Sourced by the scripts that use one; they define
# say. Everything started or mounted is undone on every way out.

# Everything the script starts or mounts, undone on every way out: processes by their
# own ids, mounts innermost first, each only if it is still mounted.
mounts=()
pids=()
clean_up() {
  local pid i
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "${mounts[i]}"; then
      umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" ||
        say "cannot unmount ${mounts[i]}: unmount it before removing it"
    fi
  done
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
mount_in() {  # mount_in TARGET MOUNT-ARGUMENTS...
  local target=$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

# This machine's Debian mirror and its security mirror, from its APT sources (one-line
# and deb822 alike): the URI of the first entry serving bookworm, and bookworm-security.
mirror_for() {
  local suite=$1
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v s="$suite" '$1 == "deb" { sub(/\[[^]]*\] */, ""); if ($3 == s) { print $2; exit } }'
  awk -v s="$suite" 'BEGIN { RS = ""; FS = "\n" }
    { uri = ""; hit = 0; on = 1
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^URIs:/) { uri = $i; sub(/^URIs: */, "", uri); sub(/ .*/, "", uri) }
        if ($i ~ /^Suites:/) { n = split(substr($i, 8), w, " "); for (j = 1; j <= n; j++) if (w[j] == s) hit = 1 }
        if ($i ~ /^Enabled: *no/) on = 0
      }
      if (hit && on && uri != "") { print uri; exit } }' /etc/apt/sources.list.d/*.sources 2>/dev/null
}

# Runs a command as root in the fresh root, in a plain environment.
in_chroot() {
  chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# make_bookworm_root DIR LOGS: the fresh root in DIR (which must not exist), the logs of
# each step in LOGS; sets chroot_dir. CLEAN_MACHINE_BASE=DIR copies a system
# bootstrapped before instead of bootstrapping anew, for reruns.
make_bookworm_root() {
  local logs=$2 mirror security
  chroot_dir=$1
  mirror=$(mirror_for bookworm | head -1)
  security=$(mirror_for bookworm-security | head -1)
  [ -n "$mirror" ] || { say "no Debian bookworm mirror in /etc/apt/sources.list*"; exit 2; }
  command -v debootstrap >/dev/null || { say "no debootstrap here: apt-get install debootstrap"; exit 2; }
  if [ -n "${CLEAN_MACHINE_BASE:-}" ]; then
    say "copying the system bootstrapped in $CLEAN_MACHINE_BASE"
    cp -a "$CLEAN_MACHINE_BASE" "$chroot_dir"
  else
    say "debootstrap --variant=minbase bookworm from $mirror (log: $logs/debootstrap.log)"
    debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$logs/debootstrap.log" 2>&1 ||
      { say "debootstrap failed: see $logs/debootstrap.log"; exit 1; }
  fi
  # What a Debian 12 machine has beside the base: the point releases and security updates.
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } >"$chroot_dir/etc/apt/sources.list"
  cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
  # The hosts file every installed Debian machine has (its installer writes it, debootstrap
  # does not): without it nothing resolves localhost, where the browser's driver listens.
  printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$chroot_dir/etc/hosts"
  mount_in "$chroot_dir/proc" -t proc proc
  mount_in "$chroot_dir/dev/pts" --bind /dev/pts
  mount_in "$chroot_dir/tmp" -t tmpfs -o mode=1777 tmpfs
  in_chroot apt-get update >"$logs/apt-update.log" 2>&1 ||
    { say "apt-get update in the chroot failed: see $logs/apt-update.log"; exit 1; }
  in_chroot apt-get -y upgrade >"$logs/apt-upgrade.log" 2>&1 ||
    { say "apt-get upgrade in the chroot failed: see $logs/apt-upgrade.log"; exit 1; }
}

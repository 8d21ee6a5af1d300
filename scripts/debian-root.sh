# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks that need a fresh Debian 12 root (try-deb.sh, try-tests.sh): makes one
# with debootstrap --variant=minbase, so that nothing this machine has installed can help.
# Needs root and debootstrap. The Debian mirror is the one apt uses here, or
# VELMORA_DEBIAN_MIRROR.
# Sets: root (the folder); gives in_root (runs a command in it, as root, without questions).
# The root is unmounted on exit, and removed unless it was made at a path given by the caller.

debian_mirror() {
    local mirror=${VELMORA_DEBIAN_MIRROR:-$(sed -n 's/^URIs: *\(.*\/debian\)$/\1/p' \
        /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)}
    echo "${mirror:-http://deb.debian.org/debian}"
}

# make_debian_root [folder]: a new root in folder (which must not exist yet, and is kept), or in
# a temporary folder (removed on exit).
make_debian_root() {
    local keep=${1:-}
    if [ -n "$keep" ]; then
        [ ! -e "$keep" ] || { echo "$keep exists already: give a new folder" >&2; return 1; }
        mkdir -p "$keep"
        root=$(cd "$keep" && pwd)
    else
        root=$(mktemp -d /var/tmp/velmora-debian.XXXXXX)
    fi
    # apt in the root downloads as its own user, who must reach the root.
    chmod 755 "$root"
    debian_root_keep=$keep
    trap remove_debian_root EXIT
    local mirror log
    mirror=$(debian_mirror)
    log=$(mktemp)
    echo "== Debian 12 root from $mirror in $root"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log" 2>&1 ||
        { tail -n 20 "$log"; rm -f "$log"; return 1; }
    rm -f "$log"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
}

remove_debian_root() {
    for mount in dev/pts dev sys proc; do umount -l "$root/$mount" 2>/dev/null || true; done
    [ -n "$debian_root_keep" ] || rm -rf --one-file-system "$root"
}

in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }

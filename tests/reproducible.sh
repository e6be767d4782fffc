#!/bin/sh
# The release archives (packaging/archives.sh) of the last commit, built twice
# by reprotest from a clean clone: the second build in another folder, as
# another user, with another time (faketime), time zone, umask, locale, home,
# host and domain name, kernel version, CPU count, PATH, file order
# (disorderfs) and ASLR. Passes only when every archive and checksum file
# comes out the same; otherwise diffoscope shows where they differ.
#
# usage: tests/reproducible.sh [REPROTEST_OPTION...]   (run as root)
set -eu

# faketime keeps a semaphore in /dev/shm, which the second build's user must
# be able to write. A chroot whose /dev is bound from the host has a bare
# root-only folder there: this run then gets a private /dev/shm of its own.
if [ "$(stat -c %a /dev/shm)" != 1777 ] && [ -z "${DUO_PRIVATE_SHM:-}" ]; then
    exec env DUO_PRIVATE_SHM=1 unshare --mount --propagation unchanged sh -c \
        'mount --make-rprivate /dev && mount -t tmpfs -o mode=1777,nosuid,nodev shm /dev/shm && exec sh "$0" "$@"' \
        "$0" "$@"
fi

source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone --quiet --no-hardlinks "$source" "$work/source"

# The other user the second build runs as.
user=duo-reprotest
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home "$user"

# reprotest 0.7.23 runs `sudo -h localhost ...`, which the sudo of Debian 12
# (1.9.13) refuses ("a remote host may only be specified when listing
# privileges"): a sudo that drops that option stands first on the PATH.
mkdir "$work/bin"
printf '#!/bin/sh\nif [ "$1" = -h ]; then shift 2; fi\nexec /usr/bin/sudo "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
export PATH="$work/bin:$PATH"

reprotest --vary=+all --vary=user_group.available+="$user:$user" --vary=domain_host.use_sudo=1 "$@" \
    -c "sh packaging/archives.sh out" "$work/source" 'out/*/*'

#!/usr/bin/env bash
# Installs the Debian packages that the named groups need and that are not installed yet.
# Groups are the files in tools/deps/ (build, test, art, ...); with no group, "build".
# Does nothing when everything is present; without apt-get it lists what is needed and fails.
set -euo pipefail

deps_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/deps"
groups=("$@")
[[ ${#groups[@]} -eq 0 ]] && groups=(build)

wanted=()
for group in "${groups[@]}"; do
    list="$deps_dir/$group.txt"
    if [[ ! -f $list ]]; then
        echo "install-deps: no such group: $group (see $deps_dir)" >&2
        exit 2
    fi
    while read -r package _; do
        [[ -z $package || $package == \#* ]] && continue
        wanted+=("$package")
    done <"$list"
done

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: apt-get not found; please install these packages: ${missing[*]}" >&2
    exit 1
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
# A machine that has never fetched package lists cannot find anything.
if [[ -z $(find /var/lib/apt/lists -maxdepth 1 -name '*Packages*' -print -quit 2>/dev/null) ]] ||
    ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
fi

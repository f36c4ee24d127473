#!/usr/bin/env bash
# Anyone who builds a release's commit gets the release's bytes. The commit
# is cloned twice, at paths of different lengths, and each clone runs
# `make dist` in another time zone, the second starting at least a minute
# after the first; the two SHA256SUMS must be the same. A difference is
# reported by the names of the files that differ.
#   reproducible_test.sh SOURCE-DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlune-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

commit=$(git -C "$source_dir" rev-parse HEAD)
# build DIR TZ: a clone of the commit at DIR, its release in DIR/dist. The
# tests are left out of its native build: they are not in the release.
build() {
  local dir=$1 zone=$2
  git clone -q --no-hardlinks "$source_dir" "$dir"
  git -C "$dir" checkout -q --detach "$commit"
  (cd "$dir" && cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release -DVORLUNE_TESTS=OFF >/dev/null &&
    env -u SOURCE_DATE_EPOCH TZ="$zone" make dist JOBS="$(nproc)" >"$work/$(basename "$dir").log" 2>&1) ||
    fail "make dist in $dir: $(tail -n 20 "$work/$(basename "$dir").log")"
}

first_started=$(date +%s)
build "$work/a" UTC
# The second build's clock must differ from the first's by a minute or
# more, however fast the first was.
while [ $(($(date +%s) - first_started)) -lt 60 ]; do sleep 1; done
build "$work/a-much-longer-path/to/the/second/clone" Pacific/Kiritimati
second="$work/a-much-longer-path/to/the/second/clone"

if ! cmp -s "$work/a/dist/SHA256SUMS" "$second/dist/SHA256SUMS"; then
  # diff exits 1 on a difference: the listing is all that is wanted.
  differing=$({ diff <(sort -k 2 "$work/a/dist/SHA256SUMS") <(sort -k 2 "$second/dist/SHA256SUMS") || true; } |
    awk '/^[<>]/ { print $3 }' | sort -u | tr '\n' ' ')
  fail "two builds of $commit differ in: $differing"
fi
[ "$(wc -l <"$work/a/dist/SHA256SUMS")" -ge 7 ] || fail "the release is incomplete: $(cat "$work/a/dist/SHA256SUMS")"
echo "PASS: the same SHA256SUMS from both builds"

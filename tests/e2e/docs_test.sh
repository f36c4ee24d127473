#!/usr/bin/env bash
# The documents hold together: every relative link in README.md and docs/
# names a file that exists (a moved document must not leave a dead link),
# and every option that `vorlune --help` shows is in the man page.
#   docs_test.sh SOURCE-DIR PATH-TO-VORLUNE
set -euo pipefail
source_dir=$1
vorlune=$2
failures=()

# Links as [text](target "title") and [name]: target; web addresses,
# mail addresses and anchors within the same page are not files.
for doc in "$source_dir/README.md" "$source_dir"/docs/*.md; do
  targets=$( { grep -oE '\]\([^)]+\)' "$doc" | sed -E 's/^\]\(//; s/\)$//' || true
               grep -oE '^\[[^]]+\]: +[^ ]+' "$doc" | sed -E 's/^\[[^]]+\]: +//' || true; } |
             sed -E 's/ +"[^"]*"$//')
  while IFS= read -r target; do
    [ -n "$target" ] || continue
    case "$target" in http://* | https://* | mailto:* | '#'*) continue ;; esac
    file=${target%%#*}
    [ -e "$(dirname "$doc")/$file" ] || failures+=("${doc#"$source_dir"/} links to $target, which does not exist")
  done <<<"$targets"
done

# The man page's source writes a dash as \-.
manual=$(sed 's/\\-/-/g' "$source_dir/packaging/vorlune.6.in")
help=$("$vorlune" --help)
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$manual" || failures+=("$option is in --help but not in the man page")
done

if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "PASS: links and the man page"

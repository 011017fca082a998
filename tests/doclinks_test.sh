#!/usr/bin/env bash
# The manuals hold together: every relative link and picture in README.md and docs/*.md names a
# file that exists, every #anchor a heading of the file it names; every manual in docs/ is linked
# from the README, and every picture in docs/ is shown somewhere.
#   doclinks_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C
cd "${1:?usage: doclinks_test.sh SOURCE_DIR}"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The anchors of a Markdown file's headings, one a line, made as GitHub makes them: lower case,
# every character but a letter, a digit, a space, '-' or '_' left out (here every byte beyond
# ASCII too), each space a '-', and '-1', '-2', ... after a repeated one. Fenced code has none.
anchors() {
  awk '
    /^(```|~~~)/ { fenced = !fenced; next }
    fenced { next }
    /^#+ / {
      text = $0
      sub(/^#+ +/, "", text)
      sub(/ +#+ *$/, "", text)
      sub(/ +$/, "", text)
      text = tolower(text)
      gsub(/[^a-z0-9 _-]/, "", text)
      gsub(/ /, "-", text)
      if (text in seen) print text "-" (++seen[text])
      else { seen[text] = 0; print text }
    }' "$1"
}

# The targets of a Markdown file's links and pictures, one a line: [text](target),
# ![alt](target) and [label]: target, outside fenced and inline code, without a title.
targets() {
  awk '
    /^(```|~~~)/ { fenced = !fenced; next }
    fenced { next }
    /^ ? ? ?\[[^]]+\]: / { sub(/^ *\[[^]]+\]: */, ""); sub(/ .*/, ""); print; next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^)]*\)/)) {
        target = substr(line, RSTART + 2, RLENGTH - 3)
        sub(/^ +/, "", target)
        sub(/ .*/, "", target)
        sub(/^</, "", target)
        sub(/>$/, "", target)
        print target
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

pages=(README.md docs/*.md)
checked=0
linked=()
for page in "${pages[@]}"; do
  dir=$(dirname "$page")
  while IFS= read -r target; do
    [ -n "$target" ] || { fail "$page: a link without a target"; continue; }
    # Addresses on the web are not this check's to follow.
    [[ $target =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]] && continue
    checked=$((checked + 1))
    path=${target%%#*}
    anchor=
    [[ $target == *#* ]] && anchor=${target#*#}
    if [[ $path == /* ]]; then
      fail "$page: '$target' is an absolute path, which no other clone has"
      continue
    fi
    file=$page
    if [ -n "$path" ]; then
      file=$dir/$path
      file=${file#./}
      if [ ! -e "$file" ]; then
        fail "$page: '$target' names no file ($file)"
        continue
      fi
      linked+=("$(realpath -m --relative-to=. "$file")")
    fi
    if [ -n "$anchor" ]; then
      if [[ $file != *.md ]]; then
        fail "$page: '$target' has an anchor, but $file is no Markdown file"
      elif ! anchors "$file" | grep -qxF -- "$anchor"; then
        fail "$page: '$target': $file has no heading with the anchor '#$anchor'"
      fi
    fi
  done < <(targets "$page")
done

is_linked() {
  local wanted=$1 each
  for each in "${linked[@]}"; do [ "$each" = "$wanted" ] && return 0; done
  return 1
}
readme_links=$(targets README.md | sed 's/#.*//')
for manual in docs/*.md; do
  grep -qxF -- "$manual" <<<"$readme_links" || fail "README.md does not link the manual $manual"
done
for picture in docs/*.png docs/*.gif docs/*.jpg docs/*.svg; do
  [ -e "$picture" ] || continue
  is_linked "$picture" || fail "no manual and not the README shows $picture"
done

[ "$failures" -eq 0 ] || {
  echo "$failures faults in the manuals' links and pictures" >&2
  exit 1
}
echo "every link and picture in ${pages[*]} resolves ($checked in all)"

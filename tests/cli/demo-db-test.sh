#!/bin/sh
# est03-demo-db and what stands where its files go: a link at FILE.secret is
# replaced, never written through; a secret it cannot write (a folder in its
# place) leaves no database, half-made or whole, and no temporary file.
# Usage: demo-db-test.sh DEMO_DB_COMMAND WORK_DIR
set -eu
demo=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
unset EST03_ROLE_PASSWORD
fail() { echo "FAIL: $1"; exit 1; }

echo "not a secret" >"$work/victim"
ln -s victim "$work/plant.db.secret"
"$demo" --db "$work/plant.db" --items 20 >/dev/null 2>&1 || fail "no plant beside a link"
[ "$(cat "$work/victim")" = "not a secret" ] || fail "the secret was written through the link"
[ ! -L "$work/plant.db.secret" ] || fail "the link is still there"
grep -q '^ROLE_PASSWORD=' "$work/plant.db.secret" || fail "no secret in its place"
[ "$(stat -c %a "$work/plant.db.secret")" = 600 ] || fail "the secret is readable by others"

mkdir "$work/other.db.secret"
if "$demo" --db "$work/other.db" --items 20 >/dev/null 2>"$work/other.err"; then
    fail "a secret that could not be written ended with status 0"
fi
grep -q "other.db.secret" "$work/other.err" || { cat "$work/other.err"; fail "the secret's path is not named"; }
[ ! -e "$work/other.db" ] || fail "a database without its secret was left"
[ -z "$(ls -A "$work" | grep '^\.est03-' || true)" ] || fail "a temporary file was left"
echo "demo-db: links replaced, no half-made database"

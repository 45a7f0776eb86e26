#!/usr/bin/env bash
# The Debian package as a plant installs it: lintian finds no error, apt
# installs it from the file, the installed programs run from their installed
# paths (a plant made, a report written, the man page and the desktop entry
# found), the example units verify where systemd is, and removing the package
# leaves nothing of it behind. Needs root (apt).
set -uo pipefail
deb=$(realpath "$1")
passed=0
failed=0
check() {   # check "what" command...
  local what=$1
  shift
  if "$@" >/tmp/est03-package-check.log 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "package test FAILED: $what" >&2
    sed 's/^/  /' /tmp/est03-package-check.log >&2
  fi
}
work=$(mktemp -d)
export DEBIAN_FRONTEND=noninteractive

check "lintian reports no error" lintian --fail-on error "$deb"
check "apt installs the package from its file" apt-get install -y -qq --no-install-recommends "$deb"
installed=$(dpkg-query -L est03 2>/dev/null)

for program in kerva-host est03-report est03-sql est03-demo-db; do
  check "$program is /usr/bin/$program" test "$(command -v "$program")" = "/usr/bin/$program"
  check "$program finds its libraries without LD_LIBRARY_PATH" env -u LD_LIBRARY_PATH "/usr/bin/$program" --version
done
check "est03-demo-db makes a plant" env -u LD_LIBRARY_PATH EST03_ROLE_PASSWORD= /usr/bin/est03-demo-db \
  --db "$work/plant.db" --items 3000
check "est03-report writes a PDF and its JSON line" sh -c "env -u LD_LIBRARY_PATH EST03_ROLE_PASSWORD= \
  /usr/bin/est03-report --db '$work/plant.db' --grouping 0 --company 0 --warehouse 0 --output '$work/report.pdf' \
  --quiet > '$work/report.json' 2> '$work/report.err' && grep -q '\"pages\":[1-9]' '$work/report.json' \
  && test ! -s '$work/report.err' && pdfinfo '$work/report.pdf' | grep -q '^Pages:'"
check "kerva-host loads the installed plug-in" env -u LD_LIBRARY_PATH EST03_ROLE_PASSWORD= QT_QPA_PLATFORM=offscreen \
  /usr/bin/kerva-host --db "$work/plant.db" --smoke
check "man finds the page of est03-report" sh -c "man -w est03-report | grep -q '/usr/share/man/man1/est03-report.1.gz'"
check "the man page describes the mail flags" sh -c "zcat /usr/share/man/man1/est03-report.1.gz | grep -q 'mail\\\\-to'"
check "the desktop entry validates" desktop-file-validate /usr/share/applications/kerva-host.desktop
if command -v systemd-analyze >/dev/null; then
  units="$work/units"
  mkdir -p "$units"
  cp /usr/lib/systemd/system/est03-report@.service "$units/est03-report@turno.service"
  cp /usr/lib/systemd/system/est03-report@.timer "$units/est03-report@turno.timer"
  check "systemd-analyze verifies the report units" sh -c "cd '$units' && SYSTEMD_LOG_LEVEL=warning \
    systemd-analyze verify --man=no est03-report@turno.timer est03-report@turno.service 2>&1 | tee /dev/stderr \
    | grep -v 'EnvironmentFile' | (! grep -q .)"
fi

check "apt removes the package" apt-get remove --purge -y -qq est03
left=""
for f in $installed; do
  # Folders others share (/usr/bin, the icon theme's) may stay; ours and every file may not.
  if [ -d "$f" ] && [[ "$f" != *est03* ]]; then continue; fi
  [ -e "$f" ] && left="$left $f"
done
check "nothing of the package is left after removal" test -z "$left"
[ -n "$left" ] && echo "left:$left" >&2
rm -rf "$work"
echo "package test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

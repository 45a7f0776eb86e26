#!/usr/bin/env bash
# The stock report read from a hot standby against the same report on its
# primary: a plant of ITEMS boxes on the primary PRIMARY_DIR (a cluster of
# scripts/pg-cluster), a standby of it, the synthetic and the analytic report
# by line (best of three runs each, alternated), and their ratios.
#   standby-bench.sh BIN_DIR PRIMARY_DIR ITEMS
set -euo pipefail
bin=$1 primary=$2 items=$3
cluster="$(dirname "$0")/../scripts/pg-cluster"
standby=/tmp/est03-bench-standby
work=$(mktemp -d)
port_of() { sed -n 's/.*port=\([0-9]*\).*/\1/p' "$1/conninfo"; }
pport=$(port_of "$primary")
db=est03_bench_standby
trap '"$cluster" stop "$standby"; rm -rf "$work"; psql -q "host=127.0.0.1 port=$pport user=est03 dbname=postgres" -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" 2>/dev/null' EXIT
psql -q "host=127.0.0.1 port=$pport user=est03 dbname=postgres" -c "DROP DATABASE IF EXISTS $db" -c "CREATE DATABASE $db" 2>/dev/null
EST03_ROLE_PASSWORD=bench "$bin/est03-demo-db" --db "postgresql://est03@127.0.0.1:$pport/$db" --items "$items" >/dev/null
psql -q "host=127.0.0.1 port=$pport user=est03 dbname=$db" -c "VACUUM ANALYZE"
"$cluster" standby "$standby" "$primary" >/dev/null
sport=$(port_of "$standby")

seconds() {   # seconds URI ARGS..: one run's wall time
  local uri=$1 start end
  shift
  start=$(date +%s.%N)
  "$bin/est03-report" --db "$uri" --output "$work/r.pdf" --quiet "$@" >"$work/r.json" \
    || { echo "standby-bench: the report failed on $uri" >&2; exit 1; }
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }"
}
best() { sort -g | head -n 1; }

echo "standby against primary, $items boxes (best of 3, alternated)"
printf '%-10s %10s %10s %8s %s\n' report primary standby ratio goal
for kind in synthetic analytic; do
  args=(--grouping 0)
  [ "$kind" = analytic ] && args+=(--analytic)
  p=() s=()
  for n in 1 2 3; do
    p+=("$(seconds "postgresql://est03@127.0.0.1:$pport/$db" "${args[@]}")")
    s+=("$(seconds "postgresql://est03@127.0.0.1:$sport/$db" "${args[@]}")")
  done
  grep -q '"standby"' "$work/r.json" || { echo "standby-bench: the last run did not read the standby" >&2; exit 1; }
  bp=$(printf '%s\n' "${p[@]}" | best)
  bs=$(printf '%s\n' "${s[@]}" | best)
  printf '%-10s %9.2fs %9.2fs %7.2fx %s\n' "$kind" "$bp" "$bs" "$(awk "BEGIN { print $bs / $bp }")" "<= 1.1"
  echo "  the standby's run: $(cat "$work/r.json")"
done

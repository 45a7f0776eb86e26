#!/bin/sh
# Reports read from a hot standby: a standby of the test server (streaming,
# made by pg_basebackup -R) gives every grouping the figures and the files the
# primary gives, the primary itself gives them with every transaction
# read-only (nothing writes), a change on the primary shows on the standby
# once replayed, --max-lag refuses stale data, a two-host URI falls back to
# the primary when the standby is gone, a run whose standby stops midway
# fails whole, eight runs at once equal their solo runs, and the host opens
# the EST03 screen on the standby, whose Visualiza and Exportar read it.
#   standby-test.sh EST03_DEMO_DB EST03_REPORT KERVA_HOST PG_CLUSTER_SCRIPT PRIMARY_DIR WORK_DIR SCREEN_TESTS
set -eu
demo=$1 report=$2 host=$3 cluster=$4 primary=$5 work=$6 screen_tests=$7
rm -rf "$work"
mkdir -p "$work"
standby=/tmp/est03-standby-$$
cleanup() { "$cluster" stop "$standby"; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

port_of() { sed -n 's/.*port=\([0-9]*\).*/\1/p' "$1/conninfo"; }
pport=$(port_of "$primary")
db=est03_standby_$$
psql -q "host=127.0.0.1 port=$pport user=est03 dbname=postgres" -c "DROP DATABASE IF EXISTS $db" -c "CREATE DATABASE $db"
trap 'cleanup; psql -q "host=127.0.0.1 port=$pport user=est03 dbname=postgres" -c "DROP DATABASE IF EXISTS $db WITH (FORCE)"' EXIT
EST03_ROLE_PASSWORD=standby-test "$demo" --db "postgresql://est03@127.0.0.1:$pport/$db" --items 1500 --seed 5 >/dev/null
"$cluster" standby "$standby" "$primary" >/dev/null
sport=$(port_of "$standby")
P="postgresql://est03@127.0.0.1:$pport/$db"
S="postgresql://est03@127.0.0.1:$sport/$db"
sql() { psql -qAt "$1" -c "$2"; }
[ "$(sql "$S" 'SELECT pg_is_in_recovery()')" = t ] || fail "the standby is not in recovery"

# IN-list values the plant has.
# The SIF numbers and species of boxes of one species: filtered by both lists, they stay.
species=$(sql "$P" "SELECT max(\"ESPECIE_MOVIMENTO\") FROM \"KERVA\".\"V_POSICAO_ETIQUETA\" WHERE \"CODIGO_SIF\" IS NOT NULL")
sif=$(sql "$P" "SELECT string_agg(s, ',') FROM (SELECT DISTINCT \"CODIGO_SIF\"::text s FROM \"KERVA\".\"V_POSICAO_ETIQUETA\" WHERE \"ESPECIE_MOVIMENTO\" = '$species' AND \"CODIGO_SIF\" IS NOT NULL ORDER BY 1 LIMIT 2) x")
# A product mix with boxes in stock, and slaughter lots of boxes in stock.
mix=$(sql "$P" "SELECT min(I.\"ID_PRODUTO_MIX\") FROM \"KERVA_VEN\".\"PRODUTO_MIX_ITEM\" I JOIN \"KERVA\".\"V_POSICAO_ETIQUETA\" V ON V.\"SEQUENCIAL_PRODUTO\" = I.\"SEQUENCIAL_PRODUTO\"")
lots=$(sql "$P" "SELECT string_agg(s, ',') FROM (SELECT DISTINCT L.\"NUMERO_LOTE\"::text s FROM \"KERVA_PCP\".\"QUARTEIO\" Q JOIN \"KERVA_PEC\".\"REGISTRO_ABATE\" R ON R.\"ID_REGISTRO_ABATE\" = Q.\"ID_REGISTRO_ABATE\" JOIN \"KERVA_PEC\".\"LOTE_ABATE\" L ON L.\"ID_LOTE_ABATE\" = R.\"ID_LOTE_ABATE\" JOIN \"KERVA\".\"V_POSICAO_ETIQUETA\" V ON V.\"ID\" = Q.\"ID_LOTE_ENTRADA\" ORDER BY 1 LIMIT 3) x")
[ -n "$sif" ] && [ -n "$species" ] && [ -n "$mix" ] && [ -n "$lots" ] || fail "the plant has no SIF, species, mix or lots to filter by"

# The JSON line without what names the server and the time of the data.
figures() { sed 's/,"standby".*}/}/; s/"output":"[^"]*"//'; }

attempt() {   # attempt NAME URI ARGS..: NAME.json, .csv, .err and .status (server options in $pgoptions)
  name=$1 uri=$2
  shift 2
  status=0
  env PGOPTIONS="${pgoptions:-}" "$report" --db "$uri" --output "$work/$name.csv" --quiet \
    --emitted '2026-01-02 03:04:05' "$@" \
    >"$work/$name.json" 2>"$work/$name.err" || status=$?
  echo $status >"$work/$name.status"
}
run() {   # the same, and it must write its report
  attempt "$@"
  [ "$(cat "$work/$1.status")" -eq 0 ] || fail "$1 on $2: $(cat "$work/$1.err")"
}

compared=0
for g in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
  for kind in synthetic analytic filtered lots mix; do
    case $kind in
      synthetic) set -- --grouping "$g" ;;
      analytic) set -- --grouping "$g" --analytic ;;
      filtered) set -- --grouping "$g" --analytic --sif "$sif" --species "$species" ;;
      lots) set -- --grouping "$g" --lots "$lots" ;;
      mix) set -- --grouping "$g" --analytic --mix "$mix" ;;
    esac
    # The slaughter classification is a grouping of tendal products only.
    [ "$g" -eq 11 ] && set -- "$@" --types tendal
    pgoptions='-c default_transaction_read_only=on' attempt "p$g$kind" "$P" "$@"
    attempt "s$g$kind" "$S" "$@"
    p=$work/p$g$kind s=$work/s$g$kind
    # The same report, or the same refusal (a filter that leaves no box).
    [ "$(cat "$p.status")" = "$(cat "$s.status")" ] && cmp -s "$p.err" "$s.err" \
      || fail "grouping $g $kind: exit $(cat "$p.status") on the primary ($(cat "$p.err")), $(cat "$s.status") on the standby ($(cat "$s.err"))"
    case $(cat "$p.status") in
      0) ;;
      2) compared=$((compared + 1)); continue ;;
      *) fail "grouping $g $kind: $(cat "$p.err")" ;;
    esac
    [ "$(figures <"$p.json")" = "$(figures <"$s.json")" ] \
      || fail "grouping $g $kind: $(cat "$p.json") on the primary, $(cat "$s.json") on the standby"
    cmp -s "$p.csv" "$s.csv" || fail "grouping $g $kind: the CSV files differ"
    grep -q '"standby":"127.0.0.1:'"$sport"'"' "$s.json" || fail "the standby's JSON line does not say so"
    ! grep -q '"standby"' "$p.json" || fail "the primary's JSON line says standby"
    compared=$((compared + 1))
  done
done
for kind in filtered lots mix; do
  grep -q '"boxes":[1-9]' "$work/s0$kind.json" || fail "the IN-list filters left no box: $(cat "$work/s0$kind.json")"
done

# The host and its session on the standby: it writes its session parameters
# for the library, which the session holds itself, and opens the EST03 screen.
EST03_ROLE_PASSWORD=standby-test QT_QPA_PLATFORM=offscreen "$host" --db "$S" --smoke >"$work/host.out" 2>&1 \
  || fail "kerva-host on the standby: $(cat "$work/host.out")"
grep -q "smoke run passed" "$work/host.out" || fail "kerva-host on the standby: $(cat "$work/host.out")"

# The EST03 screen on the standby, on a session opened as the host opens it:
# Visualiza shows the report, Exportar writes the workbook est03-report
# writes from the primary (the test's own program, in process).
EST03_ROLE_PASSWORD=standby-test EST03_STANDBY_DB="$S" EST03_PRIMARY_DB="$P" QT_QPA_PLATFORM=offscreen \
  "$screen_tests" --gtest_filter='StandbyScreenTest.*' >"$work/screen.out" 2>&1 \
  || fail "the EST03 screen on the standby: $(tail -40 "$work/screen.out")"
grep -q '^\[  PASSED  \] 1 test' "$work/screen.out" || fail "the EST03 screen on the standby did not run: $(tail -20 "$work/screen.out")"

# Eight runs at once, split over primary and standby, equal their solo runs.
for n in 1 2 3 4 5 6 7 8; do
  uri=$P; [ $((n % 2)) -eq 0 ] && uri=$S
  g=$n
  ( run "c$n" "$uri" --grouping "$g" --analytic ) &
done
wait
for n in 1 2 3 4 5 6 7 8; do
  g=$n
  cmp -s "$work/c$n.csv" "$work/s${g}analytic.csv" || fail "run $n of eight at once differs from its solo run"
done

# A change on the primary (a kilo more in every box) reaches the standby's
# report once replayed, and the data's time moves.
boxes() { sed 's/.*"boxes":\([0-9]*\).*/\1/' "$1"; }
weight() { sed 's/.*"weight":\([0-9.]*\).*/\1/' "$1"; }
before=$(boxes "$work/s0synthetic.json")
sql "$P" "UPDATE \"KERVA_PCP\".\"LOTE_ENTRADA\" SET \"PESO\" = \"PESO\" + 1"
# Replayed: the standby's replay position reaches the primary's position
# after the change, however long a loaded machine takes, as long as it moves;
# a replay that stands still for a minute fails, saying where it stands.
total='SELECT sum("PESO") FROM "KERVA_PCP"."LOTE_ENTRADA"'
target=$(sql "$P" "SELECT pg_current_wal_lsn()")
last="" still=0
until [ "$(sql "$S" "SELECT pg_last_wal_replay_lsn() >= '$target'::pg_lsn")" = t ]; do
  now=$(sql "$S" "SELECT pg_last_wal_replay_lsn()")
  if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0 last=$now; fi
  [ $still -lt 600 ] || fail "the standby did not replay the change: its replay stands at $now" \
    "(received $(sql "$S" "SELECT pg_last_wal_receive_lsn()")), the change ends at $target on the primary"
  sleep 0.1
done
[ "$(sql "$S" "$total")" = "$(sql "$P" "$total")" ] || fail "the standby replayed past the change, yet its rows differ"
run after "$S" --grouping 0
expected=$(awk "BEGIN { printf \"%.3f\", $(weight "$work/s0synthetic.json") + $before }")
[ "$(weight "$work/after.json")" = "$expected" ] || fail "the standby's report weighs $(weight "$work/after.json") kg, not $expected"
data_time() { sed 's/.*"data_time":"\([^"]*\)".*/\1/' "$1"; }
[ "$(data_time "$work/after.json")" \> "$(data_time "$work/s0synthetic.json")" ] \
  || [ "$(data_time "$work/after.json")" = "$(data_time "$work/s0synthetic.json")" ] || fail "the data's time went back"

# A standby lagging more than --max-lag: its own exit status, no file. The
# standby stops replaying; a change on the primary makes it fall behind.
sql "$S" "SELECT pg_wal_replay_pause()" >/dev/null
sql "$P" "UPDATE \"KERVA_FIS\".\"EMPRESA\" SET \"RAZAO_SOCIAL\" = \"RAZAO_SOCIAL\""
# Received and not replayed: the standby knows it is behind; then more than a second passes.
i=0
until [ "$(sql "$S" "SELECT pg_last_wal_receive_lsn() > pg_last_wal_replay_lsn()")" = t ]; do
  i=$((i + 1)); [ $i -lt 300 ] || fail "the standby did not receive the change"; sleep 0.1
done
sleep 2
set +e
"$report" --db "$S" --grouping 0 --output "$work/lag.csv" --max-lag 1 --quiet >"$work/lag.json" 2>"$work/lag.err"
status=$?
set -e
sql "$S" "SELECT pg_wal_replay_resume()" >/dev/null
[ $status -eq 4 ] || fail "--max-lag on a stale standby: exit $status ($(cat "$work/lag.err"))"
grep -q "behind its primary" "$work/lag.err" || fail "--max-lag says: $(cat "$work/lag.err")"
[ ! -e "$work/lag.csv" ] || fail "--max-lag left a file"

# A run the standby cancels to replay its primary's changes: the report reads
# one moment, which the primary's vacuum takes away while the standby may not
# wait (max_standby_streaming_delay 0); the run ends in exit 1, no file, and a
# sentence saying what to set on the standby.
sql "$S" "ALTER SYSTEM SET max_standby_streaming_delay = 0" >/dev/null
sql "$S" "SELECT pg_reload_conf()" >/dev/null
conflicted=""
for attempt in 1 2 3; do
  (for i in $(seq 1 150); do
     sql "$P" "UPDATE \"KERVA_PCP\".\"LOTE_ENTRADA\" SET \"PESO\" = \"PESO\" WHERE \"ID\" % 7 = $((i % 7))" >/dev/null
     sql "$P" "VACUUM \"KERVA_PCP\".\"LOTE_ENTRADA\"" >/dev/null
     sleep 0.1
   done) &
  vacuums=$!
  set +e
  "$report" --db "$S" --grouping 6 --analytic --output "$work/conflict.xlsx" --quiet >/dev/null 2>"$work/conflict.err"
  status=$?
  set -e
  kill $vacuums 2>/dev/null || true
  wait $vacuums 2>/dev/null || true
  rm -f "$work/conflict.xlsx"
  [ $status -eq 0 ] && continue   # it ended before the primary's changes reached it: again
  conflicted=yes
  break
done
sql "$S" "ALTER SYSTEM RESET max_standby_streaming_delay" >/dev/null
sql "$S" "SELECT pg_reload_conf()" >/dev/null
[ -n "$conflicted" ] || fail "no run met a replay conflict in three attempts"
[ $status -eq 1 ] || fail "a run the standby cancelled: exit $status: $(cat "$work/conflict.err")"
grep -q "hot_standby_feedback" "$work/conflict.err" || fail "a run the standby cancelled says: $(cat "$work/conflict.err")"
[ -z "$(ls -A "$work" | grep '^\.est03-\|conflict\.xlsx')" ] || fail "a run the standby cancelled left a file"

# The standby stopped while a run reads from it: the run is held (SIGSTOP) as
# soon as its session on the standby has sent a statement (held while its
# connection is still being set up, it would fail as one that cannot connect),
# the standby stops, and the run, let go, ends with the lost-connection
# message, exit 1 and no file.
"$report" --db "$S" --grouping 4 --analytic --output "$work/mid.pdf" --quiet >/dev/null 2>"$work/mid.err" &
pid=$!
held=""
while kill -0 $pid 2>/dev/null; do
  cport=$(ss -Htnp state established "( dport = :$sport )" | grep "pid=$pid," | awk '{print $3}' | sed 's/.*://' | head -n 1)
  if [ -n "$cport" ] && kill -STOP $pid 2>/dev/null; then
    if [ "$(sql "$S" "SELECT count(*) FROM pg_stat_activity WHERE client_port = $cport AND query <> ''")" != 0 ]; then
      held=yes
      break
    fi
    kill -CONT $pid
  fi
  sleep 0.01
done
[ -n "$held" ] || fail "the run ended before it could be held: $(cat "$work/mid.err")"
"$cluster" stop "$standby"
kill -CONT $pid
set +e
wait $pid
status=$?
set -e
[ $status -eq 1 ] || fail "a run whose standby stopped midway: exit $status: $(cat "$work/mid.err")"
[ ! -e "$work/mid.pdf" ] && [ -z "$(ls -A "$work" | grep '^\.est03-')" ] || fail "a run whose standby stopped left a file"
grep -q "ORA-03113\|ORA-03114" "$work/mid.err" || fail "a run whose standby stopped says: $(cat "$work/mid.err")"
[ "$(grep -c '^est03-report:' "$work/mid.err")" -eq 1 ] || fail "a run whose standby stopped says more than one error: $(cat "$work/mid.err")"

# The standby gone: a run on it fails with the lost-connection message and
# leaves no file; a two-host URI that prefers a standby reads from the primary.
set +e
"$report" --db "$S" --grouping 0 --output "$work/gone.csv" --quiet >/dev/null 2>"$work/gone.err"
status=$?
set -e
[ $status -eq 1 ] && [ ! -e "$work/gone.csv" ] || fail "a run on a stopped standby: exit $status"
grep -q "ORA-12154\|ORA-03114" "$work/gone.err" || fail "a run on a stopped standby says: $(cat "$work/gone.err")"
run fallback "postgresql://est03@127.0.0.1:$sport,127.0.0.1:$pport/$db?target_session_attrs=prefer-standby" --grouping 0
[ "$(weight "$work/fallback.json")" = "$expected" ] || fail "the two-host run read $(weight "$work/fallback.json") kg"
! grep -q '"standby"' "$work/fallback.json" || fail "the fallback run says standby"
echo "standby: $compared reports equal on primary and standby"

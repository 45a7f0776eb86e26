#!/bin/sh
# est03-screenshots on Qt's offscreen platform: every picture of a small demo
# plant; on an empty plant, the report that stops with a message instead of a
# preview is named as missing and the run ends non-zero, the others are taken.
# Usage: screenshots-test.sh DEMO_DB_COMMAND SCREENSHOTS_COMMAND WORK_DIR
set -eu
demo=$1 shots=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen EST03_ROLE_PASSWORD=

"$demo" --db "$work/plant.db" --items 2000 --force >/dev/null 2>&1
"$shots" --db "$work/plant.db" --out "$work/full" --wait 60 >"$work/full.out" 2>"$work/full.err" || {
    cat "$work/full.err"; echo "FAIL: est03-screenshots failed on a demo plant"; exit 1; }
for p in erro estoque-padrao estoque-lote-abate estoque-camara-endereco relatorio-linha-sintetico \
         relatorio-contrato-analitico relatorio-produto-sif relatorio-camara-endereco-analitico \
         relatorio-produto-pagina-2 relatorio-grupo-analitico pesquisa-marcacao; do
    [ "$(head -c 4 "$work/full/$p.png" 2>/dev/null | tail -c 3)" = PNG ] || { echo "FAIL: no picture $p.png"; exit 1; }
done

"$demo" --db "$work/empty.db" --items 0 --force >/dev/null 2>&1
if "$shots" --db "$work/empty.db" --out "$work/empty" --wait 2 >"$work/empty.out" 2>"$work/empty.err"; then
    echo "FAIL: a missing picture ended with status 0"; exit 1
fi
grep -q "no picture relatorio-camara-endereco-analitico.png" "$work/empty.err" || {
    cat "$work/empty.err"; echo "FAIL: the missing picture is not named"; exit 1; }
test -s "$work/empty/pesquisa-marcacao.png" || { echo "FAIL: the pictures after the missing one were not taken"; exit 1; }
echo "screenshots: every picture, and a missing one named"

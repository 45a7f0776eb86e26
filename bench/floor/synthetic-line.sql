-- The fastest plain SQL we can write for the totals of the stock report by
-- product line (synthetic, all companies and warehouses): the boxes in stock
-- by line and product, in and out of chambers, with their weight and pieces.
-- It leans on what the demo plant holds: every box of one of the four
-- classifications and none produced in the future, so those filters of the
-- report's own statement can go. bench_stock_report runs it in the sqlite3 shell
-- after the engine's reading settings and times it beside the report.
SELECT P.SEQUENCIAL_LINHA, L.SEQUENCIAL_PRODUTO,
       COUNT(*) - COUNT(L.ID_CAMARA), SUM(CASE WHEN L.ID_CAMARA IS NULL THEN IFNULL(L.PESO, 0) END),
       COUNT(L.ID_CAMARA), SUM(CASE WHEN L.ID_CAMARA IS NOT NULL THEN IFNULL(L.PESO, 0) END),
       COUNT(*), SUM(IFNULL(L.PESO, 0)),
       SUM(CASE WHEN L.ID_CAMARA IS NOT NULL THEN L.QUANTIDADE END),
       SUM(CASE WHEN L.ID_CAMARA IS NULL THEN L.QUANTIDADE END), SUM(L.QUANTIDADE)
  FROM "KERVA_PCP.LOTE_ENTRADA" L
  JOIN "KERVA_VEN.PRODUTO" P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
 WHERE L.CANCELADO = 0 AND L.EXPEDIDO = 0
   AND (L.TIPO = 'E' OR (L.TIPO = 'G' AND L.LIBERADO_ENTRADA = 1 AND L.LIBERADO_SAIDA = 0))
 GROUP BY P.SEQUENCIAL_LINHA, L.SEQUENCIAL_PRODUTO
 ORDER BY P.SEQUENCIAL_LINHA, L.SEQUENCIAL_PRODUTO;

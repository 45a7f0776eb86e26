-- The fastest plain SQL we can write for the label list of one product in the
-- analytic stock report by product line (all companies and warehouses): the
-- product's boxes in stock, in the list's order (production day). As the
-- synthetic floor, it leans on what the demo plant holds: every box of one of
-- the four classifications, none produced in the future, none blocked in a
-- way the report's defaults would leave out. bench_stock_report binds :product
-- and reads every row in process, beside the report's own statement.
SELECT L.ID, L.PESO, L.NUMERO_CAIXA, L.DIA_PRODUCAO
  FROM "KERVA_PCP.LOTE_ENTRADA" L
 WHERE L.CANCELADO = 0 AND L.EXPEDIDO = 0 AND L.SEQUENCIAL_PRODUTO = :product
   AND (L.TIPO = 'E' OR (L.TIPO = 'G' AND L.LIBERADO_ENTRADA = 1 AND L.LIBERADO_SAIDA = 0))
 ORDER BY L.DIA_PRODUCAO

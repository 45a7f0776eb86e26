-- The host's packages on PostgreSQL: a package function is a function of its
-- schema named "PACKAGE.FUNCTION". What the server keeps per session (the
-- company, the granted roles, the pending accounting inconsistencies) lives in
-- session settings and session tables.

-- The stock position: the production day of each item (the item keeps its time).
CREATE OR REPLACE VIEW "KERVA"."V_POSICAO_ETIQUETA" AS
SELECT L."ID", L."TIPO", L."TIPO_CLASSIFICACAO", L."CANCELADO", L."EXPEDIDO", L."LIBERADO_ENTRADA",
       L."LIBERADO_SAIDA", L."BLOQUEADO", L."SEQUENCIAL_PRODUTO", P."CODIGO_PRODUTO",
       P."DESCRICAO" AS "DESCRICAO_PRODUTO", P."CODIGO_MATERIAL", P."SEQUENCIAL_LINHA", L."PESO", L."QUANTIDADE",
       L."NUMERO_CAIXA", date_trunc('day', L."DATA_PRODUCAO")::timestamp(0) AS "DATA_PRODUCAO", L."DATA_ETIQUETA",
       L."DATA_VALIDADE", L."DATA_MOVIMENTACAO_SAIDA",
       L."CODIGO_ALMOXARIFADO", L."ID_CAMARA", L."ID_ENDERECO_ALMOXARIFADO", L."ID_PALLET", L."ID_ORDEM_VENDA",
       L."CODIGO_SIF", L."ESPECIE_MOVIMENTO", P."ID_TIPO_CONSERVACAO", L."ID_ITEM_TABELA_PCP", L."ID_TABELA_PCP",
       L."ID_NOMENCLATURA_ABATE"
  FROM "KERVA_PCP"."LOTE_ENTRADA" L
  JOIN "KERVA_VEN"."PRODUTO" P ON P."SEQUENCIAL_PRODUTO" = L."SEQUENCIAL_PRODUTO";
-- The boxes still in stock by product and production day, as the view shows
-- the day: a product's list for one day reads that day's boxes only.
CREATE INDEX IF NOT EXISTS "LOTE_ENTRADA_ESTOQUE" ON "KERVA_PCP"."LOTE_ENTRADA"
  ("TIPO", "SEQUENCIAL_PRODUTO", (date_trunc('day', "DATA_PRODUCAO")::timestamp(0)))
  WHERE "CANCELADO" = 0 AND "EXPEDIDO" = 0;

CREATE OR REPLACE FUNCTION "KERVA"."PKG_KERVA.SET_EMPRESA"(empresa numeric) RETURNS void
LANGUAGE sql AS $$ SELECT set_config('kerva.empresa', coalesce(empresa::text, ''), false) $$;
CREATE OR REPLACE FUNCTION "KERVA"."PKG_KERVA.GET_EMPRESA"() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('kerva.empresa', true), '')::numeric $$;

CREATE OR REPLACE FUNCTION "KERVA"."SET_NLS_PARAMETERS"() RETURNS void
LANGUAGE sql AS $$
  SELECT set_config('est03.nls_decimal', ',', false), set_config('est03.nls_date_format', 'DD/MM/YYYY', false) $$;

-- SET ROLE name IDENTIFIED BY password: the stored password is salt$digest,
-- the digest 20 000 rounds of SHA-256 over the previous value and the salt.
CREATE OR REPLACE FUNCTION public.ora_set_role(role text, password text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  stored text;
  salt bytea;
  h bytea;
BEGIN
  SELECT "VALUE" INTO stored FROM "KERVA"."SERVER_SETTINGS" WHERE "NAME" = 'ROLE_PASSWORD:' || upper(role);
  IF stored IS NULL THEN
    RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', upper(role);
  END IF;
  salt := decode(split_part(stored, '$', 1), 'hex');
  h := salt || convert_to(coalesce(password, ''), 'UTF8');
  FOR i IN 1..20000 LOOP
    h := sha256(h || salt);
  END LOOP;
  IF encode(h, 'hex') <> split_part(stored, '$', 2) THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', upper(role);
  END IF;
  PERFORM set_config('kerva.roles', coalesce(current_setting('kerva.roles', true), '') || ',' || upper(role), false);
END $$;

CREATE OR REPLACE FUNCTION "KERVA"."PERMISSAO_EMPRESA"(empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  -- A user without rows sees every company.
  SELECT CASE WHEN count(*) = 0 OR count(*) FILTER (WHERE "CODIGO_EMPRESA" = empresa) > 0 THEN 1 ELSE 0 END
    FROM "KERVA"."USUARIO_EMPRESA" WHERE "USUARIO" = est03.ora_user() $$;

CREATE OR REPLACE FUNCTION "KERVA"."SO_NUMERO"(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(regexp_replace(v, '[^0-9]', '', 'g'), '') $$;

CREATE OR REPLACE FUNCTION "KERVA_PCP"."NUMERO_REFERENCIA_CLIENTE"(ordem numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT "NUMERO_REFERENCIA_CLIENTE" FROM "KERVA_VEN"."ORDEM_VENDA" WHERE "ID_ORDEM_VENDA" = ordem $$;

-- The code laid over the company's mask ('#' takes the next character), or as it is.
CREATE OR REPLACE FUNCTION "KERVA_PCP"."PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE"(empresa numeric, codigo text)
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  mask text;
  out text := '';
  k int := 1;
BEGIN
  SELECT "MASCARA_RASTREABILIDADE" INTO mask FROM "KERVA_PCP"."PARAMETROS" WHERE "CODIGO_EMPRESA" = empresa;
  IF mask IS NULL OR length(mask) - length(replace(mask, '#', '')) <> coalesce(length(codigo), 0) THEN
    RETURN codigo;
  END IF;
  FOR i IN 1..length(mask) LOOP
    IF substr(mask, i, 1) = '#' THEN
      out := out || substr(codigo, k, 1);
      k := k + 1;
    ELSE
      out := out || substr(mask, i, 1);
    END IF;
  END LOOP;
  RETURN nullif(out, '');
END $$;

-- A separation-lot label: DD, MM, AAAA, AA of the date, P the product, S the sequence (3 digits).
CREATE OR REPLACE FUNCTION "KERVA_PCP"."PKG_LOTE_SEPARACAO.ETIQUETA_LOTE"(data timestamp, produto text,
                                                                          sequencia numeric, formato text)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  f text := coalesce(nullif(formato, ''), 'DDMMAA-P-S');
  out text := '';
  i int := 1;
BEGIN
  IF data IS NULL THEN
    RETURN NULL;
  END IF;
  WHILE i <= length(f) LOOP
    IF substr(f, i, 4) = 'AAAA' THEN
      out := out || to_char(data, 'YYYY'); i := i + 4;
    ELSIF substr(f, i, 2) = 'DD' THEN
      out := out || to_char(data, 'DD'); i := i + 2;
    ELSIF substr(f, i, 2) = 'MM' THEN
      out := out || to_char(data, 'MM'); i := i + 2;
    ELSIF substr(f, i, 2) = 'AA' THEN
      out := out || to_char(data, 'YY'); i := i + 2;
    ELSIF substr(f, i, 1) = 'P' THEN
      out := out || coalesce(produto, ''); i := i + 1;
    ELSIF substr(f, i, 1) = 'S' THEN
      out := out || lpad(sequencia::bigint::text, 3, '0'); i := i + 1;
    ELSE
      out := out || substr(f, i, 1); i := i + 1;
    END IF;
  END LOOP;
  RETURN out;
END $$;

-- On-line accounting: a failure leaves its inconsistencies pending for the
-- session and raises an error marked CTB_ONLINE. The pending rows must outlive
-- the failed statement, which the server rolls back whole: they are written by
-- a second connection of the server to itself (dblink), keyed by the session.
CREATE EXTENSION IF NOT EXISTS dblink;
CREATE TABLE IF NOT EXISTS "KERVA_FIS"."PENDENCIA_CONTABIL" (
    "SESSAO"    integer NOT NULL,
    "ORDEM"     serial,
    "ESPECIE"   varchar(10),
    "DOCUMENTO" varchar(30),
    "DESCRICAO" varchar(4000),
    "DATA"      timestamp(0)
);

CREATE OR REPLACE FUNCTION "KERVA_FIS"."PKG_CONTABILIZACAO.CONTABILIZA"(especie text, documento text, descricao text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM dblink_exec(format('dbname=%s host=%s port=%s user=%s', current_database(),
                             coalesce(host(inet_server_addr()), 'localhost'), inet_server_port(), current_user),
                      format('INSERT INTO "KERVA_FIS"."PENDENCIA_CONTABIL" ("SESSAO", "ESPECIE", "DOCUMENTO", '
                             '"DESCRICAO", "DATA") VALUES (%s, %L, %L, %L, %L)',
                             pg_backend_pid(), especie, documento, descricao, est03.ora_sysdate()));
  RAISE EXCEPTION 'ORA-20001: CTB_ONLINE - Inconsistências na contabilização on-line do documento %', documento;
END $$;

CREATE OR REPLACE FUNCTION "KERVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"() RETURNS void
LANGUAGE sql AS $$
  INSERT INTO pg_temp."KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"
         ("ID", "DATA", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO", "CODIGO_EMPRESA", "USUARIO", "CHAVE")
  SELECT row_number() OVER (ORDER BY "ORDEM"), "DATA", "ESPECIE", "DOCUMENTO", "DESCRICAO",
         "KERVA"."PKG_KERVA.GET_EMPRESA"(), est03.ora_user(), row_number() OVER (ORDER BY "ORDEM")::text
    FROM "KERVA_FIS"."PENDENCIA_CONTABIL" WHERE "SESSAO" = pg_backend_pid() $$;

CREATE OR REPLACE FUNCTION "KERVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"() RETURNS void
LANGUAGE sql AS $$ DELETE FROM "KERVA_FIS"."PENDENCIA_CONTABIL" WHERE "SESSAO" = pg_backend_pid() $$;

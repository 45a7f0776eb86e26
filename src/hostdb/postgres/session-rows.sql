-- Rows each session keeps for itself (the session parameters the host writes
-- for the library, the IN-lists of the session's statements), held in the
-- session's settings (est03.session_rows), so that the host, the screens and
-- the reports write nothing on the server and run on a hot standby too. A
-- view's comment names its setting for the front-end, which turns INSERT and
-- DELETE on the view into changes of it.
CREATE OR REPLACE VIEW "KERVA"."CLAUSULA_IN" AS
SELECT (r->>0)::numeric AS "CHAVE", (r->>1)::numeric AS "NUMERO", (r->>2)::timestamp(0) AS "DATA",
       (r->>3)::varchar(4000) AS "CARACTER"
  FROM est03.session_rows('est03.clausula_in') r;
COMMENT ON VIEW "KERVA"."CLAUSULA_IN" IS 'est03.session_rows:est03.clausula_in';
-- A database made when the session parameters were a table keeps the table.
DO $$
BEGIN
  IF to_regclass('"KERVA"."KERVA_SESSION"') IS NULL THEN
    CREATE VIEW "KERVA"."KERVA_SESSION" AS
    SELECT (r->>0)::varchar(100) AS "NAME", (r->>1)::varchar(4000) AS "C_VALUE", (r->>2)::numeric AS "N_VALUE"
      FROM est03.session_rows('est03.kerva_session') r;
    COMMENT ON VIEW "KERVA"."KERVA_SESSION" IS 'est03.session_rows:est03.kerva_session';
  END IF;
END $$;

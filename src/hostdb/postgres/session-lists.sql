-- The IN-lists of the session's statements: rows the session holds in a
-- setting (est03.session_rows), so that a report writes nothing on the server
-- and runs on a hot standby too. The comment names the setting for the
-- front-end, which turns INSERT and DELETE on the view into changes of it.
CREATE OR REPLACE VIEW "KERVA"."CLAUSULA_IN" AS
SELECT (r->>0)::numeric AS "CHAVE", (r->>1)::numeric AS "NUMERO", (r->>2)::timestamp(0) AS "DATA",
       (r->>3)::varchar(4000) AS "CARACTER"
  FROM est03.session_rows('est03.clausula_in') r;
COMMENT ON VIEW "KERVA"."CLAUSULA_IN" IS 'est03.session_rows:est03.clausula_in';

-- The IN-lists of the session's statements, private to each database session
-- as the server's global temporary tables. (On PostgreSQL the session holds
-- them in a setting: postgres/session-lists.sql.)
CREATE TEMP TABLE IF NOT EXISTS "KERVA.CLAUSULA_IN" (
    CHAVE    NUMBER NOT NULL,
    NUMERO   NUMBER,
    DATA     DATE,
    CARACTER VARCHAR2(4000)
);
CREATE INDEX IF NOT EXISTS temp."KERVA.CLAUSULA_IN_CHAVE" ON "KERVA.CLAUSULA_IN" (CHAVE);

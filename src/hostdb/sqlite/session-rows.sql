-- Rows each database session keeps for itself, as the server's global
-- temporary tables: the session parameters the host writes for the library,
-- and the IN-lists of the session's statements. (On PostgreSQL the session
-- holds them in settings: postgres/session-rows.sql.)
CREATE TEMP TABLE IF NOT EXISTS "KERVA.KERVA_SESSION" (
    NAME    VARCHAR2(100) NOT NULL,
    C_VALUE VARCHAR2(4000),
    N_VALUE NUMBER
);
CREATE TEMP TABLE IF NOT EXISTS "KERVA.CLAUSULA_IN" (
    CHAVE    NUMBER NOT NULL,
    NUMERO   NUMBER,
    DATA     DATE,
    CARACTER VARCHAR2(4000)
);
CREATE INDEX IF NOT EXISTS temp."KERVA.CLAUSULA_IN_CHAVE" ON "KERVA.CLAUSULA_IN" (CHAVE);

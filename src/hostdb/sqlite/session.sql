-- Private to each database session, as the server's global temporary tables.
CREATE TEMP TABLE IF NOT EXISTS "KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO" (
    ID             NUMBER,
    DATA           DATE,
    CHAVE          VARCHAR2(30),
    ESPECIE        VARCHAR2(10),
    DOCUMENTO      VARCHAR2(30),
    DESCRICAO_ERRO VARCHAR2(4000),
    CODIGO_EMPRESA NUMBER,
    USUARIO        VARCHAR2(30)
);

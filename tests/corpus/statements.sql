-- Statements of the host's SQL that the plug-in sends, one per block ended by a line holding '/'.
select * from kerva.kerva_session where name like '*BDE*%' order by n_value
/
delete kerva.kerva_session where name like '*BDE*%'
/
BEGIN KERVA.SET_NLS_PARAMETERS; END;
/
BEGIN KERVA.PKG_KERVA.SET_EMPRESA(:empresa); END;
/
select kerva.pkg_erro.mensagem_erro(:1) mensagem from dual
/
BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;
/
BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;
/
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from kerva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
 
/
select RAZAO_SOCIAL NOME from KERVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
/
SELECT LOGOTIPO FROM KERVA_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = KERVA.PKG_KERVA.GET_EMPRESA
/
select user "USER" from dual
/
SELECT DESCRICAO FROM KERVA_VEN.LINHA WHERE CODIGO_LINHA = :1
/
SELECT Razao_Social FROM KERVA_FIS.Empresa WHERE Codigo_empresa = :1
/
SELECT SEQUENCIAL_LINHA FROM KERVA_VEN.LINHA WHERE CODIGO_LINHA = :1
/
select KERVA.PKG_KERVA.Get_Empresa EMPRESA from dual
/
SELECT SYSDATE "Data" FROM DUAL
/
DELETE KERVA.CLAUSULA_IN WHERE CHAVE = :Chave
/
INSERT INTO KERVA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
/
INSERT INTO KERVA.CLAUSULA_IN ( CHAVE , 
DATA )
VALUES ( :CHAVE , :DADOS )
/
INSERT INTO KERVA.CLAUSULA_IN ( CHAVE , 
CARACTER ) 
VALUES ( :CHAVE , :DADOS )
/
select codigo_empresa "Código Empresa", razao_social "Razão Social" from kerva_fis.empresa  where kerva.permissao_empresa(empresa.codigo_empresa) = 1
/
SELECT /*PRG# 8303*/ * from( select codigo_linha "Código",        descricao  "Linha"   from kerva_ven.linha  union all select '0' "Código",        ' <Todas>' "Linha"   from dual ) order by "Linha"  
/
SELECT /*PRG# 8303*/ * from( select codigo_camara "Código",        descricao||' - '||codigo_camara "Câmara" , numero_camara "Número Câmara"   from kerva_mat.camara  union all select 0 "Id",        '  <Todas>' "Câmara" ,0 "Número Câmara"   from dual  union all select -1 "Id",        ' <Sem Câmara>' "Câmara" ,0 "Número Câmara"  from dual ) order by "Câmara"  
/
select id_tipo_conservacao "Código",          descricao           "Descrição"  from kerva_ven.tipo_conservacao        order by id_tipo_conservacao          
/
SELECT pm.id_produto_mix "Código",        pm.descricao "Descrição"    FROM kerva_ven.produto_mix pm  ORDER BY pm.id_produto_mix ASC
/
 Select p.descricao from kerva_ven.produto p , kerva_ven.linha l 
   where l.codigo_linha  = decode(:codigo_linha,0,codigo_linha,:codigo_linha) 
     and p.id_tipo_conservacao = decode(:id_tipo_conservacao,0,id_tipo_conservacao,:id_tipo_conservacao) 
     and p.codigo_produto  = :codigo_produto  and l.sequencial_linha = p.sequencial_linha 
/
SELECT E.CODIGO_ESPECIE "Espécie",        E.DESCRICAO "Descrição"   FROM KERVA_MAT.ESPECIE E ORDER BY E.CODIGO_ESPECIE
/
SELECT SEQUENCIAL_PRODUTO 
  FROM KERVA_VEN.PRODUTO_MIX_ITEM 
 WHERE ID_PRODUTO_MIX = DECODE(:ID_PRODUTO_MIX, 0, ID_PRODUTO_MIX, :ID_PRODUTO_MIX)
/
 select 1 existe    
  from kerva_pcp.lote_entrada l 
      ,kerva_mat.almoxarifado a     
 where nvl(l.expedido,0)+nvl(l.cancelado,0) > 0 
   and l.data_movimentacao_saida is null 
   and l.data_producao >= sysdate-100 
   and a.codigo_almoxarifado = l.codigo_almoxarifado 
   and a.codigo_almoxarifado = decode(:codigo_almoxarifado,0,a.codigo_almoxarifado,:codigo_almoxarifado) 
   order by nvl(l.expedido,0)+nvl(l.cancelado,0), l.data_movimentacao_saida 
/
 SELECT T.* FROM ( 
 SELECT a.codigo_almoxarifado "Código"        ,a.nome "Descrição"        ,a.ativo     FROM kerva_mat.almoxarifado a   WHERE a.codigo_empresa = decode('1',0,a.codigo_empresa,'1')   ORDER BY a.codigo_almoxarifado 
 ) T
 WHERE "Código" = :codigo_almoxarifado 
/
 SELECT p.almoxarifado_padrao 
   FROM kerva_ven.parametros p 
  WHERE p.codigo_empresa = :codigo_empresa 
/
select imprime_lote_abate_testeira
  from kerva_pcp.parametros p
 where p.codigo_empresa = :codigo_empresa
/
select id_camara
  from kerva_mat.camara
 where ((posicao_camara is not null and tamanho_camara is not null)or
        (posicao_rua    is not null and tamanho_rua    is not null)or
        (posicao_coluna is not null and tamanho_coluna is not null)or
        (posicao_nivel  is not null and tamanho_nivel  is not null)or
        (posicao_apto   is not null and tamanho_apto   is not null)
       )
   and codigo_camara = :codigo_camara
/
select e.busca
 ,    e.descricao
 ,    e.id_endereco_almoxarifado
 from kerva_mat.camara c
inner join  kerva_mat.endereco_almoxarifado e
        on c.id_camara = e.id_camara
where c.codigo_camara       = decode(nvl(:codigo_camara,0),0,c.codigo_camara,:codigo_camara)
  and e.codigo_almoxarifado = decode(nvl(:codigo_almoxarifado,0),0,e.codigo_almoxarifado,:codigo_almoxarifado)
  and e.busca               = :codigo_endereco
/

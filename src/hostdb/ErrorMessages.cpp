/*
 * Turns a technical database error text into a Portuguese message for the user by searching it for
 * known codes and phrases. The rules pair Oracle codes with SQLite phrases of the same meaning, so
 * both get the same wording. One table serves the local lookup and errorRules(), from which
 * HostDatabase generates the server's function. An edited rule therefore reaches an existing
 * server only when that function is created again.
 */
#include "hostdb/ErrorMessages.h"

namespace est03::hostdb {

namespace {

// The first rule whose text occurs wins, so specific codes come first.
const ErrorRule kRules[] = {
    {"ORA-00001", "Registro duplicado: já existe um registro com esta chave."},
    {"UNIQUE constraint failed", "Registro duplicado: já existe um registro com esta chave."},
    {"ORA-01722", "Número inválido: um valor informado não é um número."},
    {"ORA-01476", "Divisão por zero."},
    {"ORA-01858", "Data inválida: um valor informado não é uma data."},
    {"is not a valid date", "Data inválida: um valor informado não é uma data."},
    {"ORA-00942", "Tabela ou visão inexistente no banco de dados."},
    {"no such table", "Tabela ou visão inexistente no banco de dados."},
    {"ORA-00904", "Coluna ou identificador inexistente no banco de dados."},
    {"no such column", "Coluna ou identificador inexistente no banco de dados."},
    {"PLS-00201", "Rotina inexistente no banco de dados."},
    {"no such function", "Rotina inexistente no banco de dados."},
    {"ORA-01979", "Acesso negado: a senha do papel do banco de dados não confere."},
    {"ORA-01919", "Acesso negado: papel do banco de dados inexistente."},
    {"ORA-01924", "Acesso negado: papel do banco de dados não concedido."},
    // Before the lost connection it may come with: a standby ends a session whose reading its replay needs.
    {"conflict with recovery",
     "O servidor de réplica cancelou a leitura do relatório: a replicação precisou dos dados que ela lia. No servidor "
     "de réplica, ligue hot_standby_feedback ou aumente max_standby_streaming_delay, e emita o relatório de novo."},
    {"ORA-12154", "Sem conexão com o banco de dados."},
    {"ORA-03114", "Sem conexão com o banco de dados."},
    {"Invalid database handle", "Sem conexão com o banco de dados."},
    {"database is locked", "O banco de dados está ocupado; tente novamente em instantes."},
    {"ORA-00900", "Comando SQL inválido."},
    {"ORA-16000", "Esta operação grava no banco de dados e precisa do servidor principal: o servidor conectado "
                  "é somente para leitura (uma réplica)."},
};

} // namespace

const std::vector<ErrorRule>& errorRules()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The copy keeps the order of kRules, which the generated CASE depends on too.
    static const std::vector<ErrorRule> rules(std::begin(kRules), std::end(kRules));
    return rules;
}

std::string userMessageFor(const std::string& technical)
{
    // The search is case-sensitive, and the order of the rules decides, not the position in the
    // text: one holding "ORA-00904" and then "ORA-00942" gets the message about the table.
    for (const ErrorRule& r : kRules)
        if (technical.find(r.needle) != std::string::npos)
            return r.message;
    return technical;
}

} // namespace est03::hostdb

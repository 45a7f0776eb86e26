/*
 * Gives an embedded SQLite connection the functions that callers expect from the host's server.
 * installSqlitePackages() runs the session scripts, applies the stored clock offset and registers
 * functions under the server's dotted names. The lambdas that need session data share one
 * SessionState, so a company set by one call is seen by later ones. Functions that read the host
 * schema come last and only if its settings table exists. Errors are thrown as DatabaseError with
 * Oracle-style codes in the text, where the rules of userMessageFor() can find them.
 */
#include "hostdb/sqlite/SqlitePackages.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostdb/ErrorMessages.h"
#include "hostdb/RolePassword.h"
#include "platform/db/BackendConnection.h"
#include "platform/db/Catalog.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/NameCompare.h"
#include "platform/db/SqliteServer.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DateTime.h"

namespace est03::hostdb {

namespace sql {
extern const std::string_view kSqliteSession;
extern const std::string_view kSqliteSessionRows;
}

using db::DatabaseError;
using db::SqliteServer;
using db::SqlType;

namespace {

// What the server keeps for one session.
struct SessionState {
    // Empty until SET_EMPRESA gets a value, and again after it gets NULL. Kept apart from 0, which
    // is a value like any other.
    std::optional<double> company;
    // Upper-case names, added only after the password has been verified.
    std::set<std::string> roles;
    // One failed accounting call: its three arguments and, in data, the statement clock at that
    // moment.
    struct Inconsistency {
        std::string especie, documento, descricao;
        double data = 0;
    };
    std::vector<Inconsistency> pending;   // of the last failed on-line accounting
};

// SQL NULL and an empty text both come back as "". The text is copied because SQLite's pointer is
// valid only until the next step or reset.
std::string columnText(sqlite3_stmt* stmt, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return p ? p : std::string();
}

// One statement of a package body, prepared once and run many times.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        // The persistent flag tells SQLite that the statement will be kept for a long time. When
        // preparing fails, m_stmt is null, so the throw leaves nothing to finalize.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK)
            throw DatabaseError(std::string("package statement: ") + sqlite3_errmsg(db));
    }
    // Must run while the connection's handle is still open.
    ~Statement() { sqlite3_finalize(m_stmt); }
    // Two copies would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1, ?2 and so on, in order. The reset comes first because SQLite refuses
    // to bind to a statement that is still running. A reset keeps old bindings, so pass a value
    // for every parameter.
    sqlite3_stmt* bind(std::initializer_list<sqlite3_value*> values)
    {
        sqlite3_reset(m_stmt);
        int i = 1;
        for (sqlite3_value* v : values)
            sqlite3_bind_value(m_stmt, i++, v);
        return m_stmt;
    }
    // For callers that bind by hand. Values from the previous run stay bound until they are
    // replaced.
    sqlite3_stmt* get()
    {
        sqlite3_reset(m_stmt);
        return m_stmt;
    }
    // Column 0 of the first row as text ("" when there is none); the statement
    // is reset afterwards, since an active statement would keep the connection
    // from closing.
    std::string firstText()
    {
        // The copy has to be made before the reset, which invalidates the column's text. If step()
        // throws, this reset is skipped; the next bind() or get() does it.
        const std::string out = step() ? columnText(m_stmt, 0) : std::string();
        sqlite3_reset(m_stmt);
        return out;
    }
    // Steps once; false at the end, DatabaseError on failure.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw DatabaseError(sqlite3_errmsg(m_db), rc);
        return false;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// The text is asked for before its byte count, because the conversion to text can change the
// length. Using the count keeps zero bytes inside the value.
std::string textArg(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

// An empty text is returned as NULL, as in Oracle, where the two are the same. SQLITE_TRANSIENT
// makes SQLite take its own copy, since s may be gone when the result is read.
void resultText(sqlite3_context* ctx, const std::string& s)
{
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Gives "" both for a missing setting and for a NULL one. Preparing the query throws if the table
// does not exist, so callers check hasSettings first.
std::string settingOf(sqlite3* db, const std::string& name)
{
    Statement s(db, "SELECT VALUE FROM \"KERVA.SERVER_SETTINGS\" WHERE NAME = ?1");
    sqlite3_bind_text(s.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    return s.firstText();
}

// Example: "12.345-6" gives "123456". A text without digits gives "", which SO_NUMERO returns as
// NULL.
std::string digitsOf(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

// A separation-lot label: the destination's format with DD, MM, AAAA, AA of
// the lot date, P for the product code and S for the lot sequence (three
// digits); without a format "DDMMAA-P-S".
std::string lotLabel(double date, const std::string& product, long long sequence, std::string format)
{
    if (format.empty())
        format = "DDMMAA-P-S";
    const DateTime::Parts p = DateTime(date).parts();
    char buf[8];
    std::string out;
    // Example: 5 March 2024, product "X1" and sequence 7 in the default format give
    // "050324-X1-007". Inserted values are not scanned again, so a product code containing "DD"
    // stays intact.
    for (size_t i = 0; i < format.size();) {
        auto at = [&](const char* token) { return format.compare(i, std::strlen(token), token) == 0; };
        // Has to be tested before "AA", or the year 2024 would come out as "2424".
        if (at("AAAA")) {
            std::snprintf(buf, sizeof buf, "%04d", p.year);
            out += buf;
            i += 4;
        } else if (at("DD") || at("MM") || at("AA")) {
            const int v = at("DD") ? p.day : at("MM") ? p.month : p.year % 100;
            std::snprintf(buf, sizeof buf, "%02d", v);
            out += buf;
            i += 2;
        } else if (at("P")) {
            out += product;
            ++i;
        } else if (at("S")) {
            // Three digits are the minimum width: 7 gives "007" and 1234 stays "1234".
            std::snprintf(buf, sizeof buf, "%03lld", sequence);
            out += buf;
            ++i;
        } else {
            // Other characters are copied unchanged, including lower-case letters. A capital P or
            // S cannot be used as plain text in a format.
            out += format[i++];
        }
    }
    return out;
}

// A traceability code laid over a company's mask: each '#' takes the next
// character of the code; without a mask (or with a code that does not fit) the
// code stays as it is.
std::string reformatTraceability(const std::string& code, const std::string& mask)
{
    // Example: the mask "##.###" turns "12345" into "12.345", while "1234" comes back unchanged.
    // Requiring as many slots as characters also keeps code[k++] within the code.
    const auto slots = static_cast<size_t>(std::count(mask.begin(), mask.end(), '#'));
    if (mask.empty() || slots != code.size())
        return code;
    std::string out;
    size_t k = 0;
    for (char c : mask)
        out += c == '#' ? code[k++] : c;
    return out;
}

} // namespace

// Runs when a connection opens and again from HostDatabase::createSchema(), once the tables exist,
// so it must stand being repeated. Each run starts with a new, empty SessionState.
void installSqlitePackages(db::BackendConnection& backend, SqliteServer& connection)
{
    sqlite3* db = connection.handle();
    backend.executeScript(std::string(sql::kSqliteSessionRows));
    backend.executeScript(std::string(sql::kSqliteSession));

    // Settings of a database without the host schema (a scratch file) are absent.
    const bool hasSettings = backend.catalog().table({"KERVA", "SERVER_SETTINGS"}) != nullptr;
    if (hasSettings) {
        // HostDatabase::setClockOffset() writes the number with a point, so it is read back with
        // one whatever the local format. A value that does not parse leaves the clock as it is.
        FormatSettings stored;
        stored.decimalSeparator = '.';
        if (const auto offset = tryStrToFloat(settingOf(db, "CLOCK_OFFSET_DAYS"), stored))
            connection.setClockOffset(*offset);
    }

    // Shared by the lambdas, which keep it alive after this function returns.
    auto state = std::make_shared<SessionState>();
    // A plain pointer: the functions may run only while this connection exists.
    SqliteServer* conn = &connection;

    // A server procedure in the form of a function: it changes the session's state and returns
    // NULL.
    connection.registerFunction("KERVA.PKG_KERVA.SET_EMPRESA", SqlType::Unknown, 1,
                                [state](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
                                        state->company.reset();
                                    else
                                        state->company = sqlite3_value_double(argv[0]);
                                    sqlite3_result_null(ctx);
                                });
    connection.registerFunction("KERVA.PKG_KERVA.GET_EMPRESA", SqlType::Number, 0,
                                [state](sqlite3_context* ctx, int, sqlite3_value**) {
                                    if (state->company)
                                        sqlite3_result_double(ctx, *state->company);
                                    else
                                        sqlite3_result_null(ctx);
                                });
    connection.registerFunction("KERVA.SET_NLS_PARAMETERS", SqlType::Unknown, 0,
                                [conn](sqlite3_context* ctx, int, sqlite3_value**) {
                                    conn->setNlsParameters(',', '.', "DD/MM/YYYY");
                                    sqlite3_result_null(ctx);
                                });
    // SET ROLE name IDENTIFIED BY password
    connection.registerFunction(
        "ORA_SET_ROLE", SqlType::Unknown, 2, [state, db, hasSettings](sqlite3_context* ctx, int, sqlite3_value** argv) {
            // The same upper-casing as in HostDatabase::setRolePassword(), so the role is found
            // however the caller writes it.
            const std::string role = db::upperName(textArg(argv[0]));
            const std::string stored = hasSettings ? settingOf(db, "ROLE_PASSWORD:" + role) : std::string();
            // A database without settings ends here too, as if the role were unknown. Keep the ORA
            // codes in these texts: the error rules search for them.
            if (stored.empty())
                throw DatabaseError("ORA-01919: role '" + role + "' does not exist", 1919);
            if (!verifyStoredPassword(textArg(argv[1]), stored))
                throw DatabaseError("ORA-01979: missing or invalid password for role '" + role + "'", 1979);
            state->roles.insert(role);
            sqlite3_result_null(ctx);
        });
    connection.registerFunction("KERVA.PKG_ERRO.MENSAGEM_ERRO", SqlType::Text, 1,
                                [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                    // A NULL argument is read as "", matches no rule and comes
                                    // back as NULL.
                                    resultText(ctx, userMessageFor(textArg(argv[0])));
                                });

    // On-line accounting: a failure leaves its inconsistencies pending in the
    // session and raises an error marked CTB_ONLINE.
    connection.registerFunction(
        "KERVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA", SqlType::Unknown, 3,
        [state, conn](sqlite3_context*, int, sqlite3_value** argv) {
            // Stored before the throw, which ends every call. The entry is kept in memory, not in
            // a table, so rolling back the failed work does not remove it, and
            // GRAVA_INCONSISTENCIA can write it afterwards.
            state->pending.push_back({textArg(argv[0]), textArg(argv[1]), textArg(argv[2]), conn->statementClock()});
            throw DatabaseError("ORA-20001: CTB_ONLINE - Inconsistências na contabilização on-line do documento "
                                    + textArg(argv[1]),
                                20001);
        });
    connection.registerFunction(
        "KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", SqlType::Unknown, 0,
        [state, db, conn](sqlite3_context* ctx, int, sqlite3_value**) {
            Statement insert(db, "INSERT INTO \"KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO\" (ID, DATA, ESPECIE, "
                                 "DOCUMENTO, DESCRICAO_ERRO, CODIGO_EMPRESA, USUARIO, CHAVE) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?1)");
            // Numbering restarts at 1 with every call, and ?1 fills both ID and CHAVE: two pending
            // entries get 1 and 2.
            int id = 0;
            for (const auto& i : state->pending) {
                // The reset makes the statement ready for the next row. All seven parameters are
                // then bound again, so nothing carries over from the previous one.
                sqlite3_stmt* s = insert.get();
                sqlite3_bind_int(s, 1, ++id);
                sqlite3_bind_double(s, 2, i.data);
                sqlite3_bind_text(s, 3, i.especie.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 4, i.documento.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 5, i.descricao.c_str(), -1, SQLITE_TRANSIENT);
                // This is the session's company at the time of writing, not at the time of the
                // failure; NULL if none is set.
                if (state->company)
                    sqlite3_bind_double(s, 6, *state->company);
                else
                    sqlite3_bind_null(s, 6);
                sqlite3_bind_text(s, 7, conn->userName().c_str(), -1, SQLITE_TRANSIENT);
                insert.step();
            }
            // The entries stay pending after being written; ZERA_INCONSISTENCIA is what empties
            // the list.
            sqlite3_result_null(ctx);
        });
    connection.registerFunction("KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", SqlType::Unknown, 0,
                                [state](sqlite3_context* ctx, int, sqlite3_value**) {
                                    state->pending.clear();
                                    sqlite3_result_null(ctx);
                                });

    // The statements below are prepared at once, which would throw if their tables were missing.
    if (!hasSettings)
        return;   // the functions below read the host schema

    // The comparison yields 1 or 0, so SUM counts the rows for the requested company. The
    // shared_ptr lets the lambda be copied, which Statement itself does not allow.
    auto permission = std::make_shared<Statement>(
        db, "SELECT COUNT(*), SUM(CODIGO_EMPRESA = ?2) FROM \"KERVA.USUARIO_EMPRESA\" WHERE USUARIO = ?1");
    connection.registerFunction("KERVA.PERMISSAO_EMPRESA", SqlType::Number, 1,
                                [permission, conn](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                    // A user without rows sees every company.
                                    sqlite3_stmt* s = permission->get();
                                    sqlite3_bind_text(s, 1, conn->userName().c_str(), -1, SQLITE_TRANSIENT);
                                    sqlite3_bind_value(s, 2, argv[0]);
                                    // An aggregate without GROUP BY returns exactly one row, so
                                    // the result of step() needs no check.
                                    permission->step();
                                    // With rows for companies 1 and 3, asking for 3 gives COUNT 2
                                    // and SUM 1, so 1; asking for 2 gives SUM 0, so 0. Without
                                    // rows SUM is NULL and reads as 0, but COUNT 0 already grants
                                    // access. A NULL company is refused to a user who has rows.
                                    const bool unrestricted = sqlite3_column_int(s, 0) == 0;
                                    const bool granted = sqlite3_column_int(s, 1) > 0;
                                    sqlite3_reset(s);
                                    sqlite3_result_int(ctx, unrestricted || granted ? 1 : 0);
                                });
    connection.registerFunction("KERVA.SO_NUMERO", SqlType::Text, 1,
                                [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                    resultText(ctx, digitsOf(textArg(argv[0])));
                                });
    auto reference = std::make_shared<Statement>(
        db, "SELECT NUMERO_REFERENCIA_CLIENTE FROM \"KERVA_VEN.ORDEM_VENDA\" WHERE ID_ORDEM_VENDA = ?1");
    connection.registerFunction("KERVA_PCP.NUMERO_REFERENCIA_CLIENTE", SqlType::Text, 1,
                                [reference](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                    // An unknown order and one without a reference both give NULL.
                                    reference->bind({argv[0]});
                                    resultText(ctx, reference->firstText());
                                });
    auto mask = std::make_shared<Statement>(
        db, "SELECT MASCARA_RASTREABILIDADE FROM \"KERVA_PCP.PARAMETROS\" WHERE CODIGO_EMPRESA = ?1");
    connection.registerFunction("KERVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", SqlType::Text, 2,
                                [mask](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                    const std::string code = textArg(argv[1]);
                                    // The company comes first and the code second. A company
                                    // without a row or a mask gives "", which leaves the code
                                    // unchanged.
                                    mask->bind({argv[0]});
                                    const std::string m = mask->firstText();
                                    resultText(ctx, reformatTraceability(code, m));
                                });
    connection.registerFunction("KERVA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE", SqlType::Text, 4,
                                [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                    // Without this check a NULL date would be read as 0 and
                                    // printed as a real day. Other NULL arguments are accepted:
                                    // the product becomes empty, the sequence "000" and the format
                                    // the default one.
                                    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
                                        sqlite3_result_null(ctx);
                                        return;
                                    }
                                    resultText(ctx, lotLabel(sqlite3_value_double(argv[0]), textArg(argv[1]),
                                                             sqlite3_value_int64(argv[2]), textArg(argv[3])));
                                });
}

} // namespace est03::hostdb

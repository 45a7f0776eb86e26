/*
 * Turns SQL lines with named parameters into prepared backend statements and walks their rows. A
 * change of text closes the cursor, scans out the parameters and numbers them; open() and
 * execSql() then resolve the database, translate the text for the bound types, prepare and bind.
 * open() keeps its statement leased and refills m_fields row by row, while execSql() steps each
 * translated statement to its end. Every parameter in the text must have a type by the time it is
 * translated.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/NameCompare.h"
#include "platform/db/SqlParameterScanner.h"
#include "platform/variant/VectorRegisters.h"

#include <cmath>

namespace est03::db {

namespace {

// The values a switch takes in the templates; others stay bound, so that a
// parameter that varies from row to row keeps its one prepared statement.
constexpr double kSmallestSwitch = -1;
constexpr double kLargestSwitch = 9;
const std::vector<int> kNoSwitches;

FieldType typeOfValue(const Variant& v)
{
    if (v.kind() == varDate)
        return FieldType::DateTime;
    if (v.isNumeric())
        return FieldType::Number;
    if (v.isText())
        return FieldType::Text;
    return FieldType::Unknown;
}

} // namespace

Query::Query(Database* database)
{
    setDatabase(database);
}

Query::~Query()
{
    close();
    if (m_database)
        m_database->removeQuery(this);
}

void Query::setDatabase(Database* database)
{
    // close() must still see the old m_database: it drops the registration of a cursor opened on
    // another database, and the lines below drop that of the bound object.
    close();
    if (m_database)
        m_database->removeQuery(this);
    m_database = database;
    if (m_database)
        m_database->addQuery(this);
}

void Query::setDatabaseName(std::string name)
{
    close();
    m_databaseName = std::move(name);
}

std::string Query::sqlText() const
{
    std::string text;
    for (size_t i = 0; i < m_sql.size(); ++i) {
        if (i)
            text += '\n';
        text += m_sql[i];
    }
    return text;
}

void Query::setSql(std::vector<std::string> lines)
{
    m_sql = std::move(lines);
    textChanged();
}

void Query::setSqlText(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        // The piece after the last break is kept even when empty, so "a\n" gives the lines "a" and
        // "", and an empty text gives one empty line.
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    setSql(std::move(lines));
}

void Query::textChanged()
{
    close();
    ScannedSql scanned = scanParameters(sqlText());
    m_serverText = std::move(scanned.text);
    // rebuild() reads the names before the next line moves them away. m_paramOrder[k] then names
    // placeholder k + 1, the numbering that translate() and prepareAndBind() count on.
    m_params.rebuild(scanned.names);
    m_paramOrder = std::move(scanned.names);
}

Database& Query::resolveDatabase()
{
    // A bound object takes precedence over a database name; the name is looked up anew at each
    // open or execution.
    if (m_database)
        return *m_database;
    if (m_databaseName.empty())
        throw DatabaseError("Query has no database");
    Database* db = Engine::instance().findDatabase(m_databaseName);
    if (!db)
        throw DatabaseError("Database '" + m_databaseName + "' not found");
    return *db;
}

void Query::databaseDestroyed(Database* database)
{
    close();
    if (m_database == database)
        m_database = nullptr;
}

std::vector<std::string> Query::translate(Database& db)
{
    std::vector<ParamType> types;
    types.reserve(m_paramOrder.size());
    for (const std::string& name : m_paramOrder) {
        const Param& p = m_params.byName(name);
        if (!p.isBound())
            throw DatabaseError("No value for parameter '" + p.name() + "'");
        types.push_back(p.dataType());
    }
    // The types are part of the request because the front-end may convert by them, so a parameter
    // without a type is refused above.
    const TranslatedStatement& general = db.connection().translate({m_serverText, m_paramOrder, types});
    // Switches set to small whole numbers (the templates' flags: 0, 1, 2) are
    // written into the statement, one translation cached per setting.
    std::vector<std::optional<long long>> switchValues(m_paramOrder.size());
    bool specialised = false;
    for (int index : db.connection().keepsSwitchesBound() ? kNoSwitches : general.switches) {
        const Variant& v = m_params.byName(m_paramOrder[static_cast<size_t>(index) - 1]).value();
        // A null or text value cannot be written as a whole number, so its placeholder stays
        // bound.
        if (!v.isNumeric())
            continue;
        const double d = v.toDouble();
        // Written as literals are whole numbers from -1 to 9: 2.0 becomes 2, while 2.5, 10 and -2
        // stay bound.
        if (d >= kSmallestSwitch && d <= kLargestSwitch && d == std::floor(d)) {
            switchValues[static_cast<size_t>(index) - 1] = static_cast<long long>(d);
            specialised = true;
        }
    }
    if (!specialised) {
        m_columnTypes = general.columnTypes;
        return general.statements;
    }
    const TranslatedStatement& translated =
        db.connection().translate({m_serverText, m_paramOrder, types, &switchValues});
    m_columnTypes = translated.columnTypes;
    return translated.statements;
}

void Query::prepareAndBind(Database& db, const std::string& backendSql)
{
    StatementLease stmt = db.connection().prepare(backendSql);
    // Binding stops at the count the statement reports, since one statement of a block may use
    // fewer placeholders than the whole text has.
    const int used = stmt->placeholderCount();
    for (size_t i = 0; i < m_paramOrder.size() && static_cast<int>(i) < used; ++i) {
        const Param& p = m_params.byName(m_paramOrder[i]);
        stmt->bind(static_cast<int>(i) + 1, p.value(), p.dataType());
    }
    m_stmt = std::move(stmt);
    // Remembered because the database may have been found by name; close() then has to take the
    // query off its list.
    m_openOn = &db;
    db.addQuery(this);
}

void Query::open()
{
    if (m_active)
        return;
    // The callback runs before the database is resolved and the parameters are read, so it can
    // still set both. It stands outside the try block, as nothing has been opened yet.
    if (beforeOpen)
        beforeOpen(*this);
    Database& db = resolveDatabase();
    try {
        const std::vector<std::string> statements = translate(db);
        if (statements.size() != 1)
            throw DatabaseError("A block returns no rows: run it with ExecSQL");
        prepareAndBind(db, statements.front());
        m_fields.clear();
        const int n = m_stmt->columnCount();
        m_fields.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The front-end's type comes first, then the type the backend declares; a column still
            // Unknown after both is typed from its values in fetchRow().
            FieldType type = i < static_cast<int>(m_columnTypes.size()) ? m_columnTypes[static_cast<size_t>(i)]
                                                                         : FieldType::Unknown;
            if (type == FieldType::Unknown)
                type = m_stmt->declaredType(i);
            m_fields.emplace_back(m_stmt->columnName(i), type);
        }
        m_active = true;
        m_eof = false;
        fetchRow();
        // Lets first() directly after open() return without running the statement again. It is set
        // for an empty result too, where m_eof is true.
        m_atFirst = true;
    } catch (...) {
        close();
        throw;
    }
}

void Query::fetchRow()
{
    VectorRegisters::clearUpperHalves();
    if (!m_stmt->step()) {
        // The fields are not touched here, so past the end they still hold the last row's values.
        m_eof = true;
        return;
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        Field& f = m_fields[i];
        f.setValue(m_stmt->value(static_cast<int>(i), f.dataType()));
        // A value that tells no type leaves the column Unknown, so a later row can still decide.
        if (f.dataType() == FieldType::Unknown)
            f.setType(typeOfValue(f.value()));
    }
}

void Query::close()
{
    // The lease ends before the query leaves the database's list. A second close() finds neither a
    // statement nor m_openOn and changes nothing; parameters and m_rowsAffected survive.
    m_stmt.release();
    m_fields.clear();
    m_active = false;
    m_eof = true;
    m_atFirst = false;
    if (m_openOn && m_openOn != m_database)
        m_openOn->removeQuery(this);
    m_openOn = nullptr;
}

void Query::execSql()
{
    close();
    Database& db = resolveDatabase();
    try {
        m_rowsAffected = 0;
        for (const std::string& sql : translate(db)) {
            prepareAndBind(db, sql);
            // Rows are discarded, but the statement must be stepped to its end to do all its work
            // before the affected rows are read.
            while (m_stmt->step()) {
            }
            m_rowsAffected += m_stmt->rowsAffected();
            // Given back before the next statement is prepared, so a block that repeats a text can
            // be lent the same one again.
            m_stmt.release();
        }
    } catch (...) {
        close();
        throw;
    }
    close();
}

void Query::first()
{
    if (!m_active)
        throw DatabaseError("Cannot perform this operation on a closed dataset");
    if (m_atFirst)
        return;
    m_stmt->reset();
    m_eof = false;
    // fetchRow() leaves the fields alone when there is no row, so without this a rerun that finds
    // nothing would still show old values.
    for (Field& f : m_fields)
        f.setValue(Variant::null());
    fetchRow();
    m_atFirst = true;
}

void Query::next()
{
    if (!m_active)
        throw DatabaseError("Cannot perform this operation on a closed dataset");
    // Keeps a finished statement from being stepped again, which on some backends would start it
    // over.
    if (m_eof)
        return;
    m_atFirst = false;
    fetchRow();
}

Field* Query::findField(std::string_view name)
{
    for (Field& f : m_fields)
        if (sameName(f.fieldName(), name))
            return &f;
    return nullptr;
}

Field& Query::fieldByName(std::string_view name)
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError("Field '" + std::string(name) + "' not found");
}

} // namespace est03::db

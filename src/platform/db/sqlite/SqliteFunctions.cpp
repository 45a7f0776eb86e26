/*
 * Implements the ora_* SQL functions and registers them on an SQLite handle. A scalar call enters
 * through guarded, which answers NULL arguments and turns exceptions into SQL errors, and then
 * runs a body that reads its arguments with helpers such as numberOf and textOf and replies
 * through helpers such as resultNumber and resultText. The session's separators, date format, user
 * and clock come from the SqliteConnection passed as user data, so that object must outlive the
 * registrations. Sums and averages take a separate path, with an ExactSum held per aggregate.
 */
#include "platform/db/sqlite/SqliteFunctions.h"

#include <sqlite3.h>

#include <QString>
#include <cmath>
#include <optional>
#include <string>

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/ExactSum.h"
#include "platform/db/sqlite/OracleText.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/NumericOverflow.h"

namespace est03::db {

namespace {

// Works only for functions registered with the connection as their user data, as
// registerOracleFunctions does; the cast cannot check it.
SqliteConnection& connectionOf(sqlite3_context* ctx)
{
    return *static_cast<SqliteConnection*>(sqlite3_user_data(ctx));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::string rawText(sqlite3_value* v)
{
    // The text is fetched before its byte count because the fetch may convert the value, and the
    // count must be that of the converted text. Taking the count also keeps any embedded NUL
    // characters.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

// The text of a value as the server would convert it implicitly.
std::string textOf(sqlite3_context* ctx, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    // An empty string, so a NULL operand adds nothing in ora_concat.
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return oracleNumberText(sqlite3_value_double(v), connectionOf(ctx).nls());
    default:
        return rawText(v);
    }
}

// Marked [[noreturn]] so that numberOf can end its last branch with this call and no return value.
[[noreturn]] void invalidNumber(const std::string& text)
{
    throw DatabaseError("ORA-01722: invalid number ('" + text + "')", 1722);
}

// Text is read by the session's separators: with ',' as the decimal separator, "1,5" is 1.5. NULL
// would fall into the text branch as an empty string, so callers keep it out beforehand, through
// guarded or a test of their own.
double numberOf(sqlite3_context* ctx, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const std::string t = rawText(v);
        if (auto d = oracleParseNumber(t, connectionOf(ctx).nls()))
            return *d;
        invalidNumber(t);
    }
    }
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Whole results leave as integers, so 6 / 2 shows as 3 and not 3.0. The limit lies just under
    // 2^53 (about 9.007e15), up to which a double holds each integer exactly, and the finite test
    // keeps infinity and NaN away from the cast.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

// The empty text is NULL on the server.
void resultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must because s may be a temporary of
    // the calling body.
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Going through QString makes case mapping work beyond ASCII and makes positions count UTF-16
// units, not bytes: "ção" has length 3 although it takes 5 bytes in UTF-8.
QString qtext(sqlite3_context* ctx, sqlite3_value* v)
{
    return QString::fromStdString(textOf(ctx, v));
}

void resultQText(sqlite3_context* ctx, const QString& s)
{
    resultText(ctx, s.toStdString());
}

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// Runs a function body, turning exceptions into SQL errors; NULL in any of the
// first `strictArgs` arguments gives NULL without calling the body.
template <Body body, int strictArgs>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The loop also stops at argc, because strictArgs may cover optional arguments that the call
    // left out.
    for (int i = 0; i < argc && i < strictArgs; ++i)
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    // SQLite is C code, so an exception must not unwind through it; the message becomes the
    // statement's error instead.
    try {
        body(ctx, argc, argv);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void concatBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string s;
    for (int i = 0; i < argc; ++i)
        s += textOf(ctx, argv[i]);
    resultText(ctx, s);
}

void divBody(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite's own division gives NULL for a zero divisor and cuts integers, 7 / 2 being 3. Here
    // the first is an error and the second gives 3.5.
    const double b = numberOf(ctx, argv[1]);
    if (b == 0)
        throw DatabaseError("ORA-01476: divisor is equal to zero", 1476);
    resultNumber(ctx, numberOf(ctx, argv[0]) / b);
}

void toNumberBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc > 1)
        throw DatabaseError("ORA-01481: TO_NUMBER with a format is not supported", 1481);
    resultNumber(ctx, numberOf(ctx, argv[0]));
}

void toCharBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Text without a format passes unchanged, so '007' keeps its zeros. Once a second argument is
    // given, the text is read as a number first.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && argc == 1) {
        resultText(ctx, rawText(argv[0]));
        return;
    }
    const double v = numberOf(ctx, argv[0]);
    if (argc == 1 || isNull(argv[1])) {
        resultText(ctx, oracleNumberText(v, connectionOf(ctx).nls()));
        return;
    }
    const std::string format = rawText(argv[1]);
    const auto s = oracleFormatNumber(v, format, connectionOf(ctx).nls());
    if (!s)
        throw DatabaseError("ORA-01481: invalid number format model '" + format + "'", 1481);
    resultText(ctx, *s);
}

void dateToCharBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A NULL format counts as one left out, which works because guarded checks only the first
    // argument of this function. toDateBody follows the same rule.
    const std::string format = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : connectionOf(ctx).nls().dateFormat;
    const auto s = oracleFormatDate(numberOf(ctx, argv[0]), format);
    if (!s)
        throw DatabaseError("ORA-01821: date format not recognized '" + format + "'", 1821);
    resultText(ctx, *s);
}

void toDateBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);   // already a day number
        return;
    }
    const std::string text = rawText(argv[0]);
    const std::string format = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : connectionOf(ctx).nls().dateFormat;
    const auto d = oracleParseDate(text, format);
    if (!d)
        throw DatabaseError("ORA-01858: '" + text + "' does not match the date format " + format, 1858);
    sqlite3_result_double(ctx, *d);
}

// Without a second argument f is 1, so a day number loses its time of day: 45000.75 gives 45000.
// Negative digits cut to the left of the point: -1 turns 129 into 120.
void truncBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int digits = argc > 1 ? static_cast<int>(numberOf(ctx, argv[1])) : 0;
    const double f = std::pow(10.0, digits);
    resultNumber(ctx, std::trunc(numberOf(ctx, argv[0]) * f) / f);
}

void roundBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int digits = argc > 1 ? static_cast<int>(numberOf(ctx, argv[1])) : 0;
    const double v = numberOf(ctx, argv[0]);
    // Rounds to the left of the point: with -2 digits f is 100, so 1250 becomes 12.5, then 13,
    // then 1300.
    if (digits < 0) {
        const double f = std::pow(10.0, -digits);
        resultNumber(ctx, std::round(v / f) * f);
        return;
    }
    // Half away from zero on the decimal value as written (2.675 to 2 places is 2.68).
    FormatSettings fs;
    fs.decimalSeparator = '.';
    // One '0' for each decimal place wanted: 2 digits give the pattern "0.00".
    const std::string pattern = digits ? "0." + std::string(static_cast<size_t>(digits), '0') : "0";
    // Writing and reading share fs, so the text is read back with the same decimal separator it
    // was written with, whatever the session uses.
    resultNumber(ctx, *tryStrToFloat(formatFloat(pattern, v, fs), fs));
}

void upperBody(sqlite3_context* ctx, int, sqlite3_value** argv) { resultQText(ctx, qtext(ctx, argv[0]).toUpper()); }
void lowerBody(sqlite3_context* ctx, int, sqlite3_value** argv) { resultQText(ctx, qtext(ctx, argv[0]).toLower()); }

// Lowers the whole text, then raises a letter at the start or after a character that is neither
// letter nor digit: "são PAULO" becomes "São Paulo". A digit counts as part of the word, so "2nd"
// stays as it is.
void initcapBody(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QString s = qtext(ctx, argv[0]).toLower();
    bool start = true;
    for (QChar& c : s) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = !c.isLetterOrNumber();
    }
    resultQText(ctx, s);
}

template <int side>   // 1 left, 2 right, 3 both
void trimBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const QString s = qtext(ctx, argv[0]);
    // Used as a set of single characters, not as a string to match: trimming "xyxabc" on the left
    // by "xy" leaves "abc".
    const QString set = argc > 1 ? qtext(ctx, argv[1]) : QStringLiteral(" ");
    // The bounds b and e never cross, so a text made up only of trimmed characters ends empty and
    // comes out as NULL.
    qsizetype b = 0, e = s.size();
    if (side & 1)
        while (b < e && set.contains(s[b]))
            ++b;
    if (side & 2)
        while (e > b && set.contains(s[e - 1]))
            --e;
    resultQText(ctx, s.mid(b, e - b));
}

void substrBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const QString s = qtext(ctx, argv[0]);
    // Positions start at 1, and 0 is taken as 1. A negative one counts from the end: -2 in "ABCDE"
    // gives 5 - 2 + 1 = 4 and so "DE".
    qsizetype pos = static_cast<qsizetype>(numberOf(ctx, argv[1]));
    if (pos == 0)
        pos = 1;
    if (pos < 0)
        pos = s.size() + pos + 1;
    if (pos < 1 || pos > s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Without a length, the whole size is asked for; mid() stops at the end of the text, so asking
    // for too much is no problem.
    qsizetype len = s.size();
    if (argc > 2) {
        const double l = numberOf(ctx, argv[2]);
        // Tested before the cast drops the fraction: 0.5 gives NULL, while 2.9 takes 2 characters.
        if (l < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        len = static_cast<qsizetype>(l);
    }
    resultQText(ctx, s.mid(pos - 1, len));
}

template <bool left>
void padBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const QString s = qtext(ctx, argv[0]);
    const double n = numberOf(ctx, argv[1]);
    const QString pad = argc > 2 ? qtext(ctx, argv[2]) : QStringLiteral(" ");
    // An empty pad has to leave here, as the fill loop below would never end with it.
    if (n < 1 || pad.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const qsizetype width = static_cast<qsizetype>(n);
    // The width is also a maximum: longer text loses its right end, for left padding as well.
    if (s.size() >= width) {
        resultQText(ctx, s.left(width));
        return;
    }
    // The pad is repeated until long enough and then cut: "7" padded to 6 with "ab" needs 5
    // characters, builds "ababab" and keeps "ababa".
    QString fill;
    while (fill.size() < width - s.size())
        fill += pad;
    fill.truncate(width - s.size());
    resultQText(ctx, left ? fill + s : s + fill);
}

// Only the first argument is strict. A NULL or missing search text leaves the text as it is, and a
// NULL or missing replacement deletes the matches.
void replaceBody(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString s = qtext(ctx, argv[0]);
    const QString from = argc > 1 ? qtext(ctx, argv[1]) : QString();
    const QString to = argc > 2 ? qtext(ctx, argv[2]) : QString();
    // Qt would insert the replacement between the characters for an empty search text, so that
    // case is passed over.
    if (!from.isEmpty())
        s.replace(from, to);
    resultQText(ctx, s);
}

void lengthBody(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString s = qtext(ctx, argv[0]);
    // Empty text counts as NULL, so its length is NULL and not 0, in line with resultText.
    if (s.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, s.size());
}

void instrBody(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // indexOf starts at 0 and gives -1 for no match, so adding 1 gives positions from 1 and 0 for
    // "not found".
    sqlite3_result_int64(ctx, qtext(ctx, argv[0]).indexOf(qtext(ctx, argv[1])) + 1);
}

void modBody(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const double a = numberOf(ctx, argv[0]), b = numberOf(ctx, argv[1]);
    // A zero divisor returns the dividend instead of an error. The result takes the sign of the
    // dividend: -7 and 3 give -1.
    resultNumber(ctx, b == 0 ? a : std::fmod(a, b));
}

void signBody(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const double v = numberOf(ctx, argv[0]);
    resultNumber(ctx, v > 0 ? 1 : (v < 0 ? -1 : 0));
}

// Goes down, not towards zero as truncBody does: -1.5 gives -2 here and -1 there.
void floorBody(sqlite3_context* ctx, int, sqlite3_value** argv) { resultNumber(ctx, std::floor(numberOf(ctx, argv[0]))); }
void ceilBody(sqlite3_context* ctx, int, sqlite3_value** argv) { resultNumber(ctx, std::ceil(numberOf(ctx, argv[0]))); }

void sysdateBody(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The time stored by the connection's last beginStatement(), so repeated calls agree until the
    // next one; it is 0 before the first.
    sqlite3_result_double(ctx, connectionOf(ctx).statementClock());
}

void userBody(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, connectionOf(ctx).userName());
}

// SUM and AVG over exact decimal sums, as aggregates and as window functions.
template <bool average>
struct ExactAggregate {
    static ExactSum* state(sqlite3_context* ctx, bool create)
    {
        // SQLite gives each aggregate its own zeroed block at the first request with a size, so a
        // new slot holds null. Asking with size 0 creates nothing and returns null if no value was
        // ever added. The block holds just a pointer because SQLite frees it without running C++
        // destructors.
        auto** slot = static_cast<ExactSum**>(sqlite3_aggregate_context(ctx, create ? sizeof(ExactSum*) : 0));
        if (!slot)
            return nullptr;
        if (!*slot && create)
            *slot = new ExactSum();
        return *slot;
    }
    static void step(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        // NULL rows are not counted either, so ora_avg divides by the number of values and not of
        // rows.
        if (isNull(argv[0]))
            return;
        try {
            state(ctx, true)->add(numberOf(ctx, argv[0]));
        } catch (const std::exception& e) {
            sqlite3_result_error(ctx, e.what(), -1);
        }
    }
    // Takes out a row that leaves a moving window. It must skip NULL just as step does, or the
    // count would drift from the values still held.
    static void inverse(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        if (!isNull(argv[0]))
            state(ctx, true)->remove(numberOf(ctx, argv[0]));
    }
    // Runs for each window result as well as from final, so it must leave the sum unchanged. A
    // count of 0 covers no rows, only NULL rows and a window that has emptied; all of them give
    // NULL, not 0.
    static void value(sqlite3_context* ctx)
    {
        const ExactSum* s = state(ctx, false);
        if (!s || s->count() == 0)
            sqlite3_result_null(ctx);
        else if (const double sum = s->value(); !std::isfinite(sum))
            sqlite3_result_error(ctx, NumericOverflow().what(), -1);
        else
            resultNumber(ctx, average ? sum / static_cast<double>(s->count()) : sum);
    }
    static void final(sqlite3_context* ctx)
    {
        // The result has to be read before the sum is deleted. Without any state, value() answers
        // NULL and there is nothing to free.
        value(ctx);
        if (ExactSum* s = state(ctx, false))
            delete s;
    }
};

// A row of the registration table. An nArgs of -1 accepts a varying number of arguments, so the
// body looks at argc for the optional ones.
struct FunctionDef {
    const char* name;
    int nArgs;
    bool deterministic;
    Body body;
};

} // namespace

// Keeps only the address of context and does not own it. The scalar functions are registered in
// table order, and the first one refused throws, leaving those before it in place.
void registerOracleFunctions(sqlite3* db, SqliteConnection& context)
{
    // The number given to guarded is how many leading arguments make the result NULL. It is 0 for
    // ora_concat, which treats NULL as empty text, and 1 where the body handles a NULL format
    // itself.
    static const FunctionDef defs[] = {
        {"ora_concat", -1, true, guarded<concatBody, 0>},
        {"ora_div", 2, true, guarded<divBody, 2>},
        {"ora_to_number", -1, true, guarded<toNumberBody, 1>},
        {"ora_to_char", -1, true, guarded<toCharBody, 1>},
        {"ora_date_to_char", -1, true, guarded<dateToCharBody, 1>},
        {"ora_to_date", -1, true, guarded<toDateBody, 1>},
        {"ora_trunc", -1, true, guarded<truncBody, 2>},
        {"ora_round", -1, true, guarded<roundBody, 2>},
        {"ora_upper", 1, true, guarded<upperBody, 1>},
        {"ora_lower", 1, true, guarded<lowerBody, 1>},
        {"ora_initcap", 1, true, guarded<initcapBody, 1>},
        {"ora_trim", -1, true, guarded<trimBody<3>, 2>},
        {"ora_ltrim", -1, true, guarded<trimBody<1>, 2>},
        {"ora_rtrim", -1, true, guarded<trimBody<2>, 2>},
        {"ora_substr", -1, true, guarded<substrBody, 3>},
        {"ora_lpad", -1, true, guarded<padBody<true>, 3>},
        {"ora_rpad", -1, true, guarded<padBody<false>, 3>},
        {"ora_replace", -1, true, guarded<replaceBody, 1>},
        {"ora_length", 1, true, guarded<lengthBody, 1>},
        {"ora_instr", 2, true, guarded<instrBody, 2>},
        {"ora_mod", 2, true, guarded<modBody, 2>},
        {"ora_sign", 1, true, guarded<signBody, 1>},
        {"ora_floor", 1, true, guarded<floorBody, 1>},
        {"ora_ceil", 1, true, guarded<ceilBody, 1>},
        // One value for a whole statement, as on the server: declared
        // deterministic, SQLite computes it (and trunc(sysdate)) once per run
        // of the statement instead of once per row.
        {"ora_sysdate", 0, true, guarded<sysdateBody, 0>},
        {"ora_user", 0, false, guarded<userBody, 0>},
    };
    for (const FunctionDef& d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, d.name, d.nArgs, flags, &context, d.body,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw DatabaseError(std::string("Cannot register function ") + d.name, rc);
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registered with value and inverse, these work over moving windows; in a plain GROUP BY
    // SQLite uses just step and final.
    sqlite3_create_window_function(db, "ora_sum", 1, flags, &context, ExactAggregate<false>::step,
                                   ExactAggregate<false>::final, ExactAggregate<false>::value,
                                   ExactAggregate<false>::inverse, nullptr);
    sqlite3_create_window_function(db, "ora_avg", 1, flags, &context, ExactAggregate<true>::step,
                                   ExactAggregate<true>::final, ExactAggregate<true>::value,
                                   ExactAggregate<true>::inverse, nullptr);
}

} // namespace est03::db

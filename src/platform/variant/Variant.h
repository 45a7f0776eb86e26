#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/variant/DateTime.h"
#include "platform/variant/Export.h"

namespace est03 {

class FormatSettings;

// Type codes of a variant: the low 12 bits name the kind, the high bits are flags.
// The numbers are part of the contract (routines choose a column by the whole type word).
enum VarType : std::uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varUInt64 = 0x0015,
    varString = 0x0100,
    varUString = 0x0102,
    varTypeMask = 0x0FFF,
    varArray = 0x2000,
    varByRef = 0x4000,
};

// A dynamically typed value: the value kind the data-access layer, the screens and
// the reports pass around. Currency is kept as a fixed-point count of 1/10000.
class EST03DB_EXPORT Variant {
public:
    Variant() = default;                    // empty
    static Variant null();
    static Variant smallint(std::int16_t v);
    static Variant integer(std::int32_t v);
    static Variant single(float v);
    static Variant real(double v);
    static Variant currency(double v);
    static Variant date(DateTime v);
    static Variant oleStr(std::string utf8);
    static Variant boolean(bool v);
    static Variant shortInt(std::int8_t v);
    static Variant byte(std::uint8_t v);
    static Variant word(std::uint16_t v);
    static Variant longWord(std::uint32_t v);
    static Variant int64(std::int64_t v);
    static Variant uint64(std::uint64_t v);
    static Variant string(std::string utf8);   // 8-bit text
    static Variant ustring(std::string utf8);  // wide text
    static Variant array(std::vector<Variant> items);

    std::uint16_t type() const { return m_type; }
    std::uint16_t kind() const { return m_type & varTypeMask; }
    bool isEmpty() const { return m_type == varEmpty; }
    bool isNull() const { return m_type == varNull; }
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }
    bool isArray() const { return (m_type & varArray) != 0; }
    bool isNumeric() const;   // any integer, floating or currency kind
    bool isText() const;      // any of the three text kinds

    // The standard text form: "" for empty and null, numbers in the format
    // settings' general form, dates "dd/mm/yyyy" plus the time when it is not
    // midnight, Booleans "True"/"False". Arrays have no text form.
    std::string toString(const FormatSettings& fs) const;
    std::string toString() const;

    // Numeric value; text is converted with the settings (ConversionError when it
    // is not a number), null and empty give 0.
    double toDouble(const FormatSettings& fs) const;
    double toDouble() const;
    std::int64_t toInt64() const;
    DateTime toDateTime(const FormatSettings& fs) const;
    DateTime toDateTime() const;
    bool toBool() const;
    const std::vector<Variant>& items() const;

    bool operator==(const Variant& other) const;

private:
    using Payload = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double,
                                 std::string, std::shared_ptr<const std::vector<Variant>>>;
    Variant(std::uint16_t type, Payload p) : m_type(type), m_payload(std::move(p)) {}

    std::uint16_t m_type = varEmpty;
    Payload m_payload;
};

} // namespace est03

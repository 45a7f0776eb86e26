#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "platform/variant/Variant.h"

namespace est03 {

// The database questions of the EST03 filter panel, without widgets: the
// captions of the code fields, the product line's key, the product and mix
// checks, the company's default warehouse and its check, the address of a chamber, and the company
// parameter of the slaughter-lot panel. The screen and a headless run ask the
// same questions, so both fill the same captions and defaults. Every
// statement runs on "Data_Base"; codes enter as bound values.
class FilterLookups {
public:
    struct Found {
        QString code;
        QString description;
    };
    // An address of a chamber: its id, its code (repeated in every chamber), description and chamber.
    struct Address {
        QString id, code, description;
        int chamber = 0;
    };

    // Descriptions of a code field by its code ("" when the code does not exist).
    static QString companyName(const QString& code);
    static QString lineDescription(const QString& code);
    // The line's SEQUENCIAL_LINHA; null when the code names no line.
    static Variant lineSequence(const QString& code);
    static QString chamberDescription(int code);
    static QString contractDescription(int id);
    static QString conservationDescription(int id);
    // The product by its code within the line and conservation type (0 = any); nothing when none.
    static std::optional<QString> productDescription(double code, const QString& line, double conservation);
    static std::optional<QString> productMixDescription(double id);

    // The warehouses of a company (all for 0) as the marking lookup lists them.
    static std::string warehouseStatement(int company);
    // A warehouse among the company's; nothing when it is not there.
    static std::optional<Found> warehouse(int company, const QString& code);
    // The company's default warehouse as an integer text; "0" when it has none.
    // The company's text "0" asks for the session's current company.
    static QString defaultWarehouse(const QString& company);

    // Whether the chamber's record gives its address a structure (street, column, ...).
    static bool chamberHasStructure(double chamber);
    // The addresses with a code in a chamber and warehouse (0 = any), by chamber.
    static std::vector<Address> addresses(int chamber, int warehouse, int code);
    // An address by its id; nothing when there is none.
    static std::optional<Address> address(const QString& id);
    // Whether the company prints slaughter lots on its labels (the lot panel).
    static bool showsSlaughterLots(double company);
};

} // namespace est03

#pragma once

#include <QLineEdit>
#include <optional>

#include "platform/variant/DateTime.h"

namespace est03::ui {

// A date field typed as dd/mm/yyyy through a mask; no time; may stay empty.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    bool isEmpty() const;
    // The date typed; nullopt when the field is empty. A complete but
    // impossible date, or a half-typed one, raises ConversionError.
    std::optional<DateTime> date() const;
    void setDate(std::optional<DateTime> date);
};

} // namespace est03::ui

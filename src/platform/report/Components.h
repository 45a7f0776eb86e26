/*
 * Each function fills a FontSpec or Component from its arguments and returns it by value; whatever
 * is not passed keeps the struct's default. dataText and system start from label, and dataMemo
 * from dataText, then overwrite the kind, so a change in label reaches all three.
 */
#pragma once

#include "platform/report/ReportDefinition.h"

// Short builders for the components of a layout, so a layout reads as a table.
namespace est03::report::make {

inline FontSpec font(double size, bool bold = false, bool italic = false)
{
    FontSpec f;
    f.pointSize = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

inline Component label(const QString& name, QRectF rect, const QString& text, FontSpec f = {},
                       int alignment = Qt::AlignLeft)
{
    Component c;
    c.kind = Component::Kind::Label;
    c.name = name;
    c.rect = rect;
    c.text = text;
    c.font = f;
    c.alignment = alignment;
    return c;
}

inline Component dataText(const QString& name, QRectF rect, const QString& field, const QString& format = {},
                          FontSpec f = {}, int alignment = Qt::AlignLeft)
{
    // The text stays empty: the paginator prints the field's value through displayFormat instead.
    Component c = label(name, rect, {}, f, alignment);
    c.kind = Component::Kind::DataText;
    c.field = field;
    c.displayFormat = format;
    return c;
}

// A field's text, wrapped; the band grows to hold all of it.
inline Component dataMemo(const QString& name, QRectF rect, const QString& field, FontSpec f = {})
{
    Component c = dataText(name, rect, field, {}, f);
    c.kind = Component::Kind::DataMemo;
    // Without this the paginator keeps the box at the height of rect, however many lines the text
    // wraps to.
    c.stretch = true;
    return c;
}

inline Component line(const QString& name, QRectF rect, double width = 0.2)
{
    Component c;
    c.kind = Component::Kind::Line;
    c.name = name;
    c.rect = rect;
    c.lineWidth = width;
    return c;
}

// A rectangle filled and outlined in one colour.
inline Component shape(const QString& name, QRectF rect, QColor fill)
{
    Component c;
    c.kind = Component::Kind::Shape;
    c.name = name;
    c.rect = rect;
    c.fill = fill;
    c.color = fill;
    return c;
}

inline Component system(const QString& name, QRectF rect, Component::System value, FontSpec f = {},
                        int alignment = Qt::AlignLeft, const QString& pattern = {})
{
    // The pattern travels in text. For a PageNofM value, "%1 / %2" becomes "3 / %2" when page 3
    // closes and "3 / 7" once its section is known to have 7 pages.
    Component c = label(name, rect, pattern, f, alignment);
    c.kind = Component::Kind::SystemValue;
    c.system = value;
    return c;
}

} // namespace est03::report::make

#pragma once

#include "TableDef.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QVariant>

namespace dw {

class Table;

// One field of a table's current row. Reads see the current row; writes need the table in edit or
// insert and change only the row's buffer until the table posts.
class Field : public QObject
{
    Q_OBJECT
public:
    Field(Table* table, const FieldDef& def, int index);

    Table* table() const { return table_; }
    int index() const { return index_; }
    const QString& fieldName() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int width() const { return def_.width; }

    // Alpha values are cut to this many characters on assignment; never more than the stored width.
    int size() const { return size_; }
    void setSize(int size);
    QString displayLabel() const { return label_.isEmpty() ? def_.name : label_; }
    void setDisplayLabel(const QString& label) { label_ = label; }
    // Characters that a grid column of this field is wide unless the grid names a width.
    int displayWidth() const;
    void setDisplayWidth(int chars) { displayWidth_ = chars; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isRequired() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    bool isText() const { return def_.type == FieldType::Alpha || def_.type == FieldType::Memo; }
    bool isNumeric() const;

    bool isNull() const { return value().isNull(); }
    QVariant value() const; // null when empty; otherwise QString, double, int, QDate, bool or QByteArray
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QByteArray asBytes() const;

    void setValue(const QVariant& value);
    void setAsString(const QString& text);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void setAsDate(const QDate& date);
    void setAsBytes(const QByteArray& bytes);
    void clear();

    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;

    // The value as the field would store it; throws dw::Error for values the field refuses.
    QVariant converted(const QVariant& value) const;
    // Text for showing a stored value of this field (dates in the short date format).
    QString textOf(const QVariant& value) const;

private:
    Table* table_;
    FieldDef def_;
    int index_;
    int size_;
    QString label_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool required_ = false;
};

} // namespace dw

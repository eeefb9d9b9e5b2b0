#pragma once

#include "ControlFactory.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <deque>
#include <initializer_list>

class QFormLayout;
class QGridLayout;
class QLabel;
class QObject;
class QWidget;

namespace dw {

class DataControl;
class DataSource;

// The table a lookup combo picks from: the lookup table's data source and the field whose value the
// combo writes into its own field. The data source is given directly or by its object name in the
// data module, which is looked up when the form is bound (windows created before the data module
// name theirs). The caption titles the pick list.
struct LookupSource
{
    LookupSource() = default;
    LookupSource(std::nullptr_t) {}
    LookupSource(const char* sourceName, const char* lookupField, const char* caption = "")
        : sourceName(QString::fromLatin1(sourceName)), field(QString::fromLatin1(lookupField)),
          caption(QString::fromLatin1(caption))
    {
    }
    LookupSource(DataSource* source, const char* lookupField, const char* caption = "")
        : source(source), field(QString::fromLatin1(lookupField)), caption(QString::fromLatin1(caption))
    {
    }

    bool isSet() const { return source || !sourceName.isEmpty(); }

    DataSource* source = nullptr;
    QString sourceName; // "dsCategory"
    QString field;      // "Category"
    QString caption;    // "Category Lookup"
};

// One row of a window's control table: the label, the kind of control, its object name, the field
// it shows, the lookup table of a lookup combo, and its hint.
//   {"Item:", ControlKind::Edit, "dbeItem", "ITEM", nullptr, "Item Description"}
// A check box takes the label as its own caption; a row without label has no label.
struct FormRow
{
    const char* label;
    ControlKind kind;
    const char* name;
    const char* field;
    LookupSource lookup;
    const char* hint;
};

// Builds the data-aware controls of a window from its rows: each control gets its object name and
// hint, each label is a QLabel whose buddy is its control (so that the label's Alt+letter reaches
// it), the keyboard goes through the controls in the order of the rows, and, given a form layout,
// the rows stand in it one under the other. Binding to the data source comes apart from building,
// so that a window created before the data module is bound when the data module exists.
class FormBuilder
{
public:
    // Controls are created on `page`; rows go into `layout` when there is one.
    explicit FormBuilder(QWidget* page, QFormLayout* layout = nullptr);

    // Adds the rows in order; the keyboard order follows on from the rows added before.
    void add(std::initializer_list<FormRow> rows);
    DataControl* add(const FormRow& row);

    // Binds every control to `source` and every lookup combo to its lookup table, found in
    // `dataModule` when given by name. Throws dw::Error naming the window, the control and the field
    // when a table has no field of the name given, or a lookup table is not found.
    void bind(DataSource* source, const QObject* dataModule = nullptr);
    // Makes each edit box that shows an alpha field just wide enough for the field's characters,
    // when the form is bound.
    void setFitToFieldWidth(bool on) { fitToFieldWidth_ = on; }

    const QList<DataControl*>& controls() const { return controls_; }
    DataControl* control(const QString& name) const;
    // The control of that name as the class it is; nullptr when it is another kind.
    template <class T> T* control(const QString& name) const { return dynamic_cast<T*>(control(name)); }
    QLabel* label(const QString& controlName) const;
    // Places one control's row in a grid: its label right-aligned in `column`, the control in the next
    // column and, where given, the widget beside it (a lookup button) in the one after. Forms laid out
    // in columns, or with buttons beside their combos, place their rows this way.
    void placeRow(QGridLayout* grid, int row, int column, const QString& controlName,
                  QWidget* beside = nullptr) const;
    // The first and the last control in the keyboard order, to link forms and buttons.
    QWidget* firstControl() const;
    QWidget* lastControl() const;

private:
    struct Built
    {
        DataControl* control;
        QLabel* label;
        FormRow row;
    };

    QWidget* page_;
    QFormLayout* layout_;
    QList<Built> built_;
    QList<DataControl*> controls_;
    bool fitToFieldWidth_ = false;
};

// The builders of one window. A window keeps a reference to the builder it is filling while it adds
// the next one, so adding must never move the builders already there (a QList would).
using FormBuilders = std::deque<FormBuilder>;

} // namespace dw

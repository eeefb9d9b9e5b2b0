#pragma once

#include "report/model/Report.h"

#include <QString>

#include <initializer_list>
#include <map>

// Small builders for the supplied report layouts: boxes in micrometres, the house style (fonts,
// heading, page footer) and the usual shapes of a list (column captions over columns of fields).
namespace dw::layouts {

using namespace dw::report;

// Thousandths of an inch, the unit the layouts are drawn in: mil(250) is a quarter inch.
constexpr Micrometres mil(int thousandths)
{
    return inches(thousandths, 1000);
}

// The house style.
FontSpec bodyFont(double size = 9);
FontSpec boldFont(double size = 9);
FontSpec captionFont(double size = 8); // small grey-free captions of field blocks

Item text(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& text,
          const FontSpec& font = bodyFont(), HAlign align = HAlign::Left);
Item field(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& field,
           ValueFormat format = ValueFormat::Auto, const FontSpec& font = bodyFont(),
           HAlign align = HAlign::Left);
Item expression(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& expression,
                const FontSpec& font = bodyFont(), HAlign align = HAlign::Left);
Item memo(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& field, bool rich,
          const FontSpec& font = bodyFont());
Item picture(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QString& field,
             HAlign align = HAlign::Left);
Item calc(Micrometres x, Micrometres y, Micrometres w, Micrometres h, CalcFunction function,
          const QString& field, CalcScope scope, ValueFormat format = ValueFormat::Auto,
          const FontSpec& font = boldFont(), HAlign align = HAlign::Right);
Item hline(Micrometres x, Micrometres y, Micrometres w, Micrometres width = 254);
Item shade(Micrometres x, Micrometres y, Micrometres w, Micrometres h, const QColor& color);

Item& inDataset(Item&& item, const QString& dataset);
Item& when(Item& item, Visibility visibility, const QString& field = {});

// A caption with its value beside it, as on a record sheet: "Serial Number:" then the value.
void labelled(QList<Item>& items, Micrometres x, Micrometres y, Micrometres labelWidth,
              Micrometres valueWidth, const QString& caption, const QString& fieldName,
              ValueFormat format = ValueFormat::Auto);

// One column of a list: caption, field (or expression when it holds a parenthesis or a +), width, format.
struct Column
{
    QString caption;
    QString field;
    Micrometres width;
    ValueFormat format = ValueFormat::Auto;
    HAlign align = HAlign::Left;
};

// The captions over the columns, bold with a rule beneath, and the row of fields they head.
Band captionBand(const QList<Column>& columns, Micrometres left = 0);
Band rowBand(const QList<Column>& columns, Micrometres left = 0, Micrometres height = mil(190));
// Where column `index` begins.
Micrometres columnX(const QList<Column>& columns, int index, Micrometres left = 0);

// A page of the house style: Letter upright with half-inch margins, the report's title and the print
// date at the head of each page, "Page N of M" at the foot.
Report standardReport(const QString& name, const QString& title, const QString& subtitle = {});
Micrometres printableWidth(const Report& report);

DatasetSpec tableDataset(const QString& name, const QString& table,
                         std::initializer_list<SortTerm> order = {}, const QString& filter = {});
DatasetSpec detailDataset(const QString& name, const QString& table, const QString& master,
                          std::initializer_list<FieldLink> links, std::initializer_list<SortTerm> order = {});
DatasetSpec pipelineDataset(const QString& pipeline, const QString& master = {});

// Every supplied layout, by its stored name.
using Layouts = std::map<QString, Report>;
void addInventoryLayouts(Layouts& layouts);
void addRecordLayouts(Layouts& layouts);
void addCookBookLayouts(Layouts& layouts);
void addAddressLayouts(Layouts& layouts);

} // namespace dw::layouts

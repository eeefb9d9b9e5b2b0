#pragma once

#include "report/model/Band.h"

#include <QVariant>

namespace dw::report {

// The running value of one calculated item: sum, count, average, minimum or maximum of the values fed
// to it since its last reset. Empty values count for nothing (a count without a field counts rows).
struct Accumulator
{
    CalcFunction function = CalcFunction::Sum;
    CalcScope scope = CalcScope::Report;
    const Section* groupSection = nullptr; // the group's section, for the group scope
    int groupIndex = -1;                   // -1 with a section: reset whenever the section starts
    double sum = 0;
    qint64 count = 0;
    QVariant min;
    QVariant max;
    bool countsRows = false; // a count without a field counts rows

    void reset()
    {
        sum = 0;
        count = 0;
        min = max = QVariant();
    }
    void add(const QVariant& v)
    {
        if (countsRows) {
            ++count;
            return;
        }
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            return;
        ++count;
        if (v.typeId() != QMetaType::QString)
            sum += v.toDouble();
        if (min.isNull() || QVariant::compare(v, min) == QPartialOrdering::Less)
            min = v;
        if (max.isNull() || QVariant::compare(v, max) == QPartialOrdering::Greater)
            max = v;
    }
    QVariant result() const
    {
        switch (function) {
        case CalcFunction::Sum:
            return sum;
        case CalcFunction::Count:
            return count;
        case CalcFunction::Average:
            return count ? QVariant(sum / static_cast<double>(count)) : QVariant();
        case CalcFunction::Minimum:
            return min;
        case CalcFunction::Maximum:
            return max;
        }
        return {};
    }
};

} // namespace dw::report

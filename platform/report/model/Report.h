#pragma once

#include "report/model/Band.h"
#include "report/model/Dataset.h"
#include "report/model/PageSetup.h"

namespace dw::report {

// A report layout: page set-up, datasets and bands. A plain value; the layouter reads it.
struct Report
{
    QString name;
    PageSetup page;
    QList<DatasetSpec> datasets;
    std::optional<Band> title;
    std::optional<Band> pageHeader;
    std::optional<Band> columnHeader;
    Section body;
    std::optional<Band> summary;
    std::optional<Band> pageFooter;

    const DatasetSpec* dataset(const QString& name) const
    {
        for (const auto& d : datasets)
            if (d.name.compare(name, Qt::CaseInsensitive) == 0)
                return &d;
        return nullptr;
    }

    friend bool operator==(const Report&, const Report&) = default;
};

} // namespace dw::report

#pragma once

#include "report/design/DataDictionary.h"

#include <QString>

#include <optional>

namespace dw::reports {

// The data dictionary as the report designer offers it: the table list and the field list of the
// repository (read once, when first asked), and the pipelines that report authors may use with the
// fields they publish.
class RepositoryDictionary : public report::DataDictionary
{
public:
    explicit RepositoryDictionary(const QString& dataDirectory) : directory_(dataDirectory) {}

    QList<report::DictionaryTable> tables() const override;
    QList<report::PipelineInfo> pipelines() const override;

private:
    QString directory_;
    mutable std::optional<QList<report::DictionaryTable>> tables_;
};

} // namespace dw::reports

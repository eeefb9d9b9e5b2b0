#pragma once

#include "ReportRepository.h"
#include "report/design/ReportStore.h"

namespace dw::reports {

// The report repository's item and folder tables as the explorer and designer see them. Only
// report layouts (item type 1) are listed; time stamps are read and written in the tables' text form.
class RepositoryReportStore : public report::ReportStore
{
public:
    explicit RepositoryReportStore(ReportRepository& repository) : repository_(repository) {}

    QList<report::StoredFolder> folders() const override;
    QList<report::StoredItem> items() const override;
    QByteArray layout(qint64 itemId) const override;

    qint64 addFolder(const QString& name, qint64 parentId) override;
    void renameFolder(qint64 folderId, const QString& name) override;
    void removeFolder(qint64 folderId) override;
    qint64 addItem(qint64 folderId, const QString& name, const QByteArray& layout) override;
    void renameItem(qint64 itemId, const QString& name) override;
    void moveItem(qint64 itemId, qint64 folderId) override;
    void setDeleted(qint64 itemId, const QDateTime& deleted) override;
    void removeItem(qint64 itemId) override;
    void saveLayout(qint64 itemId, const QByteArray& layout) override;

private:
    // Puts the item table on `itemId` for a change; throws when another program removed the row.
    Table* itemRow(qint64 itemId);
    Table* folderRow(qint64 folderId);

    ReportRepository& repository_;
};

} // namespace dw::reports

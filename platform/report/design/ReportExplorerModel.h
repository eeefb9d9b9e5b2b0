#pragma once

#include "report/design/ReportStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace dw::report {

// What the report explorer does with the repository, without any window: the folder tree, the
// reports of a folder, creating, renaming, moving and deleting them, and the recycle bin. Names are
// unique within a folder without regard to case; a name that clashes, is empty or is too long is
// refused with a dw::Error that says so.
class ReportExplorerModel
{
public:
    static constexpr int MaxNameLength = 60;
    static constexpr qint64 RootFolder = 0;

    explicit ReportExplorerModel(ReportStore& store) : store_(store) {}
    ReportStore& store() { return store_; }

    QList<StoredFolder> childFolders(qint64 parentId) const; // by name
    std::optional<StoredFolder> folder(qint64 folderId) const;
    QString folderName(qint64 folderId) const;        // the root is "Reports"
    QList<StoredItem> reports(qint64 folderId) const; // not deleted, by name
    QList<StoredItem> recycleBin() const;             // latest deletion first
    std::optional<StoredItem> report(qint64 itemId) const;

    qint64 createFolder(qint64 parentId, const QString& name);
    void renameFolder(qint64 folderId, const QString& name);
    bool isFolderEmpty(qint64 folderId) const; // no sub-folders, no reports (the recycle bin's count)
    void deleteFolder(qint64 folderId);

    qint64 createReport(qint64 folderId, const QString& name, const QByteArray& layout);
    void renameReport(qint64 itemId, const QString& name);
    void moveReport(qint64 itemId, qint64 folderId);
    void deleteReport(qint64 itemId, const QDateTime& now = QDateTime::currentDateTime());
    // Back into its folder (the root when the folder is gone); refused when the name is taken there.
    void restoreReport(qint64 itemId);
    void removeForGood(qint64 itemId);

    // `base`, or `base` followed by the first free number: "New Report 2".
    QString freeReportName(qint64 folderId, const QString& base = QStringLiteral("New Report")) const;
    QString freeFolderName(qint64 parentId, const QString& base = QStringLiteral("New Folder")) const;

private:
    QString checkedName(const QString& name) const;
    bool reportNameTaken(qint64 folderId, const QString& name, qint64 except = -1) const;
    bool folderNameTaken(qint64 parentId, const QString& name, qint64 except = -1) const;

    ReportStore& store_;
};

} // namespace dw::report

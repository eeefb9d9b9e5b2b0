#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace dw::report {

struct StoredFolder
{
    qint64 id = 0;
    QString name;
    qint64 parentId = 0;

    friend bool operator==(const StoredFolder&, const StoredFolder&) = default;
};

struct StoredItem
{
    qint64 id = 0;
    qint64 folderId = 0;
    QString name;
    qint64 size = 0;
    int itemType = 1;
    QDateTime modified;
    QDateTime deleted; // set while the item is in the recycle bin

    bool isDeleted() const { return deleted.isValid(); }
    friend bool operator==(const StoredItem&, const StoredItem&) = default;
};

// The report repository as the explorer and designer see it: folders and stored items. The program
// adapts its repository tables to this; the report libraries never see those tables. Folder 0 is the
// root and has no row. Every method throws dw::Error when the store fails.
class ReportStore
{
public:
    virtual ~ReportStore() = default;

    virtual QList<StoredFolder> folders() const = 0;
    virtual QList<StoredItem> items() const = 0; // the deleted ones too
    virtual QByteArray layout(qint64 itemId) const = 0;

    virtual qint64 addFolder(const QString& name, qint64 parentId) = 0;
    virtual void renameFolder(qint64 folderId, const QString& name) = 0;
    virtual void removeFolder(qint64 folderId) = 0;

    // A new report layout item (item type 1); Size and Modified follow the layout.
    virtual qint64 addItem(qint64 folderId, const QString& name, const QByteArray& layout) = 0;
    virtual void renameItem(qint64 itemId, const QString& name) = 0;
    virtual void moveItem(qint64 itemId, qint64 folderId) = 0;
    // An invalid time stamp clears the mark.
    virtual void setDeleted(qint64 itemId, const QDateTime& deleted) = 0;
    virtual void removeItem(qint64 itemId) = 0;
    // Replaces the layout; Size and Modified follow.
    virtual void saveLayout(qint64 itemId, const QByteArray& layout) = 0;
};

// A store in memory, for tests and tools.
class MemoryReportStore : public ReportStore
{
public:
    QList<StoredFolder> folders() const override { return folders_; }
    QList<StoredItem> items() const override { return items_; }
    QByteArray layout(qint64 itemId) const override { return layouts_.value(itemId); }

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
    StoredItem& item(qint64 itemId);

    QList<StoredFolder> folders_;
    QList<StoredItem> items_;
    QHash<qint64, QByteArray> layouts_;
    qint64 nextFolder_ = 1;
    qint64 nextItem_ = 1;
};

} // namespace dw::report

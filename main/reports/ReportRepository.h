#pragma once

#include "RepositoryTables.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace dw {
class DataSource;
class Table;
} // namespace dw

namespace dw::reports {

struct StoredLayout
{
    qint64 itemId = 0;
    qint64 folderId = 0;
    QString name; // as stored
    QByteArray layout;
    QDateTime modified;
};

struct ReportFolder
{
    qint64 folderId = 0;
    QString name;
    qint64 parentId = 0;
};

// The report repository in the data directory: the stored layouts (item table) and their folders,
// reached through the table engine. The tables are opened when first needed; a missing table file
// fails with the engine's error naming it.
class ReportRepository
{
public:
    explicit ReportRepository(const QString& dataDirectory);
    ~ReportRepository();
    ReportRepository(const ReportRepository&) = delete;
    ReportRepository& operator=(const ReportRepository&) = delete;

    QString directory() const { return directory_; }

    // The layout stored in `folderId` as a report layout (item type 1) under `name`, compared without
    // regard to case; none when there is no such row.
    std::optional<StoredLayout> findLayout(const QString& name,
                                           qint64 folderId = repository::ProgramFolder) const;
    // Stores `layout` under `name` in the folder: replaces the template of the layout found there by
    // findLayout (keeping its name and number), or adds a new item. Size and Modified follow. Returns
    // the item's number.
    qint64 storeLayout(const QString& name, const QByteArray& layout,
                       qint64 folderId = repository::ProgramFolder);

    // Every folder (the root, folder 0, has no row), in the order of their numbers.
    QList<ReportFolder> folders() const;
    qint64 addFolder(const QString& name, qint64 parentId = repository::ProgramFolder);

    // The tables as the explorer binds them, opened on first use.
    Table* tblItem();
    Table* tblFolder();
    Table* tblTable();
    Table* tblField();
    DataSource* dsItem();
    DataSource* dsFolder();
    DataSource* dsTable();
    DataSource* dsField();

private:
    struct Bound;
    Bound& bound(int which);
    Table* opened(int which);
    qint64 nextNumber(const char* fileName, const char* keyField) const;

    QString directory_;
    std::array<std::unique_ptr<Bound>, 4> bound_; // item, folder, table and field list
};

} // namespace dw::reports

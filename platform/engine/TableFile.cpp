/*
 * Creates, describes and locks the SQLite files that hold tables. A file holds a rows table with
 * one column per field, a unique SQL index for the primary key and one index per secondary index,
 * and a meta table that keeps the definition as JSON and the row-id mark; readDefinition reads
 * that JSON back through fromJson. createIfAbsent checks for the file, takes a per-name creation
 * lock in the lock directory, checks again and leaves the build to TableFileBuilder. AccessLock
 * takes a shared or exclusive flock on a per-table lock file, so that programs opening the same
 * table exclude each other.
 */
#include "TableFile.h"

#include "Sqlite.h"
#include "TableFileBuilder.h"
#include "base/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dw {

namespace {
constexpr int FormatVersion = 1;
constexpr qint64 CreationWaitMs = 10000;

// Returns the name as it stands on disk: the exact name when present, else the first entry, hidden
// ones included, that equals it without regard to case, else empty. Asking for "homeinv.db" with
// "Homeinv.DB" on disk gives "Homeinv.DB".
QString existingName(const QString& directory, const QString& fileName)
{
    const QDir dir(directory);
    if (QFileInfo::exists(dir.filePath(fileName)))
        return fileName;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

// Lets one program at a time create a table in a directory; waits for a program that is at it.
class CreationLock
{
public:
    CreationLock(const QString& directory, const QString& fileName)
    {
        QDir dir(directory);
        dir.mkpath(AccessLock::lockDirectoryName());
        // The name is lower-cased, so names that differ only in case share one lock file.
        const QString path = dir.filePath(AccessLock::lockDirectoryName() + QLatin1Char('/') +
                                          fileName.toLower() + QStringLiteral(".create"));
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw Error(QStringLiteral("Cannot create table %1: %2")
                            .arg(fileName, QString::fromLocal8Bit(strerror(errno))));
        // A creation takes a moment; one that holds the lock for long belongs to a program that hangs.
        QElapsedTimer waited;
        waited.start();
        // The non-blocking lock is polled every 2 ms until CreationWaitMs (10 s) have passed; it
        // is held until the descriptor is closed in the destructor.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (waited.elapsed() > CreationWaitMs) {
                ::close(fd_);
                fd_ = -1;
                throw Error(QStringLiteral("Table %1 is being created by another program.").arg(fileName));
            }
            ::usleep(2000);
        }
    }

    ~CreationLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // A copy would close the same descriptor a second time.
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;

private:
    int fd_ = -1;
};

QString columnList(const TableDef& def, const QList<int>& fieldNumbers)
{
    QStringList columns;
    for (int number : fieldNumbers)
        columns << sql::quoted(def.fields.at(number - 1).name);
    return columns.join(QLatin1Char(','));
}
} // namespace

QString TableFile::resolve(const QString& directory, const QString& fileName)
{
    const QString found = existingName(directory, fileName);
    // When no file exists, the name is used as given, so a new file takes the caller's case.
    return QDir(directory).filePath(found.isEmpty() ? fileName : found);
}

bool TableFile::exists(const QString& directory, const QString& fileName)
{
    return !existingName(directory, fileName).isEmpty();
}

QString TableFile::sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::Date:
        return QStringLiteral("TEXT");
    case FieldType::Number:
    case FieldType::Money:
        return QStringLiteral("REAL");
    case FieldType::Short:
    case FieldType::Logical:
        return QStringLiteral("INTEGER");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("BLOB");
}

QString TableFile::toJson(const TableDef& def)
{
    QJsonArray fields;
    for (const FieldDef& f : def.fields)
        fields.append(QJsonObject{{"name", f.name}, {"type", int(f.type)}, {"width", f.width}});
    QJsonArray indexes;
    for (const IndexDef& index : def.indexes) {
        QJsonArray numbers;
        for (int n : index.fields)
            numbers.append(n);
        indexes.append(QJsonObject{{"name", index.name}, {"number", index.number}, {"fields", numbers}});
    }
    const QJsonObject root{{"format", FormatVersion},
                           {"name", def.name},
                           {"languageDriver", def.languageDriver},
                           {"fields", fields},
                           {"indexes", indexes}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

TableDef TableFile::fromJson(const QString& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    const QJsonObject root = doc.object();
    // doc.object() is empty when the text is not a JSON object, so a wrong format, a missing
    // fields array or unparsable text all end in the same error.
    if (!doc.isObject() || root.value("format").toInt() != FormatVersion || !root.value("fields").isArray())
        throw Error(QStringLiteral("The table's stored definition is unreadable."));
    TableDef def;
    def.name = root.value("name").toString();
    def.languageDriver = root.value("languageDriver").toString();
    for (const QJsonValue& v : root.value("fields").toArray()) {
        const QJsonObject f = v.toObject();
        const int code = f.value("type").toInt();
        if (!isKnownFieldType(code) || f.value("name").toString().isEmpty())
            throw Error(QStringLiteral("The table's stored definition is unreadable."));
        // A missing width reads as 0; it is not checked.
        def.fields.append({f.value("name").toString(), FieldType(code), f.value("width").toInt()});
    }
    for (const QJsonValue& v : root.value("indexes").toArray()) {
        const QJsonObject o = v.toObject();
        // A missing index number reads as 0, which isPrimary takes for the primary key.
        IndexDef index{o.value("name").toString(), o.value("number").toInt(), {}};
        for (const QJsonValue& n : o.value("fields").toArray()) {
            const int number = n.toInt();
            // Numbers are checked against the field count read just above, so columnList can look
            // up every field of every index.
            if (number < 1 || number > def.fields.size())
                throw Error(QStringLiteral("The table's stored definition is unreadable."));
            index.fields.append(number);
        }
        def.indexes.append(index);
    }
    return def;
}

void TableFile::writeSchema(sql::Connection& connection, const TableDef& def, const QString& schema)
{
    const QString prefix = sql::quoted(schema) + QLatin1Char('.');
    // NOCASE goes only on Alpha and Memo columns, and only for tables whose language driver
    // ignores case.
    const QString collation = def.ignoresCase() ? QStringLiteral(" COLLATE NOCASE") : QString();
    QStringList columns;
    for (const FieldDef& f : def.fields) {
        const bool text = f.type == FieldType::Alpha || f.type == FieldType::Memo;
        columns << sql::quoted(f.name) + QLatin1Char(' ') + sqlType(f.type) + (text ? collation : QString());
    }
    connection.exec(
        QStringLiteral("CREATE TABLE %1%2(%3)").arg(prefix, RowsTable, columns.join(QLatin1Char(','))));

    const IndexDef* key = def.primaryKey();
    const QList<int> keyFields = key ? key->fields : QList<int>{};
    // The unique index keeps primary keys distinct; a table without a key gets no such index.
    if (key)
        connection.exec(QStringLiteral("CREATE UNIQUE INDEX %1%2 ON %3(%4)")
                            .arg(prefix, KeyIndex, RowsTable, columnList(def, keyFields)));
    for (const IndexDef& index : def.indexes) {
        if (index.isPrimary())
            continue;
        // Stored in the order views sort by, so that no view needs a sort of its own.
        const QList<int> fields = def.orderFields(index);
        // The SQL name comes from the index number, so each secondary index needs its own number.
        connection.exec(QStringLiteral("CREATE INDEX %1\"dw_index_%2\" ON %3(%4)")
                            .arg(prefix)
                            .arg(index.number)
                            .arg(RowsTable, columnList(def, fields)));
    }
    // The meta table is a key-value store holding 'definition' and 'rowid mark'.
    connection.exec(
        QStringLiteral("CREATE TABLE %1%2(key TEXT PRIMARY KEY, value TEXT)").arg(prefix, MetaTable));
    sql::Statement insert(
        connection.handle(),
        QStringLiteral("INSERT INTO %1%2(key, value) VALUES('definition', ?)").arg(prefix, MetaTable));
    // The JSON is bound as a parameter, so quotes in field names need no escaping in the
    // statement.
    insert.bind(1, toJson(def));
    insert.exec();
}

void TableFile::create(const QString& directory, const TableDef& def)
{
    if (!createIfAbsent(directory, def))
        throw Error(QStringLiteral("Table %1 already exists.").arg(def.name));
}

bool TableFile::createIfAbsent(const QString& directory, const TableDef& def)
{
    // A quick look without the lock; the common case of an existing table returns here.
    if (exists(directory, def.name))
        return false;
    // Two programs creating the table under names that differ in case only would each find the name
    // free; the lock lets one look and place at a time.
    const CreationLock lock(directory, def.name);
    // Checked again under the lock: another program may have placed the file between the first
    // look and taking the lock.
    if (exists(directory, def.name))
        return false;
    const QString path = QDir(directory).filePath(def.name);
    // A journal without its file is what a creation killed by an older version left; it must not be
    // played back into the new file.
    const QDir dir(directory);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(def.name + QStringLiteral("-journal"), Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(entry));
    TableFileBuilder builder(directory, def);
    // The builder's answer passes through, so false here also means the table exists.
    return builder.placeIfAbsent(path);
}

void TableFile::recreate(const QString& path, const TableDef& def)
{
    // The builder works in the directory of the file it replaces.
    TableFileBuilder builder(QFileInfo(path).absolutePath(), def);
    builder.replace(path);
}

TableDef TableFile::readDefinition(sql::Connection& connection, const QString& schema)
{
    try {
        sql::Statement select(connection.handle(),
                              QStringLiteral("SELECT value FROM %1.%2 WHERE key='definition'")
                                  .arg(sql::quoted(schema), MetaTable));
        // A file without a 'definition' row is not a table.
        if (!select.step())
            throw Error(QStringLiteral("The table's stored definition is missing."));
        return fromJson(select.text(0));
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1 is not a readable table: %2")
                        .arg(QFileInfo(connection.path()).fileName(), e.message()));
    }
}

TableDef TableFile::readDefinition(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("Table does not exist: %1").arg(path));
    sql::Connection connection(path);
    return readDefinition(connection);
}

namespace {
// The highest row id in use when rows were last deleted: the ids up to it may have been handed out.
QString rowIdMarkTerms(const QString& schema)
{
    const QString prefix = sql::quoted(schema) + QLatin1Char('.');
    // The larger of the highest row id in use and the stored mark, 0 when both are absent.
    return QStringLiteral("max(ifnull((SELECT max(rowid) FROM %1%2), 0), "
                          "ifnull((SELECT CAST(value AS INTEGER) FROM %1%3 WHERE key='rowid mark'), 0))")
        .arg(prefix, QLatin1String(TableFile::RowsTable), QLatin1String(TableFile::MetaTable));
}
} // namespace

QString TableFile::newRowIdSql(const QString& schema)
{
    // With a highest live row id of 5 and a mark of 8, the new id is 9, so ids held by deleted
    // rows are not handed out again.
    return QStringLiteral("(%1 + 1)").arg(rowIdMarkTerms(schema));
}

QString TableFile::keepRowIdMarkSql(const QString& schema)
{
    // The key column is the primary key, so OR REPLACE keeps a single 'rowid mark' row and
    // overwrites its value.
    return QStringLiteral("INSERT OR REPLACE INTO %1.%2(key, value) VALUES('rowid mark', %3)")
        .arg(sql::quoted(schema), QLatin1String(MetaTable), rowIdMarkTerms(schema));
}

AccessLock::AccessLock(const QString& directory, const QString& fileName, bool exclusive)
{
    QDir dir(directory);
    dir.mkpath(lockDirectoryName());
    const QString path = dir.filePath(lockDirectoryName() + QLatin1Char('/') + fileName.toLower() + ".lock");
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw Error(QStringLiteral("Cannot lock table %1: %2")
                        .arg(fileName, QString::fromLocal8Bit(strerror(errno))));
    // Shared locks coexist, so many programs can open the table at once; an exclusive request
    // fails while anyone holds the lock, and a shared one fails while an exclusive lock is held.
    // It fails at once instead of waiting as CreationLock does.
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        throw Error(exclusive
                        ? QStringLiteral("Table %1 is open in another program; it cannot be opened for "
                                         "exclusive use.")
                              .arg(fileName)
                        : QStringLiteral("Table %1 is opened exclusively by another program.").arg(fileName));
    }
}

AccessLock::~AccessLock()
{
    // Closing the descriptor releases the flock.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace dw

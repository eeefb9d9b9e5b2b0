#include "TableRebuilder.h"

#include "ProgressReporter.h"
#include "RowSource.h"
#include "SafetyFolder.h"
#include "ValueConverter.h"
#include "engine/Messages.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace dw::scan {

namespace {

constexpr int KeysNamed = 3;

void syncDirectory(const QString& directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString insertSql(const TableDef& def)
{
    QStringList columns{QStringLiteral("rowid")};
    QStringList marks{QStringLiteral("?")};
    for (const FieldDef& f : def.fields) {
        columns << sql::quoted(f.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO \"%1\"(%2) VALUES(%3)")
        .arg(QLatin1String(TableFile::RowsTable), columns.join(QLatin1Char(',')),
             marks.join(QLatin1Char(',')));
}

// A table file being filled row by row inside one transaction.
class NewTableFile
{
public:
    NewTableFile(const QString& path, const TableDef& def) : path_(path)
    {
        QFile::remove(path);
        connection_ = std::make_unique<sql::Connection>(path, true);
        // The file is not in place yet, so a crash only leaves a stray file behind: no journal needed.
        connection_->exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        connection_->exec(QStringLiteral("BEGIN"));
        TableFile::writeSchema(*connection_, def);
        insert_ = std::make_unique<sql::Statement>(connection_->handle(), insertSql(def));
        const IndexDef* key = def.primaryKey();
        if (key) {
            QStringList tests;
            for (int n : key->fields) {
                keyFields_ << n - 1;
                tests << sql::quoted(def.fields[n - 1].name) + QStringLiteral(" IS ?");
            }
            keyTaken_ = std::make_unique<sql::Statement>(
                connection_->handle(),
                QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 LIMIT 1")
                    .arg(QLatin1String(TableFile::RowsTable), tests.join(QStringLiteral(" AND "))));
        }
    }
    ~NewTableFile()
    {
        if (connection_)
            abandon();
    }

    // False when the row's key is already taken.
    bool add(qint64 rowId, const QVariantList& values)
    {
        // The unique index lets empty key values repeat; the storage counts them as equal.
        bool keyHasEmpty = false;
        for (int i : keyFields_)
            keyHasEmpty = keyHasEmpty || values[i].isNull();
        if (keyHasEmpty) {
            int at = 1;
            for (int i : keyFields_)
                keyTaken_->bind(at++, values[i]);
            const bool taken = keyTaken_->step();
            keyTaken_->reset();
            if (taken)
                return false;
        }
        insert_->bind(1, rowId);
        for (int i = 0; i < values.size(); ++i)
            insert_->bind(i + 2, values[i]);
        try {
            insert_->exec();
        } catch (const Error& e) {
            if (e.message() == QLatin1String(msg::KeyViolation))
                return false;
            throw;
        }
        return true;
    }

    // Keeps the mark of the row ids the old file has handed out, so that none is handed out again.
    void keepRowIdMark(qint64 mark)
    {
        sql::Statement keep(
            connection_->handle(),
            QStringLiteral("INSERT OR REPLACE INTO \"%1\"(key, value) VALUES('rowid mark', ?)")
                .arg(QLatin1String(TableFile::MetaTable)));
        keep.bind(1, QString::number(mark));
        keep.exec();
    }

    void commit()
    {
        insert_.reset();
        keyTaken_.reset();
        connection_->exec(QStringLiteral("COMMIT"));
        connection_.reset();
    }

    // Commits and gives the file its final name: until then it counts as a partial copy.
    void commitAs(const QString& finalPath)
    {
        commit();
        if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(finalPath).constData()) != 0)
            throw Error(QStringLiteral("Cannot put the rows set aside in place: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }

    void abandon()
    {
        insert_.reset();
        keyTaken_.reset();
        connection_.reset();
        QFile::remove(path_);
    }

private:
    QString path_;
    std::unique_ptr<sql::Connection> connection_;
    std::unique_ptr<sql::Statement> insert_;
    std::unique_ptr<sql::Statement> keyTaken_;
    QList<int> keyFields_;
};

// Carries rows into the new file, converting each value; a row whose key is taken goes to the table
// of rows set aside, made on first need.
class RowCarrier
{
public:
    RowCarrier(const TableDef& target, const QList<FieldDef>& sourceFields, const QString& newPath,
               SafetyFolder& safety, TableRebuilder::Result& result)
        : target_(target), sourceFields_(sourceFields), built_(newPath, target), safety_(safety),
          result_(result)
    {
        // Where each field of the new definition comes from; -1: it is new and starts empty.
        for (const FieldDef& f : target_.fields) {
            int at = -1;
            for (int i = 0; i < sourceFields_.size() && at < 0; ++i)
                if (sourceFields_[i].name.compare(f.name, Qt::CaseInsensitive) == 0)
                    at = i;
            from_ << at;
        }
    }

    void carry(qint64 rowId, const QVariantList& values)
    {
        highestRowId_ = std::max(highestRowId_, rowId);
        QVariantList converted;
        converted.reserve(target_.fields.size());
        for (int i = 0; i < target_.fields.size(); ++i) {
            std::optional<QVariant> v;
            if (from_[i] >= 0)
                v = convertValue(values[from_[i]], sourceFields_[from_[i]].type, target_.fields[i]);
            else
                v = QVariant();
            if (!v) {
                ++result_.valuesLost;
                v = QVariant();
            }
            converted << *v;
        }
        if (built_.add(rowId, converted))
            ++result_.rowsKept;
        else
            setAside(rowId, converted);
    }

    // The rows set aside are in place before the new table is, so that a run killed in between loses
    // none: the old table still holds them all.
    // The highest row id the old file handed out: its mark, or the highest row read when it has none.
    void commit(qint64 oldMark)
    {
        built_.keepRowIdMark(std::max(oldMark, highestRowId_));
        built_.commit();
        if (aside_)
            aside_->commitAs(QDir(safety_.asidePath()).filePath(asideName()));
    }
    void abandon()
    {
        built_.abandon();
        if (aside_)
            aside_->abandon();
    }

private:
    QString asideName() const { return QFileInfo(target_.name).fileName(); }

    void setAside(qint64 rowId, const QVariantList& row)
    {
        if (!aside_) {
            TableDef unkeyed = target_;
            unkeyed.indexes.clear();
            aside_ = std::make_unique<NewTableFile>(
                QDir(safety_.asidePath()).filePath(asideName() + SafetyFolder::unfinishedSuffix()), unkeyed);
        }
        aside_->add(rowId, row);
        ++result_.rowsSetAside;
        if (result_.setAsideKeys.size() < KeysNamed) {
            QStringList parts;
            for (int n : target_.primaryKey()->fields)
                parts << target_.fields[n - 1].name + QLatin1Char(' ') +
                             textOfValue(row[n - 1], target_.fields[n - 1].type);
            result_.setAsideKeys << parts.join(QStringLiteral(", "));
        }
    }

    const TableDef& target_;
    const QList<FieldDef>& sourceFields_;
    QList<int> from_;
    NewTableFile built_;
    std::unique_ptr<NewTableFile> aside_;
    SafetyFolder& safety_;
    TableRebuilder::Result& result_;
    qint64 highestRowId_ = 0;
};

// The mark of handed-out row ids the old file keeps beside its definition; 0 when it has none or
// cannot be read (a damaged file: the rows read then tell the highest id).
qint64 oldRowIdMark(const QString& path)
{
    try {
        sql::Connection old(path);
        sql::Statement read(old.handle(), QStringLiteral("SELECT CAST(value AS INTEGER) FROM \"%1\" WHERE "
                                                         "key='rowid mark'")
                                              .arg(QLatin1String(TableFile::MetaTable)));
        return read.step() ? read.int64(0) : 0;
    } catch (const Error&) {
        return 0;
    }
}

} // namespace

TableRebuilder::TableRebuilder(const QString& dataDirectory, const TableDef& target, SafetyFolder& safety,
                               ProgressReporter& progress)
    : dataDirectory_(dataDirectory), target_(target), safety_(safety), progress_(progress)
{
}

TableRebuilder::Result TableRebuilder::rebuild(const Source& source)
{
    const QString fileName = QFileInfo(source.path).fileName();
    // Held until the new file is in place, so that no program of the system opens the old one meanwhile.
    AccessLock exclusive(dataDirectory_, fileName, true);

    Result result;
    // A failure before the swap leaves the old file as it was and no empty safety folder behind.
    struct Tidy
    {
        SafetyFolder& safety;
        bool armed = true;
        ~Tidy()
        {
            if (armed)
                safety.removeIfEmpty();
        }
    } tidy{safety_};
    const QString newPath = safety_.filePath(fileName + SafetyFolder::unfinishedSuffix());
    RowCarrier carrier(target_, source.fields, newPath, safety_, result);

    // Without one known field there is nothing to carry over.
    if (!source.fields.isEmpty()) {
        const RowSource rows(source.path, source.fields, source.columns, source.damaged);
        const qint64 total = rows.estimatedCount();
        const RowSource::Counts counts = rows.read([&](qint64 rowId, const QVariantList& values) {
            carrier.carry(rowId, values);
            return progress_.rowProgress(result.rowsKept + result.rowsSetAside, total);
        });
        result.rowsRead = counts.read;
        result.skippedDamage = counts.skippedDamage;
    } else {
        result.skippedDamage = source.damaged;
    }
    if (progress_.stopped()) {
        carrier.abandon();
        return result;
    }
    carrier.commit(oldRowIdMark(source.path));

    try {
        safety_.keep(source.path);
        if (std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(source.path).constData()) !=
            0)
            throw Error(QStringLiteral("%1 could not be replaced: %2; the old table is unchanged.")
                            .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        QFile::remove(newPath);
        throw;
    }
    syncDirectory(dataDirectory_);
    tidy.armed = false;
    result.completed = true;
    return result;
}

} // namespace dw::scan

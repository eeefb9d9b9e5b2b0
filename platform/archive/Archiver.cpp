/*
 * Wraps libzip to write and read ZIP archives of the files in one base folder. Impl holds the open
 * zip_t, the progress relay and the state kept between calls. The caller first creates or opens an
 * archive, then adds, extracts or stages files, and finally closes it to write it or discards it.
 * Every public operation except placing and discarding runs through Impl::operation, which refuses
 * to start while another is busy and always sends a Start and an End event. Staged files wait
 * beside their destinations until placeStaged moves them over, keeping safety copies so that a
 * failure can undo the earlier replacements.
 */
#include "Archiver.h"

#include "ArchiveProgress.h"
#include "EntryName.h"
#include "EntryWriter.h"
#include "FileMask.h"
#include "ZipFileSource.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dw {

using detail::ArchiveProgress;
using detail::FileToAdd;

namespace {

// 9 is zlib's highest compression level, passed to zip_set_file_compression for each entry.
constexpr int DeflateLevel = 9;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString zipErrorText(int code)
{
    // Builds an error from a code alone. This is used when zip_open fails and there is no archive
    // handle to ask.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t* za)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(za)));
}

// libzip writes no archive without entries; an empty one is just the end-of-central-directory record.
void writeEmptyArchive(const QString& path)
{
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and commit() moves it into place, so a failed write
    // leaves any earlier file untouched.
    const QByteArray record = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    if (!out.open(QIODevice::WriteOnly) || out.write(record) != record.size() || !out.commit())
        throw Error(QStringLiteral("Cannot write the archive %1: %2").arg(native(path), out.errorString()));
}

// The written archive reaches the disk before anyone is told it is complete.
void syncToDisk(const QString& path)
{
    // The file is opened only to get a descriptor for fsync. If it cannot be opened, the sync is
    // skipped without an error.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

mode_t permissionsOf(const QFileInfo& info)
{
    struct stat st;
    // Masking st_mode with 07777 keeps the permission, setuid, setgid and sticky bits and drops
    // the file type. If stat fails, 0644 is used.
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0)
        return st.st_mode & 07777;
    return 0644;
}

} // namespace

struct Archiver::Impl
{
    QString fileName;
    QString baseDir;
    Archiver::SnapshotFunction snapshot;
    Archiver::PlaceFunction place;
    ArchiveProgress progress;

    // A non-null za means an archive is open. discard() and a successful close both set it back to
    // null.
    zip_t* za = nullptr;
    // Tells a created archive from an opened one. close() uses it to write an empty archive when
    // nothing was added.
    bool created = false;
    bool busy = false;
    QList<SkippedEntry> skipped;
    Archiver::EntryCheck check;
    QList<detail::EntryWriter::Staged> staged;
    QSet<QString> addedNames; // lower case: entries that exist only once the archive is written
    // Sum of the sizes of the added files. It becomes the byte total for progress while zip_close
    // reads the sources.
    qint64 addedBytes = 0;
    // Set by the file source when reading a file fails. close() reports it in place of libzip's
    // own message.
    QString writeFailure;
    // The working folder of snapshot copies. Resetting it removes the folder and the copies.
    std::unique_ptr<QTemporaryDir> copies;
    int copyNumber = 0;

    ~Impl()
    {
        discard();
        dropStaged();
    }

    void dropStaged()
    {
        for (const detail::EntryWriter::Staged& s : std::as_const(staged))
            QFile::remove(s.file);
        staged.clear();
    }

    void discard()
    {
        // zip_discard frees the handle without writing any pending change.
        if (za)
            zip_discard(za);
        za = nullptr;
        copies.reset();
        addedNames.clear();
        addedBytes = 0;
    }

    void requireOpen() const
    {
        if (!za)
            throw Error(QStringLiteral("No archive is open."));
    }

    QDir base() const
    {
        if (baseDir.isEmpty() || !QFileInfo(baseDir).isDir())
            throw Error(QStringLiteral("The folder %1 does not exist.").arg(native(baseDir)));
        return QDir(baseDir);
    }

    void beginArchive(const char* purpose)
    {
        // Any archive still open is dropped unwritten before the new file name is checked.
        discard();
        if (fileName.isEmpty())
            throw Error(QStringLiteral("No archive file name was given."));
        const QFileInfo info(fileName);
        if (!info.absoluteDir().exists())
            throw Error(QStringLiteral("The folder %1 does not exist, so the archive %2 cannot be %3.")
                            .arg(native(info.absolutePath()), info.fileName(), QString::fromLatin1(purpose)));
        if (info.isDir())
            throw Error(QStringLiteral("%1 is a folder, not an archive.").arg(native(fileName)));
        skipped.clear();
        writeFailure.clear();
        progress.reset();
    }

    // Runs one operation between its start and end events; a cancel already requested stops it at the
    // first of them. The end event comes even when the operation fails, so a progress window closes.
    template <typename Body> void operation(Body body)
    {
        // An operation called from a handler while another operation runs throws here.
        if (busy)
            throw Error(QStringLiteral("The archive is busy with another operation."));
        busy = true;
        // Finish runs on a normal return, on a cancel and on an exception. The End event reports
        // the byte percentage reached when cancelled, and 100 otherwise.
        struct Finish
        {
            Impl* d;
            ~Finish()
            {
                d->progress.overall(d->progress.cancelled() ? d->progress.percentDone() : 100,
                                    ArchivePhase::End);
                d->busy = false;
            }
        } finish{this};
        // Resets the byte counters, so percentDone is 0 until the body sets a total.
        progress.startBytes(0);
        // A cancel that is still set makes this first event return true. The body is then skipped,
        // but Finish still sends End.
        if (progress.overall(0, ArchivePhase::Start))
            return;
        body();
    }

    QString copyPathFor(const QString& fileName)
    {
        // The working folder is made once per archive, at the first snapshot copy, and falls back
        // to the system temporary folder.
        if (!copies) {
            // Beside the files, so that copying stays on one file system; a hidden folder no mask takes.
            copies =
                std::make_unique<QTemporaryDir>(QDir(baseDir).filePath(QStringLiteral(".dwarchive-XXXXXX")));
            if (!copies->isValid())
                copies = std::make_unique<QTemporaryDir>();
            if (!copies->isValid())
                throw Error(QStringLiteral("Cannot make a working folder for the archive: %1")
                                .arg(copies->errorString()));
        }
        // The number prefix keeps copies apart. The same file name in two addFiles calls becomes
        // "1-data.db" and then "2-data.db".
        return copies->filePath(QString::number(++copyNumber) + QLatin1Char('-') + fileName);
    }

    void addFiles(const QString& mask, const QStringList& exclusions);
    void add(const FileToAdd& file, mode_t permissions);
    void close();
    void extractFiles(const QString& mask, const QStringList& exclusions, bool staging);
    QStringList placeStaged(const QString& safetyFolder);
};

void Archiver::Impl::addFiles(const QString& mask, const QStringList& exclusions)
{
    requireOpen();
    const QDir dir = base();
    QList<QFileInfo> files;
    // Only the top level of the base folder is read. Hidden files are included and the list is
    // sorted without regard to case.
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        if (!info.isFile() || !matchesMask(info.fileName(), mask) ||
            matchesAnyMask(info.fileName(), exclusions))
            continue;
        if (sameFile(info.absoluteFilePath(), fileName))
            continue; // never the archive into itself
        files.append(info);
    }
    if (files.isEmpty())
        return;

    // toAdd and files stay aligned by index, so files[i] supplies the permissions for toAdd[i].
    QList<FileToAdd> toAdd;
    QList<QPair<QString, QString>> sourceAndCopy;
    for (const QFileInfo& info : files) {
        FileToAdd file;
        file.entryName = info.fileName();
        file.readPath = info.absoluteFilePath();
        file.modified = info.lastModified().toSecsSinceEpoch();
        if (snapshot) {
            file.readPath = copyPathFor(info.fileName());
            file.removeAfter = true;
            sourceAndCopy.append({info.absoluteFilePath(), file.readPath});
        }
        toAdd.append(file);
    }
    // The snapshot function gets every source and copy pair in a single call.
    if (snapshot)
        snapshot(sourceAndCopy);
    for (int i = 0; i < toAdd.size(); ++i) {
        // The size is read only after the snapshot, from the file that will actually be read.
        toAdd[i].size = QFileInfo(toAdd[i].readPath).size();
        add(toAdd[i], permissionsOf(files[i]));
        // A cancel stops the loop after the current file. The entries added so far stay in the
        // open archive.
        if (progress.overall(100.0 * (i + 1) / toAdd.size(), ArchivePhase::Running))
            return;
    }
}

void Archiver::Impl::add(const FileToAdd& file, mode_t permissions)
{
    const QByteArray name = file.entryName.toUtf8();
    // The source reads the file during zip_close. It reports byte progress and writes read
    // failures into writeFailure.
    zip_source_t* source = detail::createFileSource(za, file, &progress, &writeFailure);
    if (!source)
        throw Error(
            QStringLiteral("Cannot add %1 to the archive: %2").arg(file.entryName, archiveErrorText(za)));
    // Names are looked up without regard to case. Adding "Data.DB" when "data.db" exists replaces
    // that entry rather than adding a second one.
    const zip_int64_t existing = zip_name_locate(za, name.constData(), ZIP_FL_NOCASE);
    zip_int64_t index = existing;
    if (existing >= 0) {
        if (zip_file_replace(za, zip_uint64_t(existing), source, ZIP_FL_ENC_GUESS) != 0)
            index = -1;
    } else {
        index = zip_file_add(za, name.constData(), source, ZIP_FL_ENC_GUESS);
    }
    if (index < 0) {
        // The source is freed here only when libzip did not take it, which happens when the add or
        // replace fails.
        zip_source_free(source);
        throw Error(
            QStringLiteral("Cannot add %1 to the archive: %2").arg(file.entryName, archiveErrorText(za)));
    }
    const auto at = zip_uint64_t(index);
    // Unix permissions above, the DOS read-only flag below, as other archivers store them.
    const zip_uint32_t attributes =
        zip_uint32_t(S_IFREG | permissions) << 16 | ((permissions & 0222) == 0 ? 0x01u : 0x00u);
    if (zip_set_file_compression(za, at, ZIP_CM_DEFLATE, DeflateLevel) != 0 ||
        zip_file_set_external_attributes(za, at, 0, ZIP_OPSYS_UNIX, attributes) != 0 ||
        zip_file_set_mtime(za, at, file.modified, 0) != 0)
        throw Error(
            QStringLiteral("Cannot add %1 to the archive: %2").arg(file.entryName, archiveErrorText(za)));
    addedNames.insert(file.entryName.toLower());
    addedBytes += file.size;
}

void Archiver::Impl::close()
{
    // A cancelled archive is dropped without being written.
    if (progress.cancelled()) {
        discard(); // a cancelled archive is never written
        return;
    }
    // For a created archive with no entries, libzip would write no file, so an empty archive is
    // written by hand.
    const bool nothingInside = zip_get_num_entries(za, 0) == 0;
    if (created && nothingInside) {
        discard();
        writeEmptyArchive(fileName);
        return;
    }
    // This is read before zip_close because discard() clears addedNames.
    const bool changed = !addedNames.isEmpty();
    // zip_close reads every added source, so the byte total for this stage is addedBytes.
    progress.startBytes(addedBytes);
    // When zip_close fails, the handle is still open, and discard() then frees it.
    if (zip_close(za) != 0) {
        const QString reason = writeFailure.isEmpty() ? archiveErrorText(za) : writeFailure;
        discard();
        // A cancel from a handler during writing shows up as a failed close. It throws nothing,
        // and the archive is left unwritten.
        if (progress.cancelled())
            return;
        throw Error(QStringLiteral("Cannot write the archive %1: %2").arg(native(fileName), reason));
    }
    // A successful zip_close has already freed the handle, so za is set to null before discard()
    // to keep zip_discard off it.
    za = nullptr;
    discard();
    // The archive is synced only when new entries were written to it.
    if (changed)
        syncToDisk(fileName);
}

void Archiver::Impl::extractFiles(const QString& mask, const QStringList& exclusions, bool staging)
{
    requireOpen();
    const QDir dir = base();
    struct Candidate
    {
        zip_uint64_t index;
        QString name;
        qint64 size;
    };
    QList<Candidate> candidates;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        const QString file = entryFileName(name);
        // The masks match the file-name part of each entry name.
        if (!matchesMask(file, mask) || matchesAnyMask(file, exclusions))
            continue;
        if (addedNames.contains(name.toLower()))
            continue; // not yet written: only what the archive on disk holds is extracted
        zip_stat_t st;
        zip_stat_init(&st);
        // The size falls back to 0 when stat fails or does not report a size.
        const qint64 size = zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
                                ? qint64(st.size)
                                : 0;
        candidates.append({zip_uint64_t(i), name, size});
        total += size;
    }
    progress.startBytes(total);
    detail::EntryWriter writer(za, dir, fileName, place, &progress);
    writer.setCheck(check);
    writer.setStaging(staging);
    // Staged files take their room until they are put in place.
    qint64 room = QStorageInfo(dir.absolutePath()).bytesAvailable();
    for (const detail::EntryWriter::Staged& s : std::as_const(staged))
        room -= QFileInfo(s.file).size();
    for (const Candidate& c : candidates) {
        // This applies only when staging. An entry of 5242880 bytes with 1048576 free is skipped
        // as needing "5.0 MB" with "1.0 MB" free; a negative room is shown as 0.
        if (staging && c.size > room) {
            skipped.append({c.name, QStringLiteral("it needs %1 MB, but only %2 MB are free; nothing was "
                                                   "written for it")
                                        .arg(double(c.size) / 1048576.0, 0, 'f', 1)
                                        .arg(double(qMax<qint64>(room, 0)) / 1048576.0, 0, 'f', 1)});
            continue;
        }
        // A problem is recorded as skipped. A staged success takes its size off the room.
        if (const auto problem = writer.extract(c.index, c.name))
            skipped.append(*problem);
        else if (staging)
            room -= c.size;
        // A cancel stops after the current entry. Whatever the writer staged so far is still
        // collected below.
        if (progress.cancelled())
            break;
    }
    // staged builds up across stageFiles calls until placeStaged or discardStaged empties it.
    staged << writer.staged();
}

namespace {

// A second name for a file's contents: a hard link, which costs no room and keeps the old contents when
// the name is replaced; a copy where the file system has no links.
bool keepCopy(const QString& file, const QString& copy)
{
    // The link fails if the second name already exists or lies on another file system, and the
    // code then tries a copy. QFile::copy also fails on an existing target, which is why callers
    // remove it first.
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(copy).constData()) == 0)
        return true;
    return QFile::copy(file, copy);
}

} // namespace

// Moves each staged file over its destination in order. Before each move it keeps a safety copy of
// any file it replaces. On the first error it deletes the remaining staged files and undoes the
// earlier moves in reverse order.
QStringList Archiver::Impl::placeStaged(const QString& safetyFolder)
{
    struct Replaced
    {
        QString destination;
        QString safetyCopy; // empty when there was no file to replace
        QString entryName;
    };
    QList<Replaced> done;
    // A place function, when set, replaces std::rename. std::rename swaps the destination in one
    // step.
    const auto putIn = [this](const QString& complete, const QString& destination) {
        if (place) {
            place(complete, destination);
        } else if (std::rename(QFile::encodeName(complete).constData(),
                               QFile::encodeName(destination).constData()) != 0) {
            throw Error(
                QStringLiteral("%1 cannot be replaced: %2")
                    .arg(QFileInfo(destination).fileName(), QString::fromLocal8Bit(std::strerror(errno))));
        }
    };
    try {
        if (!staged.isEmpty() && !QDir().mkpath(safetyFolder))
            throw Error(QStringLiteral("The folder %1 for the safety copies cannot be made.")
                            .arg(native(safetyFolder)));
        while (!staged.isEmpty()) {
            // The entry leaves staged only after it has been placed. On failure it is still there,
            // so dropStaged deletes it along with the rest.
            const detail::EntryWriter::Staged s = staged.first();
            Replaced r{s.destination, QString(), s.entryName};
            if (QFileInfo::exists(s.destination)) {
                r.safetyCopy = QDir(safetyFolder).filePath(QFileInfo(s.destination).fileName());
                // An earlier safety copy of the same name is removed, because keepCopy cannot
                // write over it.
                QFile::remove(r.safetyCopy);
                if (!keepCopy(s.destination, r.safetyCopy))
                    throw Error(QStringLiteral("No safety copy of %1 could be kept in %2.")
                                    .arg(QFileInfo(s.destination).fileName(), native(safetyFolder)));
            }
            putIn(s.file, s.destination);
            staged.removeFirst();
            done << r;
        }
    } catch (const Error& e) {
        dropStaged();
        QStringList notPutBack;
        for (auto it = done.crbegin(); it != done.crend(); ++it) {
            try {
                // With no safety copy, the destination was new and is simply deleted.
                if (it->safetyCopy.isEmpty()) {
                    if (!QFile::remove(it->destination))
                        throw Error(QString());
                } else {
                    // The safety copy is linked or copied to a ".dwputback" name and moved from
                    // there. This keeps the safety copy itself in the safety folder.
                    const QString back = it->destination + QStringLiteral(".dwputback");
                    QFile::remove(back);
                    if (!keepCopy(it->safetyCopy, back))
                        throw Error(QString());
                    putIn(back, it->destination);
                }
            } catch (const Error&) {
                // A failure to put one file back is collected by name, and the other files are
                // still tried.
                notPutBack << QFileInfo(it->destination).fileName();
            }
        }
        QString text = QStringLiteral("Nothing was restored: %1").arg(e.message());
        // The message covers three cases: no earlier replacements, all earlier files put back, or
        // a list of the files that were not restored.
        if (!done.isEmpty() && notPutBack.isEmpty())
            text += QStringLiteral("\nThe files replaced before were put back as they were.");
        else if (!notPutBack.isEmpty())
            text += QStringLiteral(
                        "\nThese files could not be put back as they were: %1. Their copies are in %2.")
                        .arg(notPutBack.join(QStringLiteral(", ")), native(safetyFolder));
        throw Error(text);
    }
    // Returns the entry names of the placed files, in the order they were placed.
    QStringList names;
    for (const Replaced& r : std::as_const(done))
        names << r.entryName;
    return names;
}

Archiver::Archiver() : d(std::make_unique<Impl>()) {}

Archiver::~Archiver() = default;

QString Archiver::fileName() const
{
    return d->fileName;
}

void Archiver::setFileName(const QString& fileName)
{
    d->fileName = fileName;
}

QString Archiver::baseDir() const
{
    return d->baseDir;
}

void Archiver::setBaseDir(const QString& directory)
{
    d->baseDir = directory;
}

void Archiver::setOverallProgressHandler(OverallProgressHandler handler)
{
    d->progress.overallHandler = std::move(handler);
}

void Archiver::setFileProgressHandler(FileProgressHandler handler)
{
    d->progress.fileHandler = std::move(handler);
}

void Archiver::setSnapshotFunction(SnapshotFunction function)
{
    d->snapshot = std::move(function);
}

void Archiver::setPlaceFunction(PlaceFunction function)
{
    d->place = std::move(function);
}

void Archiver::setProgressIntervalMs(int milliseconds)
{
    d->progress.throttle.setIntervalMs(milliseconds);
}

void Archiver::createArchive()
{
    // This check must come before beginArchive, which would otherwise discard the archive that a
    // running operation is using.
    if (d->busy)
        throw Error(QStringLiteral("The archive is busy with another operation."));
    d->beginArchive("written there");
    d->operation([&] {
        const QFileInfo info(d->fileName);
        if (!QFileInfo(info.absolutePath()).isWritable())
            throw Error(QStringLiteral("Cannot create the archive %1: the folder %2 cannot be written to.")
                            .arg(info.fileName(), native(info.absolutePath())));
        int code = 0;
        // Truncating leaves the old file alone until the new archive is complete: libzip writes the archive
        // under a temporary name beside it and renames it over the old one at the end.
        d->za = zip_open(QFile::encodeName(d->fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!d->za)
            throw Error(QStringLiteral("Cannot create the archive %1: %2")
                            .arg(native(d->fileName), zipErrorText(code)));
        d->created = true;
    });
}

void Archiver::openArchive()
{
    if (d->busy)
        throw Error(QStringLiteral("The archive is busy with another operation."));
    d->beginArchive("opened");
    d->operation([&] {
        const QByteArray path = QFile::encodeName(d->fileName);
        // A missing file is first written as an empty archive, so opening a name that does not
        // exist creates the file.
        if (!QFileInfo::exists(d->fileName))
            writeEmptyArchive(d->fileName);
        int code = 0;
        d->za = zip_open(path.constData(), ZIP_CHECKCONS, &code);
        // If the file cannot be opened for writing, the open is retried read-only.
        if (!d->za && (code == ZIP_ER_OPEN || code == ZIP_ER_RDONLY))
            d->za = zip_open(path.constData(), ZIP_CHECKCONS | ZIP_RDONLY, &code);
        if (!d->za) {
            // Open and read failures are reported as access problems. Any other code is reported
            // as a damaged or foreign file.
            if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
                throw Error(QStringLiteral("Cannot open the archive %1: %2")
                                .arg(native(d->fileName), zipErrorText(code)));
            throw Error(QStringLiteral("The archive %1 is damaged or is not a ZIP archive (%2).")
                            .arg(native(d->fileName), zipErrorText(code)));
        }
        d->created = false;
    });
}

void Archiver::addFiles(const QString& mask, const QStringList& exclusionMasks)
{
    d->operation([&] { d->addFiles(mask, exclusionMasks); });
}

void Archiver::extractFiles(const QString& mask, const QStringList& exclusionMasks)
{
    d->operation([&] { d->extractFiles(mask, exclusionMasks, false); });
}

void Archiver::stageFiles(const QString& mask, const QStringList& exclusionMasks)
{
    d->operation([&] { d->extractFiles(mask, exclusionMasks, true); });
}

QStringList Archiver::placeStaged(const QString& safetyFolder)
{
    return d->placeStaged(safetyFolder);
}

void Archiver::discardStaged()
{
    d->dropStaged();
}

void Archiver::setEntryCheck(EntryCheck check)
{
    d->check = std::move(check);
}

void Archiver::closeArchive()
{
    // With no archive open, closing does nothing and sends no events.
    if (!d->za)
        return;
    d->operation([&] { d->close(); });
    // When a cancel was still set, operation skipped close(), so the handle is dropped here.
    if (d->progress.cancelled())
        d->discard(); // stopped at its first event: a cancelled archive is never written
}

void Archiver::discardArchive()
{
    if (d->busy)
        throw Error(QStringLiteral("The archive is busy with another operation."));
    // Staged files are kept. Only discardStaged or placeStaged removes them.
    d->discard();
}

bool Archiver::isOpen() const
{
    return d->za != nullptr;
}

bool Archiver::isBusy() const
{
    return d->busy;
}

bool Archiver::wasCancelled() const
{
    return d->progress.cancelled();
}

QList<SkippedEntry> Archiver::skippedEntries() const
{
    return d->skipped;
}

QStringList Archiver::entryNames() const
{
    QStringList names;
    if (!d->za)
        return names;
    // The list includes entries that were added but not yet written, because the open handle
    // already holds them.
    const zip_int64_t count = zip_get_num_entries(d->za, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* raw = zip_get_name(d->za, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(raw);
    return names;
}

} // namespace dw

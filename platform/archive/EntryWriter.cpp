/*
 * Extracts one archive entry at a time into the base directory. The name, stat, encryption and
 * stored file type are checked first. The data is then inflated into a hidden temporary file while
 * its CRC and length are counted, and progress is reported through ArchiveProgress. Only a
 * complete, matching, synced file goes on: through the optional entry check, then into the staged
 * list, or in place through the place function or a rename. The place function is held by
 * reference, so it must outlive the writer, and setCheck and setStaging act only on later extract
 * calls.
 */
#include "EntryWriter.h"

#include "ArchiveProgress.h"
#include "EntryName.h"

#include "base/Error.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace dw::detail {

namespace {

constexpr qint64 BufferSize = 256 * 1024;
// These are the DOS attribute bits, read from the low byte of the external attributes.
constexpr zip_uint32_t DosReadOnly = 0x01;
constexpr zip_uint32_t DosDirectory = 0x10;

// Gets a libzip error code's text through a temporary zip_error_t, which is freed before
// returning.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString damaged(const QString& detail)
{
    return QStringLiteral("the entry is damaged (%1); nothing was written for it").arg(detail);
}

// The permissions to give the written file, or nothing when the entry is not a plain file.
std::optional<mode_t> permissionsOf(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = ZIP_OPSYS_DOS;
    zip_uint32_t attributes = 0;
    // When the attributes cannot be read, the entry counts as a plain file with mode 0644.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return mode_t(0644);
    mode_t mode = 0;
    if (system == ZIP_OPSYS_UNIX) {
        // Unix attributes keep st_mode in the upper 16 bits. A zero file type is taken as a plain
        // file.
        const mode_t unixMode = mode_t(attributes >> 16);
        const mode_t type = unixMode & S_IFMT;
        if (type != 0 && type != S_IFREG)
            return std::nullopt; // links, folders, devices: never made from an archive
        mode = unixMode & 0777;
    } else if (system == ZIP_OPSYS_DOS && (attributes & DosDirectory)) {
        return std::nullopt;
    }
    // With no Unix permission bits, the DOS read-only bit decides: attributes 0x01 give 0444, and
    // 0x20 gives 0644.
    if (mode == 0)
        mode = (attributes & DosReadOnly) ? 0444 : 0644;
    // A Unix mode of 0200, for example, becomes 0600.
    return mode | 0400; // whoever restores it can always read it back
}

} // namespace

EntryWriter::EntryWriter(zip_t* archive, const QDir& base, const QString& archivePath,
                         const Archiver::PlaceFunction& place, ArchiveProgress* progress)
    : archive_(archive), base_(base), archivePath_(archivePath), place_(place), progress_(progress)
{
}

// An entry "Budget.DAT" with "budget.dat" on disk returns base/budget.dat. With no match, the
// entry's own spelling is used.
QString EntryWriter::destinationFor(const QString& fileName) const
{
    // A name is one file whatever its case: an existing file of that name is the one replaced.
    if (QFileInfo::exists(base_.filePath(fileName)))
        return base_.filePath(fileName);
    const QStringList entries =
        base_.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return base_.filePath(entry);
    return base_.filePath(fileName);
}

std::optional<SkippedEntry> EntryWriter::extract(quint64 index, const QString& entryName)
{
    const auto skip = [&](const QString& reason) {
        return std::optional<SkippedEntry>(SkippedEntry{entryName, reason});
    };

    // Name problems are checked before anything else, so no path is formed from a name that is not
    // bare.
    if (const QString problem = entryNameProblem(entryName); !problem.isEmpty())
        return skip(problem + QStringLiteral("; nothing was written for it"));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, 0, &st) != 0)
        return skip(damaged(QString::fromUtf8(zip_strerror(archive_))));
    // Encrypted entries are refused, as no password is given to zip_fopen_index.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return skip(QStringLiteral("the entry is encrypted; nothing was written for it"));
    const std::optional<mode_t> mode = permissionsOf(archive_, index);
    if (!mode)
        return skip(QStringLiteral("the entry is not a plain file; nothing was written for it"));

    const QString destination = destinationFor(entryName);
    if (QFileInfo(destination).isDir())
        return skip(QStringLiteral("a folder of that name is in the way; nothing was written for it"));
    // Compared without regard to case, like destinationFor, so an entry named like the archive
    // cannot overwrite the archive while it is being read.
    if (QFileInfo(destination)
            .absoluteFilePath()
            .compare(QFileInfo(archivePath_).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return skip(QStringLiteral("it would replace the archive itself; nothing was written for it"));

    // The temporary file sits in the base directory so the final rename stays within one file
    // system. It is removed automatically on every early return below.
    QTemporaryFile temp(base_.filePath(QStringLiteral(".dwrestore-XXXXXX")));
    // A folder that cannot take a temporary file fails the whole operation, not just this entry.
    if (!temp.open())
        throw Error(QStringLiteral("Cannot write into the folder %1: %2")
                        .arg(QDir::toNativeSeparators(base_.absolutePath()), temp.errorString()));

    struct EntryCloser
    {
        void operator()(zip_file_t* file) const { zip_fclose(file); }
    };
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive_, index, 0));
    if (!entry)
        return skip(damaged(QString::fromUtf8(zip_strerror(archive_))));
    // -1 when the archive gives no size, which turns off the length check after reading.
    const qint64 expected = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
    // A true result means the operation was cancelled. That is no skip, so nothing is returned.
    if (progress_->fileStarted(entryName))
        return std::nullopt;
    QByteArray buffer(int(BufferSize), Qt::Uninitialized);
    // crc32 with a null buffer yields zlib's starting value.
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            return skip(damaged(QString::fromUtf8(zip_file_strerror(entry.get()))));
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(n));
        if (temp.write(buffer.constData(), n) != n)
            return skip(QStringLiteral("the file cannot be written (%1); it was left as it was")
                            .arg(temp.errorString()));
        written += n;
        if (progress_->advance(entryName, written, expected, n))
            return std::nullopt; // cancelled: the temporary file goes, the old file stays
    }
    // Released first so the closer does not close it a second time. A nonzero code still marks the
    // entry damaged after all its data was read.
    if (const int code = zip_fclose(entry.release()); code != 0)
        return skip(damaged(zipErrorText(code)));
    if (expected >= 0 && written != expected)
        return skip(damaged(QStringLiteral("its length does not match")));
    // Checked only when the archive stores a CRC.
    if ((st.valid & ZIP_STAT_CRC) && crc != st.crc)
        return skip(damaged(QStringLiteral("CRC error")));

    // The data must be on disk before the file replaces another, so that a crash cannot leave a
    // cut-short destination.
    if (!temp.flush() || ::fsync(temp.handle()) != 0)
        return skip(
            QStringLiteral("the file cannot be written (%1); it was left as it was").arg(temp.errorString()));
    ::fchmod(temp.handle(), *mode);
    // Access and modification times both take the stored time, in whole seconds.
    if (st.valid & ZIP_STAT_MTIME) {
        const timespec times[2] = {{st.mtime, 0}, {st.mtime, 0}};
        ::futimens(temp.handle(), times);
    }
    // Closed before the check and the placing, so both see the finished file under its temporary
    // name.
    temp.close();
    if (check_) {
        // The check gets the destination's name as found on disk, which may differ in case from
        // the entry name.
        const QString problem = check_(temp.fileName(), QFileInfo(destination).fileName());
        if (!problem.isEmpty())
            return skip(problem + QStringLiteral("; nothing was written for it"));
    }
    // Staged files keep their temporary name and are not removed; placeStaged or discardStaged
    // deals with them later.
    if (staging_) {
        temp.setAutoRemove(false);
        staged_.append({temp.fileName(), destination, entryName});
        progress_->fileFinished(entryName);
        return std::nullopt;
    }
    try {
        // A place function reports failure by throwing dw::Error, whose message becomes the skip
        // reason. Without one, rename replaces the destination in one step.
        if (place_) {
            place_(temp.fileName(), destination);
        } else if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                               QFile::encodeName(destination).constData()) != 0) {
            return skip(QStringLiteral("the file cannot be replaced (%1); it was left as it was")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
    } catch (const Error& e) {
        return skip(e.message());
    }
    // The file now lives under the destination's name, so the temporary object must not remove
    // anything when it is destroyed.
    temp.setAutoRemove(false);
    progress_->fileFinished(entryName);
    return std::nullopt;
}

} // namespace dw::detail

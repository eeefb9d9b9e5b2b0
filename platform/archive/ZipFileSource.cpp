/*
 * Feeds one file into libzip as a function source. createFileSource allocates a SourceState, which
 * libzip hands back to callback with every command, and callback runs handle with any exception
 * turned into a source error. Open, read and close work on the file while reporting progress and
 * honouring cancel. The state is deleted on the free command, after the read path is removed if it
 * is a copy. The caller's failure string receives only the first failure's text; a cancel leaves
 * it empty.
 */
#include "ZipFileSource.h"

#include "ArchiveProgress.h"

#include "base/Error.h"

#include <QFile>

#include <zip.h>

#include <cstring>
#include <exception>

namespace dw::detail {

namespace {

// Lives from createFileSource until libzip sends ZIP_SOURCE_FREE.
struct SourceState
{
    FileToAdd file;
    ArchiveProgress* progress = nullptr;
    QString* failure = nullptr;
    QFile input;
    qint64 done = 0;
    zip_error_t error;

    // Sets the error libzip fetches with ZIP_SOURCE_ERROR. Only the first text is kept, so a later
    // failure cannot hide the cause. An empty text, as on cancel, leaves the string empty.
    zip_int64_t fail(int zipError, const QString& text)
    {
        zip_error_set(&error, zipError, 0);
        if (failure && failure->isEmpty())
            *failure = text;
        return -1;
    }
};

zip_int64_t handle(SourceState* s, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->input.setFileName(s->file.readPath);
        if (!s->input.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return s->fail(
                ZIP_ER_OPEN,
                QStringLiteral("Cannot read %1: %2").arg(s->file.entryName, s->input.errorString()));
        // Reset on each open, so a reopened source counts its progress from zero.
        s->done = 0;
        if (s->progress->fileStarted(s->file.entryName))
            return s->fail(ZIP_ER_CANCELLED, {});
        return 0;
    case ZIP_SOURCE_READ: {
        // Never more than the size announced in the archive's headers.
        const qint64 wanted =
            qMin<qint64>(qint64(qMin<zip_uint64_t>(length, 1u << 30)), s->file.size - s->done);
        const qint64 n = wanted > 0 ? s->input.read(static_cast<char*>(data), wanted) : 0;
        if (n < 0)
            return s->fail(
                ZIP_ER_READ,
                QStringLiteral("Cannot read %1: %2").arg(s->file.entryName, s->input.errorString()));
        s->done += n;
        // A true result from advance means cancel, and the read then fails with ZIP_ER_CANCELLED.
        if (s->progress->advance(s->file.entryName, s->done, s->file.size, n))
            return s->fail(ZIP_ER_CANCELLED, {});
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        s->input.close();
        // fileFinished can cancel too, after the whole file has been read.
        if (s->progress->fileFinished(s->file.entryName))
            return s->fail(ZIP_ER_CANCELLED, {});
        return 0;
    case ZIP_SOURCE_STAT: {
        // ZIP_SOURCE_GET_ARGS checks that the buffer is large enough for a zip_stat_t and records
        // an error in s->error when it is not.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = zip_uint64_t(s->file.size);
        st->mtime = s->file.modified;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        // A copy made for the snapshot is removed when libzip frees the source, whether or not the
        // archive was written.
        if (s->file.removeAfter)
            QFile::remove(s->file.readPath);
        zip_error_fini(&s->error);
        // Once a source exists, the state is deleted here and nowhere else, so no command may
        // touch s afterwards.
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Nothing may unwind through libzip: whatever a progress handler throws ends this source with its text.
zip_int64_t callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    // Everything is caught because an exception may not cross libzip's C frames. Its message
    // reaches the failure string like any other failure.
    auto* s = static_cast<SourceState*>(userdata);
    try {
        return handle(s, data, length, command);
    } catch (const Error& e) {
        return s->fail(ZIP_ER_INTERNAL, e.message());
    } catch (const std::exception& e) {
        return s->fail(ZIP_ER_INTERNAL, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return s->fail(ZIP_ER_INTERNAL, QStringLiteral("an unexpected error"));
    }
}

} // namespace

zip_source* createFileSource(zip* archive, const FileToAdd& file, ArchiveProgress* progress, QString* failure)
{
    auto* state = new SourceState;
    state->file = file;
    state->progress = progress;
    state->failure = failure;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, callback, state);
    // If libzip cannot make the source, FREE never arrives, so the state is released here and null
    // is returned.
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

} // namespace dw::detail

#pragma once

#include <QString>

#include <ctime>

struct zip;
struct zip_source;

namespace dw::detail {

class ArchiveProgress;

// What one added file brings into the archive.
struct FileToAdd
{
    QString entryName;
    QString readPath;         // the file itself, or a consistent copy of it
    bool removeAfter = false; // the read path is a copy of ours
    qint64 size = 0;
    std::time_t modified = 0;
};

// A libzip data source that reads one file when the archive is written, reporting progress (and stopping
// on cancel) as it goes. When it fails, *failure receives the text for the user. Owned by libzip once it
// is added to the archive; a source that was not added must be freed with zip_source_free.
zip_source* createFileSource(zip* archive, const FileToAdd& file, ArchiveProgress* progress,
                             QString* failure);

} // namespace dw::detail

#pragma once

#include "Archiver.h"

#include <QDir>
#include <QStringList>

#include <optional>

struct zip;

namespace dw::detail {

class ArchiveProgress;

// Writes archive entries into the base directory, each under a temporary name first; only a complete entry
// whose size and CRC check is put in place, with the stored permissions and time.
class EntryWriter
{
public:
    EntryWriter(zip* archive, const QDir& base, const QString& archivePath,
                const Archiver::PlaceFunction& place, ArchiveProgress* progress);

    // Nothing when the entry was written (or the operation was cancelled, leaving the file as it was);
    // otherwise why nothing was written for it.
    std::optional<SkippedEntry> extract(quint64 index, const QString& entryName);
    // A complete, checked entry kept under its temporary name instead of being put in place.
    struct Staged
    {
        QString file;
        QString destination;
        QString entryName;
    };
    void setCheck(const Archiver::EntryCheck& check) { check_ = check; }
    void setStaging(bool on) { staging_ = on; }
    const QList<Staged>& staged() const { return staged_; }

private:
    QString destinationFor(const QString& fileName) const;

    zip* archive_;
    QDir base_;
    QString archivePath_;
    const Archiver::PlaceFunction& place_;
    ArchiveProgress* progress_;
    Archiver::EntryCheck check_;
    bool staging_ = false;
    QList<Staged> staged_;
};

} // namespace dw::detail

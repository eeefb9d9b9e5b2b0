#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace dw {

enum class ArchivePhase { Start, Running, End };

// An archive entry that an extraction left alone, with the reason in words for the user.
struct SkippedEntry
{
    QString name; // as stored in the archive
    QString reason;
};

// A ZIP archive of the files of one base directory: entries are bare file names compressed with Deflate
// at level 9. Files are added and extracted by file-name masks (without regard to case, never in
// subfolders). Every operation throws dw::Error with a text for the user when it fails.
//
// Writing is all or nothing: the archive is built under a temporary name beside it and takes its place
// only when complete, so a failed or cancelled archive leaves the file of that name as it was. Extracted
// files are written under temporary names and put in place only when complete with their CRC checked.
//
// Progress: the overall handler is called at the start, during and at the end of each operation; the file
// handler while each file is compressed or extracted (at most every few tens of milliseconds in between).
// Setting the cancel flag in either stops the running operation; the archive then counts as cancelled until
// the next create or open, and closing it writes nothing.
class Archiver
{
public:
    using OverallProgressHandler = std::function<void(double percent, ArchivePhase phase, bool& cancel)>;
    using FileProgressHandler = std::function<void(const QString& entryName, double percent, bool& cancel)>;
    // Copies source files that other programs may be changing; each call's files are copied at one moment.
    using SnapshotFunction = std::function<void(const QList<QPair<QString, QString>>& sourceAndCopy)>;
    // Puts a complete, checked file in place of the destination, which may or may not exist.
    using PlaceFunction = std::function<void(const QString& completeFile, const QString& destination)>;
    // Why an extracted, complete file may not take the place of the file `destinationName`, in words for
    // the user; empty when it may. An entry it refuses is skipped like a damaged one.
    using EntryCheck = std::function<QString(const QString& completeFile, const QString& destinationName)>;

    Archiver();
    ~Archiver();
    Archiver(const Archiver&) = delete;
    Archiver& operator=(const Archiver&) = delete;

    QString fileName() const;
    void setFileName(const QString& fileName);
    QString baseDir() const;
    void setBaseDir(const QString& directory);

    void setOverallProgressHandler(OverallProgressHandler handler);
    void setFileProgressHandler(FileProgressHandler handler);
    // Without a snapshot function files are read where they lie; without a place function an extracted
    // file is renamed over the destination.
    void setSnapshotFunction(SnapshotFunction function);
    void setPlaceFunction(PlaceFunction function);
    void setEntryCheck(EntryCheck check);
    void setProgressIntervalMs(int milliseconds);

    // Starts a new, empty archive; an existing file of that name is replaced when the archive is closed.
    void createArchive();
    // Opens an existing archive for reading and changing; a missing one is created empty.
    void openArchive();
    // Compresses every file of the base directory whose name matches the mask and none of the exclusion
    // masks into the archive under its bare name, replacing an entry of that name. No match is no error.
    void addFiles(const QString& mask, const QStringList& exclusionMasks = {});
    // Writes every entry whose name matches the mask (and no exclusion mask) into the base directory,
    // replacing an existing file of that name (matched without regard to case), read-only ones too, and
    // setting the stored attributes and time. Entries that are not bare file names, are damaged or cannot
    // be put in place are skipped, nothing being written for them, and listed in skippedEntries().
    void extractFiles(const QString& mask, const QStringList& exclusionMasks = {});
    // All or nothing over several masks: stageFiles extracts and checks the entries like extractFiles
    // (an entry larger than the free space left is skipped too) but keeps each complete file beside its
    // destination without putting it in place. placeStaged then puts every staged file in place, first
    // keeping each file it replaces in `safetyFolder`; when one replacement fails, the files replaced so
    // far are put back from there, the rest is dropped, and dw::Error says what failed. It returns the
    // entries put in place. discardStaged drops the staged files. Staged files outlive closeArchive.
    void stageFiles(const QString& mask, const QStringList& exclusionMasks = {});
    QStringList placeStaged(const QString& safetyFolder);
    void discardStaged();
    // Completes the archive on disk (or, after a cancel, discards what was added).
    void closeArchive();
    // Drops the open archive without writing anything, as after a failure part of the way through.
    void discardArchive();

    bool isOpen() const;
    bool isBusy() const;       // inside an operation (its progress handlers may run other code)
    bool wasCancelled() const; // since the last create or open
    QList<SkippedEntry> skippedEntries() const; // since the last create or open
    QStringList entryNames() const;             // of the open archive, as stored

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dw

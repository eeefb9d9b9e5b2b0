#pragma once

#include <QString>

namespace dw::scan {

// The folder of one run's safety copies: a subfolder of the data directory (".dwsafety/<date-time>").
// Backup masks take files of the data directory itself only, so nothing in here is ever packed or
// restored over a table. It is made on first use; a run that changes no table leaves no trace. The
// copies it keeps stay until the user deletes them.
class SafetyFolder
{
public:
    explicit SafetyFolder(const QString& dataDirectory);

    static QString rootName() { return QStringLiteral(".dwsafety"); }
    // Files being built in a run's folder carry this suffix until they are complete.
    static QString unfinishedSuffix() { return QStringLiteral(".new"); }

    // Removes the partial files that runs killed midway left in the safety folders of `dataDirectory`,
    // and the folders that held nothing else. Kept tables and complete files of rows set aside stay.
    static void removeUnfinished(const QString& dataDirectory);

    QString path();                        // made on first call
    QString relativePath() const;          // as named in messages
    QString filePath(const QString& name); // a file directly in the folder
    QString asidePath();                   // where rows that no longer fit are set aside; made on call

    // Keeps the table file (and a journal beside it) as it is: by a second name for the same file when
    // the file system allows it, else by a copy. The table must not be open in this process.
    void keep(const QString& tableFile);
    // Removes the folder again when it holds nothing.
    void removeIfEmpty();

private:
    QString dataDirectory_;
    QString name_;
};

} // namespace dw::scan

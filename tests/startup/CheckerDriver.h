#pragma once

#include "engine/TableDef.h"
#include "tblscn/ScanProtocol.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace dw::test {

// The structure checker as built, its directory, and a library without entry points.
QString checkerPath();
QString checkerDirectory();
QString libraryWithoutEntriesPath();
// A checker whose run raises an error while its error text says what went wrong.
QString raisingLibraryPath();

// One progress record as the checker sent it.
struct ProgressEntry
{
    int kind = -1;
    int count = 0;
    int number = 0;
    QString table;
    QString action;
};

// A progress callback that records every record and answers from a rule the test sets.
struct ProgressLog
{
    static ProgressLog& instance();
    void reset();

    QList<ProgressEntry> entries;
    // Answers false to the record of this kind (-1: never) that comes `refuseOccurrence`-th.
    int refuseKind = -1;
    int refuseOccurrence = 1;
    QList<int> kinds() const;
    // The last kind reported for a table (-1 when none).
    int lastKindOf(const QString& table) const;
};
extern "C" bool recordProgress(scan::TableCheckProgress* progress);

// Argument lists that describe a table as a definition provider sends them, with the strings they
// point at kept alive.
class DefinitionLists
{
public:
    explicit DefinitionLists(const TableDef& def);

    std::vector<std::vector<scan::Arg>> lists;
    const std::uint8_t* string(const QString& text); // kept alive with the lists

private:
    std::vector<std::unique_ptr<scan::ShortString>> strings_;
};

// The checker loaded straight from its file, driven through DEF and GET the way the program does.
class CheckerLibrary
{
public:
    CheckerLibrary();
    ~CheckerLibrary();

    void def(const std::vector<scan::Arg>& list);
    void defRaw(const scan::Arg* list, std::int32_t lastIndex);
    QString errorText(std::int32_t capacity = scan::ErrorTextCapacity);

    // A whole run: opening, settings, one registration per table (at most four), run; the error text.
    // `lists[i]` are what table i's provider sends; by default the lists of `tables[i]`.
    QString run(const QString& directory, const QList<TableDef>& tables,
                scan::ProgressCallback callback = &recordProgress);
    QString run(const QString& directory, const QList<QString>& names,
                const std::vector<std::vector<std::vector<scan::Arg>>>& lists,
                scan::ProgressCallback callback = &recordProgress);

    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
    scan::DefEntry def_ = nullptr;
    scan::GetEntry get_ = nullptr;
};

// An argument list holding one counted text and keeping its memory.
struct CountedText
{
    explicit CountedText(const QString& text);
    QByteArray block;
    const char* data() const { return block.constData(); }
};

} // namespace dw::test

/*
 * Drives the structure checker library straight from tests. Path helpers wrap build-time macros. A
 * process-wide ProgressLog is filled by the C-linkage recordProgress callback. DefinitionLists
 * turns a TableDef into the argument lists that DEF takes, and CountedText builds a counted path
 * argument. CheckerLibrary opens the library, resolves DEF and GET and runs a whole session: it
 * registers one fixed provider per table, points two file-scope variables at itself and the lists
 * while the run command executes so the providers can feed lists back through def, and then reads
 * the error text through GET.
 */
#include "CheckerDriver.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <stdexcept>

namespace dw::test {

using namespace dw::scan;

QString checkerPath()
{
    return QString::fromUtf8(TBLSCN_PATH);
}

QString checkerDirectory()
{
    return QFileInfo(checkerPath()).absolutePath();
}

QString libraryWithoutEntriesPath()
{
    return QString::fromUtf8(NO_ENTRY_LIBRARY_PATH);
}

QString raisingLibraryPath()
{
    return QString::fromUtf8(RAISING_LIBRARY_PATH);
}

ProgressLog& ProgressLog::instance()
{
    // recordProgress receives only the progress record, so this function-local static is how it
    // reaches the log; it is created on first use.
    static ProgressLog log;
    return log;
}

// Refusal goes back to never, so a rule one test sets cannot answer records in the next.
void ProgressLog::reset()
{
    entries.clear();
    refuseKind = -1;
    refuseOccurrence = 1;
}

QList<int> ProgressLog::kinds() const
{
    QList<int> out;
    for (const ProgressEntry& e : entries)
        out << e.kind;
    return out;
}

// Kinds below 2 are skipped, so the result is the latest kind of 2 or more for that table, or -1
// if there is none.
int ProgressLog::lastKindOf(const QString& table) const
{
    int kind = -1;
    for (const ProgressEntry& e : entries)
        if (e.table == table && e.kind >= 2)
            kind = e.kind;
    return kind;
}

extern "C" bool recordProgress(TableCheckProgress* p)
{
    ProgressLog& log = ProgressLog::instance();
    const std::string_view name = shortStringText(p->tableName);
    const std::string_view action = shortStringText(p->action);
    // Every record is logged before the answer is chosen, so a refused record still shows up in
    // entries.
    log.entries.append({p->kind, p->tableCount, p->tableNumber,
                        QString::fromLocal8Bit(name.data(), qsizetype(name.size())),
                        QString::fromLocal8Bit(action.data(), qsizetype(action.size()))});
    // The count drops only for records of the refused kind. With refuseKind 3 and refuseOccurrence
    // 2, the first kind-3 record brings it to 1 and is accepted, and the second brings it to 0 and
    // is refused. Resetting refuseKind then lets every later record through.
    if (log.refuseKind == p->kind && --log.refuseOccurrence == 0) {
        log.refuseKind = -1;
        return false;
    }
    return true;
}

const std::uint8_t* DefinitionLists::string(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Each ShortString sits behind its own unique_ptr, so its address stays put as strings_ grows.
    // The pointer returned stays valid as long as this object does.
    strings_.push_back(std::make_unique<ShortString>(
        shortString(std::string_view(bytes.constData(), std::size_t(bytes.size())))));
    return strings_.back()->data();
}

DefinitionLists::DefinitionLists(const TableDef& def)
{
    // The header list holds the entry type, the name, an empty string, the language driver, the
    // field and index counts and three zeros. Each field list holds its entry type, name, type
    // number, 0, width and 0.
    lists.push_back({Arg::ofInteger(HeaderEntry), Arg::ofShortString(string(def.name)),
                     Arg::ofShortString(string({})), Arg::ofShortString(string(def.languageDriver)),
                     Arg::ofInteger(std::int32_t(def.fields.size())),
                     Arg::ofInteger(std::int32_t(def.indexes.size())), Arg::ofInteger(0), Arg::ofInteger(0),
                     Arg::ofInteger(0)});
    for (const FieldDef& f : def.fields)
        lists.push_back({Arg::ofInteger(FieldEntry), Arg::ofShortString(string(f.name)),
                         Arg::ofInteger(int(f.type)), Arg::ofInteger(0), Arg::ofInteger(f.width),
                         Arg::ofInteger(0)});
    for (const IndexDef& index : def.indexes) {
        // An index list holds five leading items, then the index's field numbers and a -1 after
        // them, then its number, its field count, 0, a sort flag chosen by ignoresCase() and a
        // primary or secondary flag. Index {1} numbered 0 gives …, 1, -1, 0, 1, 0, sort, kind.
        std::vector<Arg> list{Arg::ofInteger(IndexEntry), Arg::ofShortString(string(index.name)),
                              Arg::ofShortString(string({})), Arg::ofShortString(string({})),
                              Arg::ofShortString(string({}))};
        for (int n : index.fields)
            list.push_back(Arg::ofInteger(n));
        list.push_back(Arg::ofInteger(-1));
        list.push_back(Arg::ofInteger(index.number));
        list.push_back(Arg::ofInteger(std::int32_t(index.fields.size())));
        list.push_back(Arg::ofInteger(0));
        list.push_back(Arg::ofInteger(def.ignoresCase() ? WinUsSortFlag : AsciiSortFlag));
        list.push_back(Arg::ofInteger(index.isPrimary() ? PrimaryIndexFlag : SecondaryIndexFlag));
        lists.push_back(list);
    }
}

CountedText::CountedText(const QString& text)
{
    const QByteArray bytes = QFile::encodeName(text);
    // Room for a 32-bit count followed by the path bytes; a 6-byte path gives a 10-byte block.
    block = QByteArray(qsizetype(sizeof(std::int32_t)) + bytes.size(), '\0');
    writeCountedText(block.data(), std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

namespace {

// What the providers of the run in progress send.
CheckerLibrary* runningLibrary = nullptr;
// These are set only while the run command executes in run(), and cleared right after.
const std::vector<std::vector<std::vector<Arg>>>* runningLists = nullptr;

template <int N> void provide()
{
    for (const std::vector<Arg>& list : runningLists->at(N))
        runningLibrary->def(list);
}
constexpr DefinitionProvider providers[] = {&provide<0>, &provide<1>, &provide<2>, &provide<3>};

} // namespace

CheckerLibrary::CheckerLibrary()
{
    // RTLD_NOW resolves every symbol at load time, so an unresolvable library fails here with
    // dlerror's text.
    handle_ = dlopen(QFile::encodeName(checkerPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(dlerror());
    def_ = reinterpret_cast<DefEntry>(dlsym(handle_, DefSymbol));
    get_ = reinterpret_cast<GetEntry>(dlsym(handle_, GetSymbol));
    if (!def_ || !get_)
        throw std::runtime_error("the checker has no DEF or GET");
}

CheckerLibrary::~CheckerLibrary()
{
    dlclose(handle_);
}

void CheckerLibrary::def(const std::vector<Arg>& list)
{
    // DEF takes the index of the last item, not the count: a three-item list passes 2.
    def_(list.data(), std::int32_t(list.size()) - 1);
}

void CheckerLibrary::defRaw(const Arg* list, std::int32_t lastIndex)
{
    def_(list, lastIndex);
}

QString CheckerLibrary::errorText(std::int32_t capacity)
{
    std::uint8_t buffer[256];
    // The buffer is filled with a non-zero pattern before GET, so the text read back comes only
    // from what GET wrote.
    std::memset(buffer, 0xAA, sizeof buffer);
    get_(buffer, capacity);
    const std::string_view s = shortStringText(buffer);
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

QString CheckerLibrary::run(const QString& directory, const QList<TableDef>& tables,
                            ProgressCallback callback)
{
    // keep owns the DefinitionLists until the run returns; the Arg copies in lists still point at
    // strings held there.
    std::vector<std::unique_ptr<DefinitionLists>> keep;
    std::vector<std::vector<std::vector<Arg>>> lists;
    QList<QString> names;
    for (const TableDef& def : tables) {
        keep.push_back(std::make_unique<DefinitionLists>(def));
        lists.push_back(keep.back()->lists);
        names << def.name;
    }
    return run(directory, names, lists, callback);
}

QString CheckerLibrary::run(const QString& directory, const QList<QString>& names,
                            const std::vector<std::vector<std::vector<Arg>>>& lists,
                            ProgressCallback callback)
{
    if (names.size() > qsizetype(std::size(providers)))
        throw std::runtime_error("too many tables for the test providers");
    int session = 0;
    // The opening command passes the address of session, so the library can write to it.
    def({Arg::ofInteger(OpeningCommand), Arg::ofAddress(&session)});
    const CountedText dir(directory);
    // The settings list has the same shape as CheckTables' arguments: a false boolean, the
    // directory and the callback.
    def({Arg::ofBoolean(false), Arg::ofCountedText(dir.data()), Arg::ofRoutine(callback)});
    std::vector<ShortString> nameStrings;
    // Reserving space means push_back never reallocates, so the name pointers passed to DEF
    // earlier stay valid.
    nameStrings.reserve(std::size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray bytes = names[i].toLocal8Bit();
        nameStrings.push_back(shortString(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
        // Table i is registered with providers[i], which sends lists[i] during the run.
        def({Arg::ofRoutine(providers[i]), Arg::ofShortString(nameStrings.back().data())});
    }
    runningLibrary = this;
    runningLists = &lists;
    // The providers run inside this call, so the two file-scope pointers must be set beforehand.
    def({Arg::ofInteger(RunCommand)});
    runningLibrary = nullptr;
    runningLists = nullptr;
    return errorText();
}

} // namespace dw::test

// The table structure check: loads the structure checker, hands it the thirty definitions and turns
// its error text into an error of the program.
#include "MakeDB.h"

#include "base/Error.h"
#include "engine/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <array>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace dw::schema {

using namespace dw::scan;

namespace {

constexpr std::size_t TableCount = 30;

// The run in progress: the entry point that the definition providers answer through, and the first
// error one of them ran into (no error may travel back through the checker).
struct ActiveRun
{
    DefEntry def = nullptr;
    std::exception_ptr error;
};
ActiveRun* activeRun = nullptr;

ShortString text(const QString& s)
{
    const QByteArray bytes = s.toLocal8Bit();
    return shortString(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void send(DefEntry def, const std::vector<Arg>& list)
{
    def(list.data(), std::int32_t(list.size()) - 1);
}

// Answers the checker's request for one definition: the table header, the fields in physical order,
// then the indexes, the primary key first.
void sendDefinition(DefEntry def, const TableDef& table)
{
    const ShortString name = text(table.name);
    const ShortString empty = text(QString());
    const ShortString driver = text(table.languageDriver);
    send(def, {Arg::ofInteger(HeaderEntry), Arg::ofShortString(name.data()), Arg::ofShortString(empty.data()),
               Arg::ofShortString(driver.data()), Arg::ofInteger(std::int32_t(table.fields.size())),
               Arg::ofInteger(std::int32_t(table.indexes.size())), Arg::ofInteger(0), Arg::ofInteger(0),
               Arg::ofInteger(0)});
    for (const FieldDef& field : table.fields) {
        const ShortString fieldName = text(field.name);
        send(def, {Arg::ofInteger(FieldEntry), Arg::ofShortString(fieldName.data()),
                   Arg::ofInteger(int(field.type)), Arg::ofInteger(0), Arg::ofInteger(field.width),
                   Arg::ofInteger(0)});
    }
    for (const IndexDef& index : table.indexes) {
        const ShortString indexName = text(index.name);
        std::vector<Arg> list{Arg::ofInteger(IndexEntry), Arg::ofShortString(indexName.data()),
                              Arg::ofShortString(empty.data()), Arg::ofShortString(empty.data()),
                              Arg::ofShortString(empty.data())};
        for (int number : index.fields)
            list.push_back(Arg::ofInteger(number));
        list.push_back(Arg::ofInteger(-1));
        list.push_back(Arg::ofInteger(index.number));
        list.push_back(Arg::ofInteger(std::int32_t(index.fields.size())));
        list.push_back(Arg::ofInteger(0));
        list.push_back(Arg::ofInteger(table.ignoresCase() ? WinUsSortFlag : AsciiSortFlag));
        list.push_back(Arg::ofInteger(index.isPrimary() ? PrimaryIndexFlag : SecondaryIndexFlag));
        send(def, list);
    }
}

// One provider per table, each knowing its table by its place in the registration order.
template <std::size_t N> void provide()
{
    if (!activeRun)
        return;
    try {
        sendDefinition(activeRun->def, allTables().at(qsizetype(N)));
    } catch (...) {
        if (!activeRun->error)
            activeRun->error = std::current_exception();
    }
}

template <std::size_t... N>
constexpr std::array<DefinitionProvider, sizeof...(N)> makeProviders(std::index_sequence<N...>)
{
    return {&provide<N>...};
}
constexpr std::array<DefinitionProvider, TableCount> providers =
    makeProviders(std::make_index_sequence<TableCount>{});

// The loaded checker; unloaded when this ends, whatever happened.
class CheckerLibrary
{
public:
    CheckerLibrary(void* handle, const QString& path) : handle_(handle), path_(path) {}
    ~CheckerLibrary() { dlclose(handle_); }
    CheckerLibrary(const CheckerLibrary&) = delete;
    CheckerLibrary& operator=(const CheckerLibrary&) = delete;

    const QString& path() const { return path_; }
    template <typename Entry> Entry entry(const char* name) const
    {
        return reinterpret_cast<Entry>(dlsym(handle_, name));
    }

private:
    void* handle_;
    QString path_;
};

// The places the library is looked for, in order. Where Windows would find a bare library name in the
// program's own directory, Linux does not look there, so that directory is tried after the system's
// search order.
QStringList candidatePaths(const QString& programDirectory)
{
    QStringList paths;
    const QString configured = Session::instance().configParameter(
        QString::fromLatin1(Session::StructureChecker), QString::fromLatin1(Session::DllPath));
    // An empty setting would name a file at the root of the file system; the bare name is meant then.
    if (!configured.isEmpty())
        paths << QDir(configured).filePath(QString::fromLatin1(LibraryName));
    paths << QString::fromLatin1(LibraryName);
    if (!programDirectory.isEmpty())
        paths << QDir(programDirectory).filePath(QString::fromLatin1(LibraryName));
    return paths;
}

std::unique_ptr<CheckerLibrary> loadChecker(const QString& programDirectory)
{
    for (const QString& path : candidatePaths(programDirectory)) {
        const QByteArray name = QFile::encodeName(path);
        if (void* loaded = dlopen(name.constData(), RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(loaded);
            throw Error(QStringLiteral("TBLSCN.DLL is busy"));
        }
        if (void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL))
            return std::make_unique<CheckerLibrary>(handle, path);
    }
    throw Error(QStringLiteral("Could not find TBLSCN.DLL"));
}

QString readErrorText(GetEntry get)
{
    std::array<std::uint8_t, 256> buffer{};
    get(buffer.data(), ErrorTextCapacity);
    const std::string_view s = shortStringText(buffer.data());
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

} // namespace

void CheckTables(std::span<const Arg> args)
{
    CheckTables(args, QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

void CheckTables(std::span<const Arg> args, const QString& programDirectory)
{
    if (args.empty() || args.front().tag != Tag::Boolean)
        throw Error(QStringLiteral("CheckTables invalid parameter"));
    if (allTables().size() != qsizetype(providers.size()))
        throw Error(QStringLiteral("CheckTables: the schema does not have %1 tables").arg(providers.size()));

    QString errorText;
    std::exception_ptr raised;
    std::exception_ptr providerError;
    {
        const std::unique_ptr<CheckerLibrary> library = loadChecker(programDirectory);
        // The engine's session is always there: it is made on first use.
        Session& session = Session::instance();
        const auto def = library->entry<DefEntry>(DefSymbol);
        const auto get = library->entry<GetEntry>(GetSymbol);
        if (!def || !get) {
            errorText = library->path() + QStringLiteral(" Invalid version");
        } else {
            ActiveRun run{def, nullptr};
            activeRun = &run;
            try {
                send(def, {Arg::ofInteger(OpeningCommand), Arg::ofAddress(&session)});
                def(args.data(), std::int32_t(args.size()) - 1);
                for (std::size_t i = 0; i < providers.size(); ++i) {
                    const ShortString name = text(allTables().at(qsizetype(i)).name);
                    send(def, {Arg::ofRoutine(providers[i]), Arg::ofShortString(name.data())});
                }
                send(def, {Arg::ofInteger(RunCommand)});
            } catch (...) {
                raised = std::current_exception();
            }
            activeRun = nullptr;
            errorText = readErrorText(get);
            providerError = run.error;
        }
    }
    // A definition the program itself could not describe says more than the checker's account of
    // it; anything else raised during the run gives way to the checker's own error text.
    if (providerError)
        std::rethrow_exception(providerError);
    if (!errorText.isEmpty())
        throw Error(errorText);
    if (raised)
        std::rethrow_exception(raised);
}

} // namespace dw::schema

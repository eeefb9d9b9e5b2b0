/*
 * Checks, entry by entry, the table definition a provider sends, and builds a TableDef from it.
 * The header must come first and sets the language driver and the field and index counts. Fields
 * follow in order, then indexes. finish() compares what came with the counts. Every refusal goes
 * through fail(), which throws an Error prefixed with the registered table name.
 */
#include "DefinitionReceiver.h"

#include "ArgList.h"
#include "base/Error.h"

#include <QSet>

namespace dw::scan {

namespace {
// The widest Alpha field a definition may declare.
constexpr int MaxAlphaWidth = 255;
// The upper limit for Memo and Blob widths.
constexpr int MaxInRowWidth = 240;

bool isTextField(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Blob;
}
} // namespace

void DefinitionReceiver::fail(const QString& problem) const
{
    throw Error(QStringLiteral("%1: %2").arg(registeredName_, problem));
}

void DefinitionReceiver::header(const ArgList& list)
{
    // Element 0 is the command. Element 1 is the table name, 2 a string checked only for its tag,
    // 3 the language driver, and 4 and 5 the field and index counts. The remaining elements are
    // integers checked only for their tag.
    list.requireSize(HeaderElements, "table header");
    if (haveHeader_)
        fail(QStringLiteral("the definition sent two table headers."));
    const QString name = list.shortString(1);
    list.shortString(2);
    const QString driver = list.shortString(3);
    expectedFields_ = list.integer(4);
    expectedIndexes_ = list.integer(5);
    for (int i = 6; i < HeaderElements; ++i)
        list.integer(i);
    // The header must name the table it was registered under, ignoring case; def_.name takes the
    // registered spelling.
    if (name.compare(registeredName_, Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("the definition names another table (%1).").arg(name));
    if (driver.compare(QLatin1String(AsciiDriver), Qt::CaseInsensitive) != 0 &&
        driver.compare(QLatin1String(WinUsDriver), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("unknown language driver \"%1\".").arg(driver));
    if (expectedFields_ < 1 || expectedIndexes_ < 0)
        fail(QStringLiteral("the table header counts %1 fields and %2 indexes.")
                 .arg(expectedFields_)
                 .arg(expectedIndexes_));
    def_.name = registeredName_;
    def_.languageDriver = driver;
    haveHeader_ = true;
}

void DefinitionReceiver::field(const ArgList& list)
{
    list.requireSize(FieldElements, "field entry");
    // A field that arrives after the first index is refused, so fields always precede indexes.
    if (!haveHeader_ || !def_.indexes.isEmpty())
        fail(QStringLiteral("a field entry came out of order."));
    const QString name = list.shortString(1);
    const int code = list.integer(2);
    list.integer(3);
    const int width = list.integer(4);
    list.integer(5);
    if (name.trimmed().isEmpty())
        fail(QStringLiteral("field %1 has no name.").arg(def_.fields.size() + 1));
    if (def_.fieldIndex(name) >= 0)
        fail(QStringLiteral("field %1 is defined twice.").arg(name));
    if (!isKnownFieldType(code))
        fail(QStringLiteral("field %1 has the unknown type %2.").arg(name).arg(code));
    const auto type = FieldType(code);
    // Alpha allows widths from 1 to 255, Memo and Blob from 1 to 240, and every other type exactly
    // 1. For example, an Alpha of width 300 or a Number of width 4 is refused.
    const bool widthFits = type == FieldType::Alpha ? width >= 1 && width <= MaxAlphaWidth
                           : isTextField(type)      ? width >= 1 && width <= MaxInRowWidth
                                                    : width == 1;
    if (!widthFits)
        fail(
            QStringLiteral("field %1 has the width %2, which its type does not allow.").arg(name).arg(width));
    def_.fields.append({name, type, width});
}

void DefinitionReceiver::index(const ArgList& list)
{
    if (!haveHeader_)
        fail(QStringLiteral("an index entry came before the table header."));
    // The field list must be complete by the first index, so the field count is checked here as
    // well as in finish().
    if (def_.fields.size() != expectedFields_)
        fail(QStringLiteral("the table header counts %1 fields, but %2 came.")
                 .arg(expectedFields_)
                 .arg(def_.fields.size()));
    const QString name = list.shortString(1);
    for (int i = 2; i <= 4; ++i)
        list.shortString(i);
    IndexDef index;
    index.name = name;
    int at = 5;
    // Key field numbers run from element 5 up to a -1 terminator. Each one is a 1-based field
    // position and may appear only once.
    for (;; ++at) {
        const int number = list.integer(at);
        if (number == -1)
            break;
        if (number < 1 || number > def_.fields.size() || index.fields.contains(number))
            fail(QStringLiteral("index \"%1\" names field number %2.").arg(name).arg(number));
        index.fields.append(number);
    }
    // Only now is the size known: the terminator sits at `at`, followed by five integers. With key
    // fields 1 and 2, the -1 is at element 7, so the list must hold 13 elements. Elements 8 to 12
    // are then the number, the key count, an unchecked integer, the sort flag and the kind flag.
    list.requireSize(at + 6, "index entry");
    index.number = list.integer(at + 1);
    const int keyCount = list.integer(at + 2);
    list.integer(at + 3);
    const int sortFlag = list.integer(at + 4);
    const int kindFlag = list.integer(at + 5);

    if (index.fields.isEmpty() || keyCount != index.fields.size())
        fail(QStringLiteral("index \"%1\" counts %2 key fields but lists %3.")
                 .arg(name)
                 .arg(keyCount)
                 .arg(index.fields.size()));
    // The sort flag must match the table: WinUsSortFlag when def_.ignoresCase() holds, otherwise
    // AsciiSortFlag.
    if (sortFlag != (def_.ignoresCase() ? WinUsSortFlag : AsciiSortFlag))
        fail(QStringLiteral("index \"%1\" does not sort as its table's language driver.").arg(name));
    if (index.isPrimary()) {
        // A primary key is accepted only as the first, unnamed index over the leading fields in
        // order; for example, key fields 1,2 pass, while 2,1 or 1,3 are refused.
        if (!name.isEmpty() || !def_.indexes.isEmpty() || kindFlag != PrimaryIndexFlag)
            fail(QStringLiteral("the primary key must come first, without a name."));
        // The key's fields are the table's leading fields, in order.
        for (int i = 0; i < index.fields.size(); ++i)
            if (index.fields[i] != i + 1)
                fail(QStringLiteral("the primary key is not made of the leading fields."));
    } else {
        // A secondary index needs a name and a number of at least 256. Its number and its name
        // (ignoring case) must each be unique among the indexes already received.
        if (name.trimmed().isEmpty() || index.number < 256 || kindFlag != SecondaryIndexFlag)
            fail(QStringLiteral("secondary index \"%1\" (number %2) is malformed.")
                     .arg(name)
                     .arg(index.number));
        for (const IndexDef& other : def_.indexes)
            if (other.number == index.number || other.name.compare(name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("index \"%1\" is defined twice.").arg(name));
    }
    def_.indexes.append(index);
}

TableDef DefinitionReceiver::finish() const
{
    // A provider that sent nothing leaves haveHeader_ false, so it is refused here.
    if (!haveHeader_)
        fail(QStringLiteral("no definition came for the table."));
    if (def_.fields.size() != expectedFields_)
        fail(QStringLiteral("the table header counts %1 fields, but %2 came.")
                 .arg(expectedFields_)
                 .arg(def_.fields.size()));
    // The index count can only be checked here, because no entry tells the receiver that the last
    // index has come.
    if (def_.indexes.size() != expectedIndexes_)
        fail(QStringLiteral("the table header counts %1 indexes, but %2 came.")
                 .arg(expectedIndexes_)
                 .arg(def_.indexes.size()));
    return def_;
}

} // namespace dw::scan

/*
 * Wraps a raw array of tagged arguments and hands out its elements by type, turning each mismatch
 * into a dw::Error whose text counts elements from one. Every typed accessor goes through at(),
 * which checks bounds and tag together. address, shortString and countedText then check or decode
 * the pointer the element holds.
 */
#include "ArgList.h"

#include "base/Error.h"

#include <QFile>

namespace dw::scan {

// lastIndex is the last valid index, not a count: a list of three elements arrives as 2, which
// gives size_ 3.
ArgList::ArgList(const Arg* elements, std::int32_t lastIndex) : elements_(elements), size_(int(lastIndex) + 1)
{
    // A null array or a negative last index leaves no element to read, so the list is refused
    // outright.
    if (!elements_ || lastIndex < 0)
        throw Error(QStringLiteral("The structure checker received an empty argument list."));
}

Tag ArgList::tag(int index) const
{
    if (index >= size_)
        throw Error(QStringLiteral("Element %1 of an argument list is missing.").arg(index + 1));
    return elements_[index].tag;
}

const Arg& ArgList::at(int index, Tag tag, const char* kind) const
{
    // One check covers both a list that is too short and an element with the wrong tag, so both
    // give the same message.
    if (index >= size_ || elements_[index].tag != tag)
        throw Error(QStringLiteral("Element %1 of an argument list is not %2.")
                        .arg(index + 1)
                        .arg(QLatin1String(kind)));
    return elements_[index];
}

std::int32_t ArgList::integer(int index) const
{
    return at(index, Tag::Integer, "an integer").value.integer;
}

bool ArgList::boolean(int index) const
{
    return at(index, Tag::Boolean, "a boolean").boolean();
}

const void* ArgList::address(int index) const
{
    const void* p = at(index, Tag::Address, "an address").value.address;
    if (!p)
        throw Error(QStringLiteral("Element %1 of an argument list is an empty address.").arg(index + 1));
    return p;
}

QString ArgList::shortString(int index) const
{
    const auto* s = static_cast<const std::uint8_t*>(at(index, Tag::ShortString, "a string").value.address);
    if (!s)
        throw Error(QStringLiteral("Element %1 of an argument list is an empty address.").arg(index + 1));
    const std::string_view text = shortStringText(s);
    // The bytes are decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

QString ArgList::countedText(int index) const
{
    const std::string_view text = countedTextOf(at(index, Tag::CountedText, "a text").value.address);
    // The text is decoded with the system's encoding for file names.
    return QFile::decodeName(QByteArray(text.data(), qsizetype(text.size())));
}

void ArgList::requireSize(int size, const char* what) const
{
    // The size must match exactly, so a longer list is refused just like a shorter one.
    if (size_ != size)
        throw Error(QStringLiteral("The %1 has %2 elements instead of %3.")
                        .arg(QLatin1String(what))
                        .arg(size_)
                        .arg(size));
}

} // namespace dw::scan

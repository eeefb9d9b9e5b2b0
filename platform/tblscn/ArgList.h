#pragma once

#include "ScanProtocol.h"

#include <QString>

namespace dw::scan {

// Typed, checked access to one argument list handed to DEF. Every accessor refuses (dw::Error) an
// element that is missing or carries another tag, so a malformed list never reads a wrong value.
class ArgList
{
public:
    ArgList(const Arg* elements, std::int32_t lastIndex);

    int size() const { return size_; }
    Tag tag(int index) const;
    bool hasTag(int index, Tag tag) const { return index < size_ && elements_[index].tag == tag; }

    std::int32_t integer(int index) const;
    bool boolean(int index) const;
    const void* address(int index) const; // never null
    QString shortString(int index) const; // single-byte characters
    QString countedText(int index) const; // a file name in the system's encoding

    void requireSize(int size, const char* what) const;

private:
    const Arg& at(int index, Tag tag, const char* kind) const;

    const Arg* elements_;
    int size_;
};

} // namespace dw::scan

#pragma once

#include "report/layout/Document.h"

namespace dw::report {

// A readable listing of laid-out pages, one primitive a line, page numbers filled in. Tests compare
// these rather than pixels.
//   T x y w h "text"      L x y w h      R x y w h      I x y w h
class PrimitiveDump
{
public:
    static QString page(const Document& document, int index, bool textOnly = false);
    static QString all(const Document& document, bool textOnly = false);
    static QString text(const Document& document, const Primitive& p, int index);
};

} // namespace dw::report

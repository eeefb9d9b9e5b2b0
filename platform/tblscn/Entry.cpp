// The two entry points of TBLSCN.DLL; everything else in the library stays hidden.
#include "CheckerSession.h"

#include <type_traits>

#define DW_SCAN_EXPORT __attribute__((visibility("default")))

extern "C" {

DW_SCAN_EXPORT void DEF(const dw::scan::Arg* list, std::int32_t lastIndex)
{
    dw::scan::CheckerSession::instance().define(list, lastIndex);
}

DW_SCAN_EXPORT void GET(std::uint8_t* buffer, std::int32_t capacity)
{
    dw::scan::CheckerSession::instance().errorText(buffer, capacity);
}
}

// Both must keep the signatures the program looks up.
static_assert(std::is_same_v<decltype(&DEF), dw::scan::DefEntry>);
static_assert(std::is_same_v<decltype(&GET), dw::scan::GetEntry>);

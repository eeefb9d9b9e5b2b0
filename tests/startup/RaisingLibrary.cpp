// A library with both entry points of the structure checker whose run raises an error of its own
// while its error text names what went wrong.
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {
const char* const ErrorText = "The checker stopped at table cbook.DB";
}

extern "C" __attribute__((visibility("default"))) void DEF(const void*, std::int32_t)
{
    throw std::runtime_error("raised inside the run");
}

extern "C" __attribute__((visibility("default"))) void GET(std::uint8_t* buffer, std::int32_t capacity)
{
    const std::size_t length = std::min<std::size_t>(std::strlen(ErrorText), std::size_t(capacity));
    buffer[0] = std::uint8_t(length);
    std::memcpy(buffer + 1, ErrorText, length);
}

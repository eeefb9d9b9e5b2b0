#pragma once

// What passes between the program and the structure checker TBLSCN.DLL: argument lists, commands,
// the progress record and the signatures of both entry points and of the program's callbacks. Both
// sides include this header; nothing here needs linking.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dw::scan {

// Element tags of an argument list.
enum class Tag : std::uint8_t {
    Integer = 0,      // 32-bit signed integer
    Boolean = 1,      // true or false in the low byte of the value
    ShortString = 4,  // address of a length-prefixed string: length byte, then up to 255 characters
    Address = 5,      // untyped address: a routine or a handle
    CountedText = 11, // address of a counted text of any length (see writeCountedText below)
};

// One element of an argument list: a value, its tag and three bytes of padding. The value is a
// 32-bit integer or an address; on a 64-bit system the value slot is pointer-sized, so that an
// address fits, and an element takes 16 bytes there instead of 8.
struct Arg
{
    union {
        std::int32_t integer;
        const void* address;
    } value;
    Tag tag;
    std::uint8_t padding[3];

    static Arg ofInteger(std::int32_t v)
    {
        Arg a{};
        a.value.integer = v;
        a.tag = Tag::Integer;
        return a;
    }
    static Arg ofBoolean(bool v)
    {
        Arg a{};
        a.value.integer = v ? 1 : 0;
        a.tag = Tag::Boolean;
        return a;
    }
    static Arg ofShortString(const std::uint8_t* s)
    {
        Arg a{};
        a.value.address = s;
        a.tag = Tag::ShortString;
        return a;
    }
    static Arg ofAddress(const void* p)
    {
        Arg a{};
        a.value.address = p;
        a.tag = Tag::Address;
        return a;
    }
    template <typename Function> static Arg ofRoutine(Function* f)
    {
        return ofAddress(reinterpret_cast<const void*>(f));
    }
    static Arg ofCountedText(const char* text)
    {
        Arg a{};
        a.value.address = text;
        a.tag = Tag::CountedText;
        return a;
    }

    bool boolean() const { return (value.integer & 0xff) != 0; }
};
static_assert(sizeof(Arg) == (sizeof(void*) > 4 ? 16 : 8), "an element is a value slot, a tag and padding");

// A length-prefixed string: the length byte, then up to 255 characters in the system's encoding.
using ShortString = std::array<std::uint8_t, 256>;

inline ShortString shortString(std::string_view text)
{
    ShortString s{};
    const std::size_t n = text.size() < 255 ? text.size() : 255;
    s[0] = std::uint8_t(n);
    std::memcpy(s.data() + 1, text.data(), n);
    return s;
}

inline std::string_view shortStringText(const std::uint8_t* s)
{
    return s ? std::string_view(reinterpret_cast<const char*>(s + 1), s[0]) : std::string_view();
}

// A counted text lies in memory as its length (32-bit signed integer) followed by that many bytes;
// the argument carries the address of the length. Fills `block` (at least 4 + text.size() bytes).
inline void writeCountedText(char* block, std::string_view text)
{
    const std::int32_t n = std::int32_t(text.size());
    std::memcpy(block, &n, sizeof n);
    std::memcpy(block + sizeof n, text.data(), text.size());
}

inline std::string_view countedTextOf(const void* block)
{
    if (!block)
        return {};
    std::int32_t n = 0;
    std::memcpy(&n, block, sizeof n);
    return n <= 0 ? std::string_view()
                  : std::string_view(static_cast<const char*>(block) + sizeof n, std::size_t(n));
}

// The first element of a list says what it means.
constexpr std::int32_t OpeningCommand = 4010; // 4010, session handle (address)
constexpr std::int32_t RunCommand = 0;        // 0
constexpr std::int32_t HeaderEntry = 1;       // sent by a definition provider
constexpr std::int32_t FieldEntry = 2;
constexpr std::int32_t IndexEntry = 3;
// A boolean first element: the run's settings (option, data directory, progress callback).
// An address first element: registration of one table (definition provider, table file name).

constexpr int HeaderElements = 9;
constexpr int FieldElements = 6;

// Values of an index entry: the sort flag by language driver and the kind flag by index.
constexpr std::int32_t AsciiSortFlag = 16384;
constexpr std::int32_t WinUsSortFlag = 32768;
constexpr std::int32_t PrimaryIndexFlag = 6;
constexpr std::int32_t SecondaryIndexFlag = 64;

enum class ProgressKind : std::uint8_t {
    Start = 0,
    Finish = 1,
    Verify = 2,
    Create = 3,
    Modify = 4,
    Redo = 5,
    Fix = 6,
};

#pragma pack(push, 1)
// Passed by address to the progress callback.
struct TableCheckProgress
{
    std::uint8_t kind;
    std::int32_t tableCount;
    std::int32_t tableNumber;
    std::uint8_t tableName[256]; // length-prefixed
    std::uint8_t action[256];    // length-prefixed
};
#pragma pack(pop)
static_assert(sizeof(TableCheckProgress) == 521, "the progress record is packed");
static_assert(offsetof(TableCheckProgress, tableName) == 9 && offsetof(TableCheckProgress, action) == 265);

extern "C" {
// The program's progress callback: true lets the checker go on, false stops it.
using ProgressCallback = bool (*)(TableCheckProgress* progress);
// A table's definition provider: called by the checker without arguments, it answers with DEF calls.
using DefinitionProvider = void (*)();
// The checker's entry points: DEF(list, index of its last element) and GET(buffer, capacity).
using DefEntry = void (*)(const Arg* list, std::int32_t lastIndex);
using GetEntry = void (*)(std::uint8_t* buffer, std::int32_t capacity);
}

inline constexpr const char* LibraryName = "TBLSCN.DLL";
inline constexpr const char* DefSymbol = "DEF";
inline constexpr const char* GetSymbol = "GET";
constexpr std::int32_t ErrorTextCapacity = 255;

} // namespace dw::scan

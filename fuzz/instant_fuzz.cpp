// Every instant the reader accepts must be written back in the one wire form and read again
// as the same moment.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/clock.hpp"

using namespace velmirano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto t = parse_instant(text);
    is_time_of_day(text);
    if (!t) return 0;
    std::string written = format_instant(*t);
    if (written.size() != 24 || written.back() != 'Z') __builtin_trap();
    auto again = parse_instant(written);
    if (!again || *again != *t) __builtin_trap();
    return 0;
}

#include "util/clock.hpp"

#include <date/date.h>

#include <sstream>

namespace velmirano {

Instant now_instant() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string format_instant(Instant t) {
    return date::format("%FT%TZ", t);
}

std::optional<Instant> parse_instant(std::string_view text) {
    std::string s(text);
    for (const char* pattern : {"%FT%TZ", "%FT%T%Ez"}) {
        std::istringstream in(s);
        Instant t{};
        in >> date::parse(pattern, t);
        if (!in.fail() && in.peek() == std::char_traits<char>::eof()) return t;
    }
    return std::nullopt;
}

bool is_time_of_day(std::string_view t) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (t.size() != 5 || t[2] != ':' || !digit(t[0]) || !digit(t[1]) || !digit(t[3]) ||
        !digit(t[4]))
        return false;
    int hour = (t[0] - '0') * 10 + (t[1] - '0');
    int minute = (t[3] - '0') * 10 + (t[4] - '0');
    return hour < 24 && minute < 60;
}

}  // namespace velmirano

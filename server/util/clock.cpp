/*
 * Turns instants into text and back, and says which ones the text can hold. parse_instant walks
 * the text once from the left with two small readers that share one position, then checks the
 * ranges and moves the result to UTC. Its last step is is_writable, so what it accepts
 * format_instant can write with a four-digit year. Bad text gives an empty optional.
 */
#include "util/clock.hpp"

#include <date/date.h>

namespace velmirano {

Instant now_instant() {
    // The system clock may tick finer than an Instant holds, so the remainder is cut off.
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string format_instant(Instant t) {
    // %T prints three decimals because Instant counts milliseconds.
    return date::format("%FT%TZ", t);
}

namespace {

constexpr int kMaxOffsetMinutes = 14 * 60;

}  // namespace

bool is_writable(Instant t) {
    static const Instant first{date::sys_days{date::year{0} / 1 / 1}};
    // Exclusive, so the last millisecond of 9999 still counts.
    static const Instant end{date::sys_days{date::year{10000} / 1 / 1}};
    return t >= first && t < end;
}

// Read by hand: date::parse trips GCC 12's uninitialised-value warning inside its own header.
std::optional<Instant> parse_instant(std::string_view text) {
    std::size_t pos = 0;
    // Moves pos only on success, so a failed read leaves it where the next reader can try.
    auto number = [&](std::size_t digits, int& out) {
        if (pos + digits > text.size()) return false;
        out = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        pos += digits;
        return true;
    };
    auto literal = [&](char c) {
        return pos < text.size() && text[pos] == c ? (++pos, true) : false;
    };

    int y, mo, d, h, mi, sec, ms = 0;
    if (!number(4, y) || !literal('-') || !number(2, mo) || !literal('-') || !number(2, d) ||
        !literal('T') || !number(2, h) || !literal(':') || !number(2, mi) || !literal(':') ||
        !number(2, sec))
        return std::nullopt;
    if (literal('.')) {
        std::size_t first = pos;
        int digit;
        // Digits after the third are read but dropped: .123456 gives 123.
        while (pos < text.size() && number(1, digit))
            if (pos - first <= 3) ms = ms * 10 + digit;
        if (pos == first) return std::nullopt;
        // Pads short fractions: .5 goes 5, 50, 500.
        for (std::size_t n = pos - first; n < 3; ++n) ms *= 10;
    }
    int offset_minutes = 0;
    if (!literal('Z')) {
        // Noted before literal() steps past the sign.
        bool negative = pos < text.size() && text[pos] == '-';
        int oh, om;
        if (!(literal('+') || literal('-')) || !number(2, oh) || !literal(':') || !number(2, om))
            return std::nullopt;
        // Real zones lie within ±14:00.
        if (om > 59 || oh * 60 + om > kMaxOffsetMinutes) return std::nullopt;
        offset_minutes = (negative ? -1 : 1) * (oh * 60 + om);
    }
    if (pos != text.size()) return std::nullopt;

    date::year_month_day ymd{date::year{y}, date::month{static_cast<unsigned>(mo)},
                             date::day{static_cast<unsigned>(d)}};
    // ok() refuses days such as 30 February before sys_days converts them.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    Instant t = Instant{date::sys_days{ymd}} + std::chrono::hours(h) + std::chrono::minutes(mi) +
                std::chrono::seconds(sec) + std::chrono::milliseconds(ms) -
                std::chrono::minutes(offset_minutes);
    // An offset may carry the moment past year 0 or 9999; it must still be writable as UTC.
    if (!is_writable(t)) return std::nullopt;
    return t;
}

bool is_time_of_day(std::string_view t) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The size test comes first, which keeps the fixed indexes in range.
    if (t.size() != 5 || t[2] != ':' || !digit(t[0]) || !digit(t[1]) || !digit(t[3]) ||
        !digit(t[4]))
        return false;
    int hour = (t[0] - '0') * 10 + (t[1] - '0');
    int minute = (t[3] - '0') * 10 + (t[4] - '0');
    return hour < 24 && minute < 60;
}

}  // namespace velmirano

#pragma once
// Finds the day and time a task names: "hoje", "amanhã", "depois de amanhã", weekdays, "dia 15",
// "15/03", "daqui a 3 dias", "semana que vem", "às 15h", "15:30", "das 14h às 16h", "de manhã",
// "à tarde", "à noite". Deadlines ("até sexta", "antes das 10h") are not starts.

#include <optional>
#include <span>
#include <vector>

#include "assistant/text.hpp"

namespace velmirano::assistant {

enum class DayKind {
    today,
    tomorrow,
    after_tomorrow,
    weekday,
    date,
    in_days,
    next_week,
    next_month
};

struct DaySpec {
    DayKind kind = DayKind::today;
    int weekday = 0;              ///< for `weekday`: 0 = domingo ... 6 = sábado
    int day = 0;                  ///< for `date`: day of the month; for `in_days`: days from today
    int month = 0;                ///< for `date`: 1-12, or 0 when not given ("dia 15")
    int year = 0;                 ///< for `date`: 0 when not given
    bool following_week = false;  ///< for `weekday`: "sexta da semana que vem"
    bool operator==(const DaySpec&) const = default;
};

/// A clock time ("às 15h") or a part of the day ("à tarde": from 14:00 until 18:00).
struct TimeSpec {
    int minute_of_day = 0;
    std::optional<int> part_end;  ///< set for a part of the day: the minute it ends
    bool operator==(const TimeSpec&) const = default;
};

struct WhenFound {
    std::optional<DaySpec> day;
    std::optional<TimeSpec> time;
    std::optional<int> duration;  ///< minutes, from a range ("das 14h às 16h")
    std::vector<bool> used;       ///< per token: part of a day or time phrase

    bool any() const { return day.has_value() || time.has_value(); }
};

/// Reads the first day and the first time named in the tokens. Later ones are left unused, and
/// so are the tokens `taken` by an earlier reader (a deadline).
WhenFound find_when(std::span<const Token> tokens);
WhenFound find_when(std::span<const Token> tokens, const std::vector<bool>& taken);

/// Day parts, as minutes of the day.
inline constexpr int morning_start = 9 * 60;
inline constexpr int afternoon_start = 14 * 60;
inline constexpr int evening_start = 19 * 60;

}  // namespace velmirano::assistant

#pragma once
// Inside the day-and-time reader: the matchers shared by the day part (when.cpp) and the time
// part (when_time.cpp).

#include <cstddef>
#include <optional>
#include <span>

#include "assistant/when.hpp"

namespace velmirano::assistant::detail {

using Span = std::span<const Token>;

/// "até sexta", "até as 15h", "antes das 10h": a deadline, which the title keeps.
bool deadline_before(Span t, std::size_t i);

struct TimeMatch {
    std::size_t length = 0;
    TimeSpec time;
    std::optional<int> duration;
};

/// A clock time at `i`, with its preposition ("às 15h", "das 14h às 16h", "às 3 da tarde").
/// With `as_deadline`, also after "até" (the deadline reader's own use).
std::optional<TimeMatch> match_time(Span t, std::size_t i, bool as_deadline = false);

struct PartMatch {
    std::size_t length = 0;
    TimeSpec time;
    bool today = false;  ///< "essa noite" names the day too
};

/// A part of the day at `i` ("de manhã", "à tarde"); "cedo" only right after a day.
std::optional<PartMatch> match_part(Span t, std::size_t i, bool right_after_day,
                                    bool as_deadline = false);

struct DayMatch {
    std::size_t length = 0;
    DaySpec day;
};

/// A day at `i` ("amanhã", "na sexta", "dia 15", "daqui a 3 dias", "semana que vem").
std::optional<DayMatch> match_day(Span t, std::size_t i, bool as_deadline = false);

}  // namespace velmirano::assistant::detail

#pragma once
// Inside the day-and-time reader: the matchers shared by the day part (when.cpp) and the time
// part (when_time.cpp).

#include <cstddef>
#include <optional>
#include <span>

#include "assistant/when.hpp"

namespace velmirano::assistant::detail {

using Span = std::span<const Token>;

/// A weekday's name, full or short ("sexta", "sexta-feira", "sex", "sáb"): 0 = domingo, or -1.
int weekday_named(const Token& t);
inline bool names_weekday(const Token& t) {
    return weekday_named(t) >= 0;
}

/// Whether the "." at `i` closes a short weekday ("ter. 10h") rather than a sentence.
bool weekday_dot(Span t, std::size_t i);

/// Whether a day, time or recurrence phrase that begins before `i` runs over it ("quinta, 24 de
/// dezembro", "toda segunda e quinta", "às 4 ou 5 da tarde"): a list is not cut there.
bool inside_when_phrase(Span t, std::size_t i);

/// "até sexta", "até as 15h", "antes das 10h": a deadline, which the title keeps.
bool deadline_before(Span t, std::size_t i);

struct TimeMatch {
    std::size_t length = 0;
    TimeSpec time;
    std::optional<int> duration;
    bool unsure = false;  ///< "13h da manhã"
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

struct RecurrenceMatch {
    std::size_t length = 0;
    Recurrence recurrence;
    std::optional<TimeSpec> time;  ///< "toda manhã": the part of the day it names
};

/// How often at `i`: "todo dia", "toda segunda e quinta", "às terças", "de 15 em 15 dias",
/// "a cada 2 semanas", "todo dia 10", "toda última sexta do mês", "de segunda a sexta".
std::optional<RecurrenceMatch> match_recurrence(Span t, std::size_t i);

/// "daqui a 2 horas", "daqui 30 min": minutes from now.
struct LaterMatch {
    std::size_t length = 0;
    int minutes = 0;
};
std::optional<LaterMatch> match_later(Span t, std::size_t i);

}  // namespace velmirano::assistant::detail

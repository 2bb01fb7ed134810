#pragma once
// Finds the day and time a task names: "hoje", "amanhã", "depois de amanhã", weekdays (also
// "seg", "ter.", "sáb"), "dia 15", "15/03", "quinta, 24 de dezembro", "daqui a 3 dias", "semana
// que vem", "fim de semana", "às 15h", "15:30", "15.30", "8pm", "3 da tarde", "das 14h às 16h",
// "de manhã", "à tarde", "depois do almoço", and how often a task repeats ("toda segunda",
// "de 15 em 15 dias"). Deadlines ("até sexta", "antes das 10h") are not starts.

#include <optional>
#include <span>
#include <vector>

#include "assistant/assistant.hpp"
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
    next_month,
    weekend,
    in_months
};

struct DaySpec {
    DayKind kind = DayKind::today;
    int weekday = 0;  ///< for `weekday`: 0 = domingo ... 6 = sábado
    int day = 0;      ///< for `date`: day of the month; `in_days`, `in_months`: how many from today
    int month = 0;    ///< for `date`: 1-12, or 0 when not given ("dia 15")
    int year = 0;     ///< for `date`: 0 when not given
    bool following_week = false;  ///< for `weekday`: "sexta da semana que vem"
    int said_weekday = -1;  ///< for `date`: the weekday named with it ("quinta, 24/12"), or -1
    bool operator==(const DaySpec&) const = default;
};

/// The parts of the day a person names; where each falls depends on their own day.
enum class DayPart {
    none,
    early,           ///< "cedo", "cedinho"
    dawn,            ///< "de madrugada"
    morning,         ///< "de manhã"
    before_lunch,    ///< "antes do almoço"
    lunch,           ///< "na hora do almoço"
    after_lunch,     ///< "depois do almoço"
    afternoon,       ///< "à tarde"
    late_afternoon,  ///< "no fim da tarde"
    evening          ///< "à noite"
};

/// A clock time ("às 15h") or a part of the day ("à tarde": from 14:00 until 18:00 on the usual
/// day; `resolve_start` moves it into the person's own day).
struct TimeSpec {
    int minute_of_day = 0;
    std::optional<int> part_end;  ///< set for a part of the day: the minute it ends
    DayPart part = DayPart::none;
    std::optional<int> from_now{};  ///< "daqui a 2 horas": minutes after now, instead of a clock
    bool operator==(const TimeSpec&) const = default;
};

/// A part of the day with its usual span.
TimeSpec usual_part(DayPart part);

struct WhenFound {
    std::optional<DaySpec> day;
    std::optional<TimeSpec> time;
    std::optional<int> duration;           ///< minutes, from a range ("das 14h às 16h")
    std::optional<Recurrence> recurrence;  ///< "toda segunda", "de 15 em 15 dias"
    /// Words read as a day or time that contradict each other ("quinta, 24/12" when the 24th
    /// is a Wednesday, "13h da manhã"): `resolve_start` cannot be trusted with them.
    bool unsure = false;
    std::vector<bool> used;  ///< per token: part of a day, time or recurrence phrase

    bool any() const { return day.has_value() || time.has_value() || recurrence.has_value(); }
};

/// Reads the first day and the first time named in the tokens. Later ones are left unused, and
/// so are the tokens `taken` by an earlier reader (a deadline).
WhenFound find_when(std::span<const Token> tokens);
WhenFound find_when(std::span<const Token> tokens, const std::vector<bool>& taken);

/// Day parts on the usual day, as minutes of the day.
inline constexpr int morning_start = 9 * 60;
inline constexpr int afternoon_start = 14 * 60;
inline constexpr int evening_start = 19 * 60;

}  // namespace velmirano::assistant

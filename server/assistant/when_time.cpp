// The time half of the day-and-time reader: clock times, ranges and parts of the day.
#include <array>
#include <string_view>

#include "assistant/numbers.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant::detail {
namespace {

// Longest first.
constexpr std::array<std::string_view, 15> time_preps = {
    "a partir das", "a partir da", "por volta das",
    "por volta da", "depois das",  "depois da",
    "la pelas",     "perto das",   "apos as",
    "pelas",        "das",         "as",
    "ao",           "a",           "de"};

// Words that may follow a time written without a unit ("às 3 com o João"), unlike a
// count ("as 3 camisas").
constexpr std::array<std::string_view, 16> after_bare_time = {
    "da",  "de", "do",   "no",     "na", "com", "pra", "para",
    "pro", "e",  "hoje", "amanha", "em", "la",  "ate", "pelo"};

constexpr std::array<std::string_view, 9> size_openers = {
    "por", "durante", "uns", "umas", "cerca", "tipo", "leva", "levar", "aproximadamente"};

struct Part {
    std::string_view phrase;
    int start;
    int end;
    bool today;  // "essa noite" names the day too
};

constexpr int late_afternoon = 17 * 60;
constexpr int noon = 12 * 60;
constexpr int six_pm = 18 * 60;
constexpr int midnight = 24 * 60;

constexpr std::array<Part, 34> parts = {{
    {"na parte da manha", morning_start, noon, false},
    {"na parte da tarde", afternoon_start, six_pm, false},
    {"na parte da noite", evening_start, midnight, false},
    {"no final da tarde", late_afternoon, evening_start, false},
    {"no fim da tarde", late_afternoon, evening_start, false},
    {"no final do dia", late_afternoon, evening_start, false},
    {"no fim do dia", late_afternoon, evening_start, false},
    {"final da tarde", late_afternoon, evening_start, false},
    {"fim da tarde", late_afternoon, evening_start, false},
    {"final do dia", late_afternoon, evening_start, false},
    {"fim do dia", late_afternoon, evening_start, false},
    {"de manhazinha", morning_start, noon, false},
    {"pela manha", morning_start, noon, false},
    {"de manha", morning_start, noon, false},
    {"de madrugada", 6 * 60, noon, false},
    {"pela tarde", afternoon_start, six_pm, false},
    {"de tardinha", late_afternoon, evening_start, false},
    {"a tardinha", late_afternoon, evening_start, false},
    {"de tarde", afternoon_start, six_pm, false},
    {"a tarde", afternoon_start, six_pm, false},
    {"nesta tarde", afternoon_start, six_pm, true},
    {"nessa tarde", afternoon_start, six_pm, true},
    {"esta tarde", afternoon_start, six_pm, true},
    {"essa tarde", afternoon_start, six_pm, true},
    {"pela noite", evening_start, midnight, false},
    {"de noitinha", evening_start, midnight, false},
    {"a noitinha", evening_start, midnight, false},
    {"de noite", evening_start, midnight, false},
    {"a noite", evening_start, midnight, false},
    {"nesta noite", evening_start, midnight, true},
    {"nessa noite", evening_start, midnight, true},
    {"esta noite", evening_start, midnight, true},
    {"essa noite", evening_start, midnight, true},
    {"cedinho", 8 * 60, noon, false},
}};

struct Clock {
    std::size_t length = 0;
    int hour = 0;
    int minute = 0;
    bool marked = false;  // written with "h", ":" or "horas"
};

std::optional<Clock> read_clock(Span t, std::size_t j, bool prep, bool word_numbers,
                                bool sure = false) {
    if (j >= t.size()) return std::nullopt;
    for (std::string_view noon_word : {"meio-dia", "meio dia", "meiodia"}) {
        if (starts_phrase(t, j, noon_word)) {
            Clock c{phrase_length(noon_word), 12, 0, true};
            if (starts_phrase(t, j + c.length, "e meia")) c.length += 2, c.minute = 30;
            return c;
        }
    }
    for (std::string_view midnight_word : {"meia-noite", "meia noite"}) {
        if (starts_phrase(t, j, midnight_word))
            return Clock{phrase_length(midnight_word), 0, 0, true};
    }
    Clock c;
    std::size_t k = j + 1;
    if (const auto a = read_amount(t[j].norm)) {
        if (a->decimal) return std::nullopt;
        if (a->unit == AmountUnit::clock || a->unit == AmountUnit::hour) {
            return Clock{1, a->whole, a->minutes, true};
        }
        if (a->unit != AmountUnit::none || !prep) return std::nullopt;
        c.hour = a->whole;
    } else if (const auto n = word_number_at(t, j); n && prep && word_numbers && n->value <= 12) {
        c.hour = n->value;
        k = j + n->length;
    } else {
        return std::nullopt;
    }
    if (k < t.size() && is_hour_unit(t[k].norm)) ++k, c.marked = true;
    if (starts_phrase(t, k, "e meia")) k += 2, c.minute = 30;
    if (!sure && !c.marked && k < t.size() && t[k].word && !in(t[k].norm, after_bare_time)) {
        return std::nullopt;
    }
    c.length = k - j;
    return c;
}

// "da tarde" after a clock: the hour it means on a 24-hour clock.
std::size_t apply_period(Span t, std::size_t k, Clock& c) {
    static constexpr std::array<std::string_view, 4> pm = {"da tarde", "de tarde", "da noite",
                                                           "de noite"};
    static constexpr std::array<std::string_view, 4> am = {"da manha", "de manha", "pela manha",
                                                           "da madrugada"};
    for (std::string_view p : pm) {
        if (!starts_phrase(t, k, p)) continue;
        if (c.hour == 12 && p.ends_with("noite")) {
            c.hour = 0;
        } else if (c.hour >= 1 && c.hour < 12) {
            c.hour += 12;
        }
        return phrase_length(p);
    }
    for (std::string_view p : am) {
        if (starts_phrase(t, k, p)) return phrase_length(p);
    }
    // "às 3" in everyday speech is mid-afternoon, not the middle of the night.
    if (!c.marked && c.hour >= 1 && c.hour <= 6) c.hour += 12;
    return 0;
}

}  // namespace

bool deadline_before(Span t, std::size_t i) {
    std::size_t k = i;
    for (int skipped = 0; skipped < 2 && k > 0; ++skipped) {
        if (!is_one_of(t[k - 1], {"as", "a", "o", "das", "da", "de", "do", "dia", "na", "no"})) {
            break;
        }
        --k;
    }
    return k > 0 && is_one_of(t[k - 1], {"ate", "antes"});
}

std::optional<TimeMatch> match_time(Span t, std::size_t i, bool as_deadline) {
    if (i >= t.size() || !t[i].word || (!as_deadline && deadline_before(t, i))) {
        return std::nullopt;
    }
    std::size_t j = i;
    std::string_view prep;
    for (std::string_view p : time_preps) {
        if (starts_phrase(t, i, p)) {
            prep = p;
            j = i + phrase_length(p);
            break;
        }
    }
    const bool loose_prep = prep == "a" || prep == "de" || prep == "ao";
    // "às" with its accent is always a time; "as" may be an article ("as 3 camisas").
    // "às" with its accent, or "as" right after a day ("amanhã as 10 dentista").
    const bool after_day =
        i > 0 && (is_one_of(t[i - 1], {"hoje", "hj", "amanha", "amnh", "domingo", "segunda",
                                       "terca", "quarta", "quinta", "sexta", "sabado"}) ||
                  t[i - 1].norm.ends_with("-feira"));
    const bool sure_prep =
        j > i && (t[j - 1].text == "às" || t[j - 1].text == "Às" || (after_day && prep == "as"));
    auto clock = read_clock(t, j, !prep.empty(), !prep.empty() && !loose_prep, sure_prep);
    if (!clock && !prep.empty()) {
        prep = {};
        j = i;
        clock = read_clock(t, j, false, false, false);
    }
    if (!clock) return std::nullopt;
    if (prep.empty()) {
        // A bare "2h" is a size; a bare "15h" or "15:30" is a time.
        const bool clock_like = t[j].norm.find(':') != std::string::npos || clock->hour >= 5;
        if (!clock_like) return std::nullopt;
        if (i > 0 && in(t[i - 1].norm, size_openers)) return std::nullopt;
    }
    std::size_t k = j + clock->length;
    k += apply_period(t, k, *clock);

    TimeMatch m;
    if (k < t.size() && (is_one_of(t[k], {"as", "a", "ate", "-"}) || t[k].text == "\u2013")) {
        if (auto end = read_clock(t, k + 1, true, true)) {
            std::size_t after = k + 1 + end->length;
            after += apply_period(t, after, *end);
            int span = (end->hour * 60 + end->minute) - (clock->hour * 60 + clock->minute);
            if (span <= 0 && end->hour < 12) span += 12 * 60;
            if (span > 0 && end->hour < 24 && end->minute < 60) {
                m.duration = span;
                k = after;
            }
        }
    }
    // "de 1h" is a size ("reunião de 1h"); "de 15h" and "de 9h às 10h" are times.
    if (prep == "de" && (!clock->marked || (clock->hour < 5 && !m.duration))) return std::nullopt;
    if (clock->hour > 23 || clock->minute > 59) return std::nullopt;
    m.length = k - i;
    m.time.minute_of_day = clock->hour * 60 + clock->minute;
    return m;
}

std::optional<PartMatch> match_part(Span t, std::size_t i, bool right_after_day, bool as_deadline) {
    if (i >= t.size() || !t[i].word || (!as_deadline && deadline_before(t, i))) {
        return std::nullopt;
    }
    if (right_after_day && t[i].norm == "cedo") {
        return PartMatch{1, TimeSpec{8 * 60, noon}, false};
    }
    for (const Part& p : parts) {
        if (starts_phrase(t, i, p.phrase)) {
            return PartMatch{phrase_length(p.phrase), TimeSpec{p.start, p.end}, p.today};
        }
    }
    return std::nullopt;
}

}  // namespace velmirano::assistant::detail

// The time half of the day-and-time reader: clock times and ranges.
#include <array>
#include <string_view>

#include "assistant/lexicon.hpp"
#include "assistant/numbers.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant::detail {
namespace {

// Longest first.
constexpr std::array<std::string_view, 16> time_preps = {"a partir das",
                                                         "a partir da",
                                                         "por volta das",
                                                         "por volta da",
                                                         "depois das",
                                                         "depois da",
                                                         "la pelas",
                                                         "perto das",
                                                         "apos as",
                                                         "pelas",
                                                         "entre",
                                                         "das",
                                                         "as",
                                                         "ao",
                                                         "a",
                                                         "de"};

// Words that may follow a time written without a unit ("às 3 com o João"), unlike a
// count ("as 3 camisas").
constexpr std::array<std::string_view, 16> after_bare_time = {
    "da",  "de", "do",   "no",     "na", "com", "pra", "para",
    "pro", "e",  "hoje", "amanha", "em", "la",  "ate", "pelo"};

constexpr std::array<std::string_view, 9> size_openers = {
    "por", "durante", "uns", "umas", "cerca", "tipo", "leva", "levar", "aproximadamente"};

struct Clock {
    std::size_t length = 0;
    int hour = 0;
    int minute = 0;
    bool marked = false;     // written with "h", ":" or "horas"
    bool unit_word = false;  // "horas" as a word of its own: "de 2 a 3 horas" is a size
    bool period = false;     // "da tarde", "pm": the half of the day is known
    bool unsure = false;     // "13h da manhã"
};

// "15.30" or "15.30h": a clock written with a dot, hours and two digits of minutes.
std::optional<Clock> dotted_clock(std::string_view w) {
    const std::size_t dot = w.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 2) return std::nullopt;
    std::string_view rest = w.substr(dot + 1);
    if (rest.ends_with("h")) rest.remove_suffix(1);
    if (rest.size() != 2) return std::nullopt;
    int hour = 0;
    for (char c : w.substr(0, dot)) {
        if (c < '0' || c > '9') return std::nullopt;
        hour = hour * 10 + (c - '0');
    }
    if (rest[0] < '0' || rest[0] > '5' || rest[1] < '0' || rest[1] > '9') return std::nullopt;
    if (hour > 23) return std::nullopt;
    return Clock{1, hour, (rest[0] - '0') * 10 + (rest[1] - '0'), true};
}

// "am" or "pm" at `k` ("8 pm", "8 p.m."): its length in tokens and whether it is "pm".
std::optional<std::pair<std::size_t, bool>> meridiem_at(Span t, std::size_t k) {
    if (k >= t.size()) return std::nullopt;
    if (t[k].norm == "am" || t[k].norm == "pm") return std::pair{std::size_t{1}, t[k].norm == "pm"};
    if (k + 2 < t.size() && (t[k].norm == "a" || t[k].norm == "p") && t[k + 1].text == "." &&
        t[k + 2].norm == "m") {
        const std::size_t n = k + 3 < t.size() && t[k + 3].text == "." ? 4 : 3;
        return std::pair{n, t[k].norm == "p"};
    }
    return std::nullopt;
}

// The 12-hour clock: "8pm" is 20:00, "12am" midnight.
void apply_meridiem(Clock& c, bool pm) {
    c.period = true;
    if (c.hour > 12 || c.hour == 0) {
        c.unsure = c.unsure || (!pm && c.hour > 12);
        return;
    }
    if (pm && c.hour < 12) c.hour += 12;
    if (!pm && c.hour == 12) c.hour = 0;
}

// A clock typed with "am" or "pm" glued to it: "8pm", "8:30am", "10h pm".
std::optional<Clock> glued_meridiem(std::string_view w) {
    if (w.size() < 3 || !(w.ends_with("am") || w.ends_with("pm"))) return std::nullopt;
    const auto a = read_amount(w.substr(0, w.size() - 2));
    if (!a || a->decimal ||
        (a->unit != AmountUnit::none && a->unit != AmountUnit::clock &&
         a->unit != AmountUnit::hour)) {
        return std::nullopt;
    }
    Clock c{1, a->whole, a->minutes, true};
    apply_meridiem(c, w.ends_with("pm"));
    return c;
}

constexpr std::array<std::string_view, 6> afternoon_words = {"da tarde", "de tarde", "da noite",
                                                             "de noite", "a noite",  "a tarde"};
constexpr std::array<std::string_view, 5> morning_words = {"da manha", "de manha", "pela manha",
                                                           "da madrugada", "de madrugada"};

// The half of the day said after a clock ("da tarde", "da manhã"), or none.
std::optional<std::pair<std::size_t, bool>> period_at(Span t, std::size_t k) {
    for (std::string_view p : afternoon_words) {
        if (starts_phrase(t, k, p)) return std::pair{phrase_length(p), true};
    }
    for (std::string_view p : morning_words) {
        if (starts_phrase(t, k, p)) return std::pair{phrase_length(p), false};
    }
    return std::nullopt;
}

// "das 15 às 16": the first number of a range needs no unit.
bool range_follows(Span t, std::size_t k) {
    if (k + 1 >= t.size() || !is_one_of(t[k], {"as", "a", "ate", "e", "ou"})) return false;
    std::size_t n = k + 1;
    if (t[k].norm == "ate" && n + 1 < t.size() && is_one_of(t[n], {"as", "a"})) ++n;
    return read_amount(t[n].norm).has_value() || dotted_clock(t[n].norm).has_value();
}

// "às 9 e 15", "às dez e quarenta": minutes said after the hour. Its length in tokens.
std::size_t minutes_after(Span t, std::size_t k, Clock& c) {
    if (k + 1 >= t.size() || t[k].norm != "e") return 0;
    int minutes = 0;
    std::size_t n = k + 1;
    if (const auto a = read_amount(t[n].norm);
        a && !a->decimal && (a->unit == AmountUnit::none || a->unit == AmountUnit::minute)) {
        minutes = a->whole, ++n;
    } else if (const auto w = word_number_at(t, n)) {
        minutes = w->value, n += w->length;
    } else {
        return 0;
    }
    if (minutes < 5 || minutes > 59) return 0;
    if (n < t.size() && is_minute_unit(t[n].norm)) ++n;
    // "às 2 e 3 camisas": a count of things follows, not a time; "às 10 e 15 levar ...": the
    // task's verb does.
    if (n < t.size() && t[n].word && !in(t[n].norm, after_bare_time) && !is_verb(t[n])) return 0;
    c.minute = minutes;
    return n - k;
}

std::optional<Clock> read_clock(Span t, std::size_t j, bool prep, bool word_numbers,
                                bool sure = false, bool e_minutes = true) {
    if (j >= t.size()) return std::nullopt;
    for (std::string_view noon_word : {"meio-dia", "meio dia", "meiodia"}) {
        if (starts_phrase(t, j, noon_word)) {
            Clock c{phrase_length(noon_word), 12, 0, true};
            if (starts_phrase(t, j + c.length, "e meia")) c.length += 2, c.minute = 30;
            c.period = true;
            return c;
        }
    }
    for (std::string_view midnight_word : {"meia-noite", "meia noite"}) {
        if (starts_phrase(t, j, midnight_word)) {
            Clock c{phrase_length(midnight_word), 0, 0, true};
            if (starts_phrase(t, j + c.length, "e meia")) c.length += 2, c.minute = 30;
            c.period = true;
            return c;
        }
    }
    if (auto c = glued_meridiem(t[j].norm)) return c;
    Clock c;
    std::size_t k = j + 1;
    if (const auto dotted = dotted_clock(t[j].norm)) {
        c = *dotted;
    } else if (const auto a = read_amount(t[j].norm)) {
        if (a->decimal) return std::nullopt;
        if (a->unit == AmountUnit::clock || a->unit == AmountUnit::hour) {
            c = Clock{1, a->whole, a->minutes, true};
        } else if (a->unit != AmountUnit::none) {
            return std::nullopt;
        } else {
            c.hour = a->whole;
        }
    } else if (const auto n = word_number_at(t, j);
               n && prep && word_numbers &&
               (n->value <= 12 || (n->value <= 23 && j + n->length < t.size() &&
                                   is_hour_unit(t[j + n->length].norm)))) {
        c.hour = n->value;
        k = j + n->length;
    } else {
        return std::nullopt;
    }
    if (!c.marked && k < t.size() && is_hour_unit(t[k].norm)) {
        ++k, c.marked = c.unit_word = true;
    }
    if (c.minute == 0 && starts_phrase(t, k, "e meia")) {
        k += 2, c.minute = 30;
    } else if (c.minute == 0 && (prep || c.marked) && e_minutes) {
        k += minutes_after(t, k, c);
    }
    // "8 pm", "3 da tarde": the half of the day makes a bare number a time.
    if (const auto m = meridiem_at(t, k)) {
        apply_meridiem(c, m->second);
        c.length = k + m->first - j;
        return c;
    }
    const bool period_follows = period_at(t, k).has_value();
    // "as 2 e 3 camisas": counts of things joined by "e".
    if (!sure && !c.marked && k + 2 < t.size() && t[k].norm == "e" && read_amount(t[k + 1].norm) &&
        t[k + 2].word && !in(t[k + 2].norm, after_bare_time) && !is_hour_unit(t[k + 2].norm) &&
        !is_minute_unit(t[k + 2].norm)) {
        return std::nullopt;
    }
    if (!prep && !c.marked && !period_follows) return std::nullopt;
    if (!sure && !c.marked && !period_follows && k < t.size() && t[k].word &&
        !in(t[k].norm, after_bare_time) && !range_follows(t, k)) {
        return std::nullopt;
    }
    c.length = k - j;
    return c;
}

// "da tarde" after a clock: the hour it means on a 24-hour clock.
std::size_t apply_period(Span t, std::size_t k, Clock& c) {
    if (c.period) return 0;
    if (const auto p = period_at(t, k)) {
        c.period = true;
        if (p->second) {
            const bool night = t[k + p->first - 1].norm == "noite";
            if (c.hour == 12 && night) {
                c.hour = 0;
            } else if (c.hour >= 1 && c.hour < 12) {
                c.hour += 12;
            } else if (night && c.hour > 12 && c.hour < 18) {
                c.unsure = true;  // "15h da noite"
            }
        } else if (c.hour > 12) {
            c.unsure = true;  // "13h da manhã"
        }
        return p->first;
    }
    // "às 3" in everyday speech is mid-afternoon, not the middle of the night.
    if (!c.marked && c.hour >= 1 && c.hour <= 6) c.hour += 12;
    return 0;
}

// "14-16h", "9-10:30": a range typed as one word.
std::optional<std::pair<Clock, Clock>> glued_range(std::string_view w) {
    const std::size_t dash = w.find('-');
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    const std::string_view first = w.substr(0, dash);
    const std::string_view second = w.substr(dash + 1);
    const auto a = read_amount(first);
    const auto b = read_amount(second);
    if (!a || !b || a->decimal || b->decimal) return std::nullopt;
    // A unit on one side at least: "3-4" alone may be a count.
    if (a->unit == AmountUnit::minute || b->unit == AmountUnit::minute) return std::nullopt;
    if (a->unit == AmountUnit::none && b->unit == AmountUnit::none) return std::nullopt;
    return std::pair{Clock{1, a->whole, a->minutes, a->unit != AmountUnit::none},
                     Clock{1, b->whole, b->minutes, true}};
}

int minutes_between(const Clock& from, const Clock& to) {
    int span = (to.hour * 60 + to.minute) - (from.hour * 60 + from.minute);
    if (span <= 0 && to.hour < 12) span += 12 * 60;
    return span;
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
    const bool loose_prep = prep == "a" || prep == "de" || prep == "ao" || prep == "entre";
    // "de 2 a 3 horas": the "a" joins two counts of a size.
    if (prep == "a" && i > 0 && read_amount(t[i - 1].norm)) return std::nullopt;
    // "às" with its accent is always a time; "as" may be an article ("as 3 camisas").
    // "às" with its accent, or "as" right after a day ("amanhã as 10 dentista").
    const bool after_day =
        i > 0 && (is_one_of(t[i - 1], {"hoje", "hj", "amanha", "amnh"}) || names_weekday(t[i - 1]));
    const bool sure_prep =
        j > i && (t[j - 1].text == "às" || t[j - 1].text == "Às" || (after_day && prep == "as"));

    TimeMatch m;
    // "das 14-16h"
    if (j < t.size()) {
        if (const auto glued = glued_range(t[j].norm)) {
            auto [from, to] = *glued;
            std::size_t k = j + 1;
            k += apply_period(t, k, to);
            if (!from.marked && to.period && from.hour < 12 && from.hour + 12 <= to.hour) {
                from.hour += 12;
            }
            const int span = minutes_between(from, to);
            if (from.hour > 23 || to.hour > 23 || from.minute > 59 || to.minute > 59 || span <= 0) {
                return std::nullopt;
            }
            m.length = k - i;
            m.time.minute_of_day = from.hour * 60 + from.minute;
            m.duration = span;
            return m;
        }
    }
    // "entre 9 e 11": the "e" closes the range, it adds no minutes.
    auto clock =
        read_clock(t, j, !prep.empty(), !prep.empty() && !loose_prep, sure_prep, prep != "entre");
    if (!clock && !prep.empty()) {
        prep = {};
        j = i;
        clock = read_clock(t, j, false, false, false);
    }
    if (!clock) return std::nullopt;
    std::size_t k = j + clock->length;
    k += apply_period(t, k, *clock);
    if (prep.empty() && !clock->period) {
        // A bare "2h" is a size; a bare "15h" or "15:30" is a time.
        const bool clock_like = t[j].norm.find(':') != std::string::npos || clock->hour >= 5;
        if (!clock_like) return std::nullopt;
        if (i > 0 && in(t[i - 1].norm, size_openers)) return std::nullopt;
        // "R$ 15.30", "15.30 reais": money, not a time.
        if (t[j].norm.find('.') != std::string::npos) {
            const std::size_t after = j + 1;
            if ((i > 0 && (t[i - 1].norm == "r$" || t[i - 1].norm == "$")) ||
                (after < t.size() && is_one_of(t[after], {"reais", "real", "kg", "km", "l"}))) {
                return std::nullopt;
            }
        }
    }

    // "às 4 ou 5 da tarde": either one, so neither is sure.
    if (k + 1 < t.size() && t[k].norm == "ou") {
        if (auto other = read_clock(t, k + 1, true, true, true)) {
            std::size_t after = k + 1 + other->length;
            after += apply_period(t, after, *other);
            m.unsure = true;
            k = after;
        }
    }
    const bool between = prep == "entre";
    const bool dash = k < t.size() && (t[k].text == "-" || t[k].text == "\u2013");
    if (k < t.size() && ((!between && (is_one_of(t[k], {"as", "a", "ate"}) || dash)) ||
                         (between && t[k].norm == "e"))) {
        std::size_t e = k + 1;
        if (t[k].norm == "ate" && e + 1 < t.size() && is_one_of(t[e], {"as", "a"})) ++e;
        if (auto end = read_clock(t, e, true, true, true)) {
            std::size_t after = e + end->length;
            after += apply_period(t, after, *end);
            // "das 9 às 11 da noite": the half of the day said at the end holds for both.
            Clock from = *clock;
            if (!from.period && end->period && from.hour < 12 && from.hour + 12 <= end->hour) {
                from.hour += 12;
            }
            // "de 2 a 3 horas" is a size, not a range of times.
            const bool size_like = prep == "de" && !from.marked && end->unit_word;
            const int span = minutes_between(from, *end);
            if (!size_like && span > 0 && end->hour < 24 && end->minute < 60) {
                *clock = from;
                m.duration = span;
                m.unsure = end->unsure;
                k = after;
            }
        }
    }
    // "de 1h" is a size ("reunião de 1h"); "de 15h" and "de 9h às 10h" are times.
    if ((prep == "de" || between) && !m.duration && (!clock->marked || clock->hour < 5)) {
        return std::nullopt;
    }
    if (between && !m.duration) return std::nullopt;
    if (clock->hour > 23 || clock->minute > 59) return std::nullopt;
    m.length = k - i;
    m.time.minute_of_day = clock->hour * 60 + clock->minute;
    m.unsure = m.unsure || clock->unsure;
    return m;
}

}  // namespace velmirano::assistant::detail

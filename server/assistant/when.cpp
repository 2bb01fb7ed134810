#include "assistant/when.hpp"

#include <array>
#include <string_view>

#include "assistant/numbers.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

template <std::size_t N>
bool in(std::string_view w, const std::array<std::string_view, N>& list) {
    for (std::string_view x : list) {
        if (x == w) return true;
    }
    return false;
}

constexpr std::array<std::string_view, 21> day_preps = {
    "para", "pra",  "pro", "na",      "no",      "nesta", "neste", "nessa", "nesse", "esta", "este",
    "essa", "esse", "de",  "proxima", "proximo", "prox",  "dessa", "desta", "toda",  "todo"};

// A bare "segunda" after these is an ordinal ("a segunda versão"), not a weekday.
constexpr std::array<std::string_view, 11> ordinal_openers = {
    "a", "o", "uma", "um", "da", "do", "sua", "seu", "minha", "meu", "primeira"};

constexpr std::array<std::string_view, 7> weekdays = {"domingo", "segunda", "terca", "quarta",
                                                      "quinta",  "sexta",   "sabado"};

constexpr std::array<std::string_view, 12> months = {
    "janeiro", "fevereiro", "marco",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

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

// "até sexta", "até as 15h", "antes das 10h": a deadline, which the title keeps.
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

std::optional<int> small_int(const Token& t, int lo, int hi) {
    const auto a = read_amount(t.norm);
    if (!a || a->unit != AmountUnit::none || a->decimal || a->whole < lo || a->whole > hi) {
        return std::nullopt;
    }
    return a->whole;
}

std::optional<int> month_at(Span t, std::size_t i) {
    if (i >= t.size()) return std::nullopt;
    for (std::size_t m = 0; m < months.size(); ++m) {
        if (t[i].norm == months[m]) return static_cast<int>(m) + 1;
    }
    return std::nullopt;
}

// "15/03" or "15/03/2025".
std::optional<DaySpec> slash_date(std::string_view w) {
    int parts_read[3] = {0, 0, 0};
    int count = 0;
    int digits = 0;
    for (char c : w) {
        if (c >= '0' && c <= '9') {
            parts_read[count] = parts_read[count] * 10 + (c - '0');
            if (++digits > 4) return std::nullopt;
        } else if (c == '/' && digits > 0 && count < 2) {
            ++count;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || digits == 0) return std::nullopt;
    DaySpec d{DayKind::date, 0, parts_read[0], parts_read[1], count == 2 ? parts_read[2] : 0};
    if (d.year > 0 && d.year < 100) d.year += 2000;
    if (d.day < 1 || d.day > 31 || d.month < 1 || d.month > 12) return std::nullopt;
    return d;
}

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

struct TimeMatch {
    std::size_t length = 0;
    TimeSpec time;
    std::optional<int> duration;
};

std::optional<TimeMatch> match_time(Span t, std::size_t i) {
    if (i >= t.size() || deadline_before(t, i)) return std::nullopt;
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
    const bool sure_prep = j > i && (t[j - 1].text == "às" || t[j - 1].text == "Às");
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

struct PartMatch {
    std::size_t length = 0;
    TimeSpec time;
    bool today = false;
};

std::optional<PartMatch> match_part(Span t, std::size_t i, bool right_after_day) {
    if (i >= t.size() || deadline_before(t, i)) return std::nullopt;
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

struct DayMatch {
    std::size_t length = 0;
    DaySpec day;
};

std::optional<DayMatch> match_day(Span t, std::size_t i) {
    if (i >= t.size() || deadline_before(t, i)) return std::nullopt;
    std::size_t j = i;
    if (starts_phrase(t, j, "a partir de")) j += 3;
    bool prep = false;
    while (j < t.size() && j < i + 2 && in(t[j].norm, day_preps)) ++j, prep = true;
    if (j >= t.size()) return std::nullopt;
    const std::string_view w = t[j].norm;
    auto done = [&](std::size_t end, DaySpec d) { return DayMatch{end - i, d}; };

    if (w == "hoje" || w == "hj") return done(j + 1, {DayKind::today});
    if (w == "amanha" || w == "amnh" || w == "amanh" || w == "amanhaa" || w == "amanhan") {
        return done(j + 1, {DayKind::tomorrow});
    }
    for (std::string_view p : {"depois de amanha", "dps de amanha", "depois d amanha"}) {
        if (starts_phrase(t, j, p)) return done(j + 3, {DayKind::after_tomorrow});
    }

    std::string_view name = w;
    bool feira = false;
    if (name.ends_with("-feira")) name.remove_suffix(6), feira = true;
    for (std::size_t d = 0; d < weekdays.size(); ++d) {
        if (name != weekdays[d]) continue;
        std::size_t k = j + 1;
        if (k < t.size() && t[k].norm == "feira") ++k, feira = true;
        const bool next_week = starts_phrase(t, k, "que vem");
        if (next_week) k += 2;
        const bool weekend = d == 0 || d == 6;
        if (!(prep || feira || next_week || weekend)) {
            if (j > 0 && in(t[j - 1].norm, ordinal_openers)) return std::nullopt;
            const bool at_end = k >= t.size() || !t[k].word;
            if (!at_end && !match_time(t, k) && !match_part(t, k, false)) return std::nullopt;
        }
        return done(k, {DayKind::weekday, static_cast<int>(d)});
    }

    if (auto d = slash_date(w)) return done(j + 1, *d);
    std::size_t k = j;
    if (w == "dia") ++k;
    if (k < t.size()) {
        if (const auto day = small_int(t[k], 1, 31)) {
            DaySpec d{DayKind::date, 0, *day, 0, 0};
            std::size_t end = k + 1;
            if (end + 1 < t.size() && t[end].norm == "de") {
                if (const auto m = month_at(t, end + 1)) d.month = *m, end += 2;
            }
            if (w == "dia" || d.month != 0) return done(end, d);
        }
    }
    return std::nullopt;
}

}  // namespace

WhenFound find_when(std::span<const Token> tokens) {
    WhenFound f;
    f.used.assign(tokens.size(), false);
    auto mark = [&](std::size_t from, std::size_t length) {
        for (std::size_t k = from; k < from + length; ++k) f.used[k] = true;
    };
    std::size_t day_end = std::string::npos;
    for (std::size_t i = 0; i < tokens.size();) {
        if (!f.day) {
            if (const auto d = match_day(tokens, i)) {
                f.day = d->day;
                mark(i, d->length);
                i += d->length;
                day_end = i;
                continue;
            }
        }
        if (!f.time) {
            if (const auto t = match_time(tokens, i)) {
                f.time = t->time;
                f.duration = t->duration;
                mark(i, t->length);
                i += t->length;
                continue;
            }
            if (const auto p = match_part(tokens, i, i == day_end)) {
                f.time = p->time;
                if (p->today && !f.day) f.day = DaySpec{DayKind::today};
                mark(i, p->length);
                i += p->length;
                continue;
            }
        }
        ++i;
    }
    return f;
}

}  // namespace velmirano::assistant

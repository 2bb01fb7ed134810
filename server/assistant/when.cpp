#include "assistant/when.hpp"

#include <array>
#include <string_view>

#include "assistant/numbers.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant {
namespace {

using detail::deadline_before;
using detail::match_part;
using detail::match_time;
using detail::Span;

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

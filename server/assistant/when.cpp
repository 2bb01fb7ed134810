#include "assistant/when.hpp"

#include <array>
#include <string_view>

#include "assistant/numbers.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant {
namespace {

using detail::DayMatch;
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

// After an ordinal "segunda" or "terça": "segunda vez", "terça parte".
constexpr std::array<std::string_view, 14> counted_things = {
    "vez",     "vezes", "versao", "opcao",  "parte",  "etapa",     "fase",
    "chamada", "via",   "mao",    "edicao", "rodada", "tentativa", "semana"};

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

// "3", "três", "uma": how many days or weeks in "daqui a 3 dias".
std::optional<std::pair<int, std::size_t>> count_at(Span t, std::size_t j) {
    if (j >= t.size()) return std::nullopt;
    if (const auto n = small_int(t[j], 1, 366)) return std::pair{*n, std::size_t{1}};
    if (const auto w = word_number_at(t, j)) return std::pair{w->value, w->length};
    return std::nullopt;
}

// "daqui a 3 dias", "daqui uma semana", "em 2 dias", "semana que vem", "mês que vem".
std::optional<DayMatch> match_relative(Span t, std::size_t i, std::size_t j) {
    auto done = [&](std::size_t end, DaySpec d) { return DayMatch{end - i, d}; };
    for (std::string_view p :
         {"semana que vem", "semana q vem", "proxima semana", "semana seguinte", "outra semana"}) {
        if (starts_phrase(t, j, p)) return done(j + phrase_length(p), {DayKind::next_week});
    }
    for (std::string_view p : {"mes que vem", "mes q vem", "proximo mes"}) {
        if (starts_phrase(t, j, p)) return done(j + phrase_length(p), {DayKind::next_month});
    }
    for (std::string_view p : {"fim de semana", "final de semana", "fds"}) {
        if (starts_phrase(t, j, p)) {
            return done(j + phrase_length(p), {DayKind::weekday, 6});
        }
    }
    std::size_t k = j;
    if (starts_phrase(t, k, "daqui a") || starts_phrase(t, k, "daqui ha")) {
        k += 2;
    } else if (starts_phrase(t, k, "daqui") || starts_phrase(t, k, "em")) {
        k += 1;
    } else {
        return std::nullopt;
    }
    const bool daqui = t[j].norm == "daqui";
    auto count = count_at(t, k);
    if (!count && daqui && k < t.size() && (t[k].norm == "dia" || t[k].norm == "semana")) {
        count = std::pair{1, std::size_t{0}};  // "daqui a semana"
    }
    if (!count) return std::nullopt;
    k += count->second;
    if (k >= t.size()) return std::nullopt;
    const std::string_view unit = t[k].norm;
    if (unit == "dia" || unit == "dias") return done(k + 1, {DayKind::in_days, 0, count->first});
    if (unit == "semana" || unit == "semanas") {
        return done(k + 1, {DayKind::in_days, 0, count->first * 7});
    }
    return std::nullopt;
}

}  // namespace

namespace detail {

std::optional<DayMatch> match_day(Span t, std::size_t i, bool as_deadline) {
    if (i >= t.size() || !t[i].word || (!as_deadline && deadline_before(t, i))) {
        return std::nullopt;
    }
    if (auto rel = match_relative(t, i, i)) return rel;
    std::size_t j = i;
    if (starts_phrase(t, j, "a partir de")) j += 3;
    bool prep = false;
    while (j < t.size() && j < i + 2 && in(t[j].norm, day_preps)) ++j, prep = true;
    const bool sure = prep || as_deadline;  // after "até", "segunda" is the weekday
    if (j >= t.size()) return std::nullopt;
    const std::string_view w = t[j].norm;
    auto done = [&](std::size_t end, DaySpec d) { return DayMatch{end - i, d}; };
    for (std::size_t k = i + 1; k <= j && prep; ++k) {
        if (auto rel = match_relative(t, i, k)) return rel;
    }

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
        bool next_week = starts_phrase(t, k, "que vem");
        if (next_week) k += 2;
        bool following = false;
        for (std::string_view p : {"da semana que vem", "da proxima semana", "da outra semana",
                                   "na semana que vem", "na proxima semana"}) {
            if (!next_week && starts_phrase(t, k, p)) {
                k += phrase_length(p);
                next_week = following = true;
            }
        }
        const bool weekend = d == 0 || d == 6;
        if (!(sure || feira || next_week || weekend)) {
            if (j > 0 && in(t[j - 1].norm, ordinal_openers)) return std::nullopt;
            const bool at_end = k >= t.size() || !t[k].word;
            // "Segunda tenho prova, terça ...": a weekday opening a clause is the day, unless
            // a count follows ("segunda vez", "terça parte").
            const bool opens_clause = j == 0 || !t[j - 1].word || is_one_of(t[j - 1], {"e"});
            const bool counted = k < t.size() && in(t[k].norm, counted_things);
            if (!at_end && !(opens_clause && !counted) && !match_time(t, k) &&
                !match_part(t, k, false)) {
                return std::nullopt;
            }
        }
        DaySpec spec{DayKind::weekday, static_cast<int>(d)};
        spec.following_week = following;
        return done(k, spec);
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

}  // namespace detail

WhenFound find_when(std::span<const Token> tokens) {
    return find_when(tokens, std::vector<bool>(tokens.size(), false));
}

WhenFound find_when(std::span<const Token> tokens, const std::vector<bool>& taken) {
    using detail::match_day;
    WhenFound f;
    f.used.assign(tokens.size(), false);
    auto mark = [&](std::size_t from, std::size_t length) {
        for (std::size_t k = from; k < from + length; ++k) f.used[k] = true;
    };
    std::size_t day_end = std::string::npos;
    for (std::size_t i = 0; i < tokens.size();) {
        if (taken[i]) {
            ++i;
            continue;
        }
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

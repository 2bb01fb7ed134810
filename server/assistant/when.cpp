/*
 * Finds the day, time, duration and repetition written in a line of tokens, and marks the tokens
 * that say them. find_when walks from left to right, tries the matchers at each position and keeps
 * the first value found of each kind. A matcher returns what it read with its length in tokens,
 * which tells the walk how far to jump. match_day tries relative spans first, then named days,
 * weekdays and dates. Results describe a day as it was said ("tomorrow", "in 14 days"); no clock
 * or calendar is consulted here.
 */
#include "assistant/when.hpp"

#include <array>
#include <string_view>

#include "assistant/lexicon.hpp"
#include "assistant/numbers.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant {
namespace {

using detail::DayMatch;
using detail::deadline_before;
using detail::match_part;
using detail::match_time;
using detail::Span;

// Words that may stand before a day and are counted in its match. Having one also settles doubtful
// weekdays: "na segunda" is the day, while a bare "segunda" must pass further tests.
constexpr std::array<std::string_view, 19> day_preps = {
    "para", "pra",  "pro",  "na", "no",      "nesta",   "neste", "nessa", "nesse", "esta",
    "este", "essa", "esse", "de", "proxima", "proximo", "prox",  "dessa", "desta"};

// A bare "segunda" after these is an ordinal ("a segunda versão"), not a weekday.
constexpr std::array<std::string_view, 11> ordinal_openers = {
    "a", "o", "uma", "um", "da", "do", "sua", "seu", "minha", "meu", "primeira"};

// After an ordinal "segunda" or "terça": "segunda vez", "terça parte".
constexpr std::array<std::string_view, 14> counted_things = {
    "vez",     "vezes", "versao", "opcao",  "parte",  "etapa",     "fase",
    "chamada", "via",   "mao",    "edicao", "rodada", "tentativa", "semana"};

// The position is the weekday number, with Sunday as 0. The two tables of short forms share this
// order, because weekday_named uses one index for all three.
constexpr std::array<std::string_view, 7> weekdays = {"domingo", "segunda", "terca", "quarta",
                                                      "quinta",  "sexta",   "sabado"};

// Short forms people type in lists and chats, with or without a full stop: "seg", "ter.",
// "sáb", "2ª", "6a feira".
constexpr std::array<std::string_view, 7> weekday_shorts = {"dom", "seg", "ter", "qua",
                                                            "qui", "sex", "sab"};
constexpr std::array<std::string_view, 7> weekday_ordinals = {"", "2a", "3a", "4a", "5a", "6a", ""};

// A short weekday that is also a common word ("ter" is "to have", "sex", "dom"): a weekday
// only where the sentence makes it one.
constexpr std::array<std::string_view, 3> ambiguous_shorts = {"ter", "sex", "dom"};

// Position plus one is the month number. The names are unaccented because they are compared with
// folded text, and their first three letters must stay distinct for month_at.
constexpr std::array<std::string_view, 12> months = {
    "janeiro", "fevereiro", "marco",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// Reads a plain whole number from lo to hi, both included. An amount with a unit or a decimal part
// is refused, so "15h" cannot pass as day 15.
std::optional<int> small_int(const Token& t, int lo, int hi) {
    const auto a = read_amount(t.norm);
    if (!a || a->unit != AmountUnit::none || a->decimal || a->whole < lo || a->whole > hi) {
        return std::nullopt;
    }
    return a->whole;
}

// Returns 1 to 12. A shortened name must have exactly three letters: "dez" gives 12, but "de"
// matches nothing although "dezembro" starts with it.
std::optional<int> month_at(Span t, std::size_t i) {
    if (i >= t.size()) return std::nullopt;
    for (std::size_t m = 0; m < months.size(); ++m) {
        // "24 de dezembro", "24 de dez"
        if (t[i].norm == months[m] || (t[i].norm.size() == 3 && months[m].starts_with(t[i].norm)))
            return static_cast<int>(m) + 1;
    }
    return std::nullopt;
}

// "1º", "1o": the first day of a month.
std::optional<int> day_number(const Token& t) {
    if (const auto n = small_int(t, 1, 31)) return n;
    std::string_view w = t.norm;
    // The "o" ending is accepted on days 1 to 31, not just on the first. The length test keeps the
    // lone article "o" from being cut to nothing.
    if (w.size() >= 2 && w.back() == 'o') {
        w.remove_suffix(1);
        const auto a = read_amount(w);
        if (a && a->unit == AmountUnit::none && !a->decimal && a->whole >= 1 && a->whole <= 31)
            return a->whole;
    }
    return std::nullopt;
}

// "15/03", "15/03/2025", "15.03.2025", "15-03-25", "2025-03-15"; "15.03" only where a date is
// expected (`dotted_pair`), since alone it reads as a time.
std::optional<DaySpec> numeric_date(std::string_view w, bool dotted_pair = false) {
    // count is both the number of separators seen and the index of the part being read.
    // "15/03/2025" ends with parts 15, 3, 2025, widths 2, 2, 4 and count 2.
    int parts_read[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    int count = 0;
    char separator = 0;
    for (char c : w) {
        if (c >= '0' && c <= '9') {
            parts_read[count] = parts_read[count] * 10 + (c - '0');
            // Stopping at the fifth digit also keeps the sum far from overflowing an int.
            if (++widths[count] > 4) return std::nullopt;
        } else if ((c == '/' || c == '.' || c == '-') && widths[count] > 0 && count < 2 &&
                   (separator == 0 || separator == c)) {
            separator = c;
            ++count;
        } else {
            return std::nullopt;
        }
    }
    // Refuses a plain number ("15") and a date that ends in its separator ("15/").
    if (count == 0 || widths[count] == 0) return std::nullopt;
    // With two parts, a hyphen never makes a date, so "2-3" stays free to be a range, and a dot
    // does so only when the caller asks for it.
    if (separator != '/' && count == 1 && !(separator == '.' && dotted_pair)) return std::nullopt;
    DaySpec d{DayKind::date, 0, parts_read[0], parts_read[1], count == 2 ? parts_read[2] : 0};
    // Four digits in front mean the year leads. The month is the middle part in both orders, so
    // only day and year change places.
    if (count == 2 && widths[0] == 4) {
        d.year = parts_read[0], d.day = parts_read[2];  // year first: "2025-03-15"
    } else if (widths[0] > 2 || widths[1] > 2) {
        return std::nullopt;
    }
    // A year of 0 means none was written; "25" becomes 2025.
    if (d.year > 0 && d.year < 100) d.year += 2000;
    // Day and month are checked separately, without the length of the month: "15/13" fails here,
    // "31/02" does not.
    if (d.day < 1 || d.day > 31 || d.month < 1 || d.month > 12) return std::nullopt;
    return d;
}

// "3", "três", "uma": how many days or weeks in "daqui a 3 dias".
std::optional<std::pair<int, std::size_t>> count_at(Span t, std::size_t j) {
    // Returns the count and the number of tokens it fills, since a number in words may take
    // several. Digits are limited to 1 to 366 whatever the unit that follows.
    if (j >= t.size()) return std::nullopt;
    if (const auto n = small_int(t[j], 1, 366)) return std::pair{*n, std::size_t{1}};
    if (const auto w = word_number_at(t, j)) return std::pair{w->value, w->length};
    return std::nullopt;
}

// "daqui a 3 dias", "daqui uma semana", "em 2 dias", "semana que vem", "mês que vem".
std::optional<DayMatch> match_relative(Span t, std::size_t i, std::size_t j) {
    // The phrase is read from j but its length is counted from i, so prepositions skipped by the
    // caller belong to the match. "na semana que vem" with i = 0 and j = 1 has length 4.
    auto done = [&](std::size_t end, DaySpec d) { return DayMatch{end - i, d}; };
    for (std::string_view p :
         {"semana que vem", "semana q vem", "proxima semana", "semana seguinte", "outra semana"}) {
        if (starts_phrase(t, j, p)) return done(j + phrase_length(p), {DayKind::next_week});
    }
    for (std::string_view p : {"mes que vem", "mes q vem", "proximo mes"}) {
        if (starts_phrase(t, j, p)) return done(j + phrase_length(p), {DayKind::next_month});
    }
    for (std::string_view p : {"fim de semana", "final de semana", "fds"}) {
        if (starts_phrase(t, j, p)) return done(j + phrase_length(p), {DayKind::weekend});
    }
    std::size_t k = j;
    // The longer openers go first. If "daqui" were tried before "daqui a", the "a" would stand
    // where the count is expected and the match would fail.
    if (starts_phrase(t, k, "daqui a") || starts_phrase(t, k, "daqui ha")) {
        k += 2;
    } else if (starts_phrase(t, k, "daqui") || starts_phrase(t, k, "em")) {
        k += 1;
    } else {
        return std::nullopt;
    }
    const bool daqui = t[j].norm == "daqui";
    auto count = count_at(t, k);
    // The count may be left out after "daqui" but not after "em". The length 0 leaves k on the
    // unit, which is still to be read.
    if (!count && daqui && k < t.size() && (t[k].norm == "dia" || t[k].norm == "semana")) {
        count = std::pair{1, std::size_t{0}};  // "daqui a semana"
    }
    if (!count && daqui && k < t.size() && t[k].norm == "mes") {
        count = std::pair{1, std::size_t{0}};
    }
    if (!count) return std::nullopt;
    k += count->second;
    if (k >= t.size()) return std::nullopt;
    const std::string_view unit = t[k].norm;
    if (unit == "dia" || unit == "dias") return done(k + 1, {DayKind::in_days, 0, count->first});
    if (unit == "semana" || unit == "semanas") {
        // Weeks are turned into days: "daqui a 2 semanas" gives 14. The number goes in the field
        // that holds the day of the month in a date.
        return done(k + 1, {DayKind::in_days, 0, count->first * 7});
    }
    if (unit == "mes" || unit == "meses") return done(k + 1, {DayKind::in_months, 0, count->first});
    // Hours and minutes end here without a match, which leaves "daqui a 2 horas" to match_later.
    return std::nullopt;
}

// A date at `k`: "24/12", "dia 24", "24 de dezembro", "dia 1º de maio". Its length in tokens.
std::optional<std::pair<DaySpec, std::size_t>> date_at(Span t, std::size_t k, bool need_dia) {
    if (k >= t.size()) return std::nullopt;
    if (auto d = numeric_date(t[k].norm)) return std::pair{*d, std::size_t{1}};
    std::size_t n = k;
    const bool dia = t[n].norm == "dia";
    if (dia) ++n;
    if (n >= t.size()) return std::nullopt;
    if (dia) {
        // After "dia" a dotted pair can only be a date, so "dia 15.03" is read as 15 March.
        if (auto d = numeric_date(t[n].norm, true)) return std::pair{*d, n + 1 - k};
    }
    const auto day = day_number(t[n]);
    if (!day) return std::nullopt;
    DaySpec d{DayKind::date, 0, *day, 0, 0};
    std::size_t end = n + 1;
    if (end + 1 < t.size() && t[end].norm == "de") {
        // The "de" is taken only together with a month. In "dia 24 de manhã" the match ends after
        // "24", with month 0 for not said, and the rest stays for other matchers.
        if (const auto m = month_at(t, end + 1)) d.month = *m, end += 2;
    }
    // "10 de abril de 2026"
    if (d.month != 0 && end + 1 < t.size() && t[end].norm == "de") {
        const auto year = read_amount(t[end + 1].norm);
        // The range keeps a small number after the month, such as a count or an hour, from being
        // taken as the year.
        if (year && year->unit == AmountUnit::none && !year->decimal && year->whole >= 2000 &&
            year->whole < 2200) {
            d.year = year->whole, end += 2;
        }
    }
    // A number alone is not a date: it needs "dia" before it or a month after it.
    if (!dia && (need_dia || d.month == 0)) return std::nullopt;
    return std::pair{d, end - k};
}

// A weekday that sits beside a date ("quinta, 24 de dezembro", "24/12 (qui)"): the date,
// with the weekday kept to check it.
std::optional<std::pair<DaySpec, std::size_t>> date_beside(Span t, std::size_t k, int weekday) {
    // At most one mark may stand between weekday and date. For "quinta, 24 de dezembro" with k on
    // the comma, the comma and three date tokens give length 4.
    std::size_t n = k;
    if (n < t.size() && (t[n].text == "," || t[n].text == "(" || t[n].text == "-")) ++n;
    const bool bracket = n > k && t[n - 1].text == "(";
    auto d = date_at(t, n, false);
    if (!d) return std::nullopt;
    n += d->second;
    if (bracket && n < t.size() && t[n].text == ")") ++n;
    d->first.said_weekday = weekday;
    return std::pair{d->first, n - k};
}

// After a date: ", quinta", "(qui)", "quinta-feira".
std::size_t weekday_after_date(Span t, std::size_t k, DaySpec& d) {
    // Returns how many tokens were taken, with 0 meaning that nothing follows and d is unchanged.
    // "(qui)" after "24/12" gives 3.
    std::size_t n = k;
    if (n < t.size() && (t[n].text == "," || t[n].text == "(" || t[n].text == "-")) ++n;
    const bool bracket = n > k && t[n - 1].text == "(";
    if (n >= t.size()) return 0;
    const int w = detail::weekday_named(t[n]);
    // "dia 24, ter que ir": a short word that is also a verb needs the bracket.
    if (w < 0 || (!bracket && in(t[n].norm, ambiguous_shorts))) return 0;
    ++n;
    // "quinta-feira" is one token, but "quinta feira" is two.
    if (n < t.size() && t[n].norm == "feira") ++n;
    if (n < t.size() && t[n].text == "." && !bracket) ++n;
    if (bracket) {
        // An opened bracket must close right after the weekday. The weekday is stored only after
        // this test, so a failed match leaves no trace in d.
        if (n >= t.size() || t[n].text != ")") return 0;
        ++n;
    }
    d.said_weekday = w;
    return n - k;
}

// "semana que vem na quarta": that weekday of next week.
DayMatch on_weekday_of(Span t, std::size_t i, DayMatch rel) {
    // Other relative days pass through unchanged, as a weekday adds to a week and not to a month
    // or a weekend.
    if (rel.day.kind != DayKind::next_week) return rel;
    std::size_t k = i + rel.length;
    if (k < t.size() && t[k].text == ",") ++k;
    if (k < t.size() && is_one_of(t[k], {"na", "no"})) ++k;
    if (k >= t.size()) return rel;
    const int d = detail::weekday_named(t[k]);
    // Returning rel as it came leaves the comma and "na" out of the match when no weekday follows
    // them.
    if (d < 0) return rel;
    ++k;
    if (k < t.size() && t[k].norm == "feira") ++k;
    DaySpec spec{DayKind::weekday, d};
    spec.following_week = true;
    return DayMatch{k - i, spec};
}

}  // namespace

namespace detail {

// Returns 0 for Sunday to 6 for Saturday, or -1. Callers must compare with 0, since Sunday would
// read as false. It does not judge whether "ter" or "sex" is meant as a day; that is up to the
// caller.
int weekday_named(const Token& t) {
    std::string_view name = t.norm;
    if (name.ends_with("-feira")) name.remove_suffix(6);
    for (std::size_t d = 0; d < weekdays.size(); ++d) {
        if (name == weekdays[d] || name == weekday_shorts[d] ||
            (!weekday_ordinals[d].empty() && name == weekday_ordinals[d])) {
            return static_cast<int>(d);
        }
    }
    return -1;
}

bool weekday_dot(Span t, std::size_t i) {
    // Here i is the position of the stop, which must touch the word before it.
    if (i == 0 || i >= t.size() || t[i].text != "." || t[i].space_before) return false;
    const std::string_view w = t[i - 1].norm;
    if (!in(w, weekday_shorts)) return false;
    if (i + 1 == t.size()) return true;
    // "… na sex. Depois ligo": a capital after the stop opens a new sentence.
    const Token& next = t[i + 1];
    const unsigned char first = static_cast<unsigned char>(next.text.front());
    return next.word && !(first >= 'A' && first <= 'Z');
}

// Gives a delay in minutes. It shares its openers with match_relative, but accepts hours and
// minutes where that one accepts days, weeks and months.
std::optional<LaterMatch> match_later(Span t, std::size_t i) {
    std::size_t k = i;
    if (starts_phrase(t, k, "daqui a") || starts_phrase(t, k, "daqui ha")) {
        k += 2;
    } else if (starts_phrase(t, k, "daqui") || starts_phrase(t, k, "dqui")) {
        k += 1;
    } else {
        return std::nullopt;
    }
    if (k >= t.size()) return std::nullopt;
    // "daqui 2h", "daqui a 30min"
    if (const auto a = read_amount(t[k].norm); a && !a->decimal) {
        // Number and unit can share one token: "daqui 2h" gives 120 minutes and length 2.
        if (a->unit == AmountUnit::hour) return LaterMatch{k + 1 - i, a->whole * 60 + a->minutes};
        if (a->unit == AmountUnit::minute) return LaterMatch{k + 1 - i, a->whole};
    }
    int count = 0;
    if (const auto a = read_amount(t[k].norm); a && !a->decimal && a->unit == AmountUnit::none) {
        count = a->whole, ++k;
    } else if (const auto w = word_number_at(t, k)) {
        count = w->value, k += w->length;
    } else if (t[k].norm == "meia" && k + 1 < t.size() && t[k + 1].norm == "hora") {
        // "daqui a meia hora" gives 30 minutes and length 4. This is reached only when
        // word_number_at finds no number at "meia".
        return LaterMatch{k + 2 - i, 30};
    } else {
        return std::nullopt;
    }
    // Refuses a missing unit and a delay of zero.
    if (k >= t.size() || count <= 0) return std::nullopt;
    int minutes = 0;
    if (is_hour_unit(t[k].norm)) {
        minutes = count * 60;
    } else if (is_minute_unit(t[k].norm)) {
        minutes = count;
    } else {
        return std::nullopt;
    }
    ++k;
    // The extra half is half an hour, so it needs at least an hour before it: "daqui a 1 hora e
    // meia" gives 60 + 30 = 90, while "10 minutos e meia" adds nothing.
    if (minutes >= 60 && starts_phrase(t, k, "e meia")) k += 2, minutes += 30;
    return LaterMatch{k - i, minutes};
}

// Tells whether a phrase that starts one to four tokens earlier reaches over token i. In "24 de
// dezembro" with i = 2, the date starting at 0 has length 3, and 0 + 3 > 2. A phrase that ends
// just before i does not count.
bool inside_when_phrase(Span t, std::size_t i) {
    for (std::size_t back = 1; back <= 4 && back <= i; ++back) {
        const std::size_t k = i - back;
        if (const auto m = match_time(t, k); m && k + m->length > i) return true;
        if (const auto r = match_recurrence(t, k); r && k + r->length > i) return true;
        if (const auto d = match_day(t, k); d && k + d->length > i) return true;
    }
    return false;
}

std::optional<DayMatch> match_day(Span t, std::size_t i, bool as_deadline) {
    // A day that deadline_before recognizes is left alone unless the caller asks for deadlines, so
    // it is not mistaken for the day of the task.
    if (i >= t.size() || !t[i].word || (!as_deadline && deadline_before(t, i))) {
        return std::nullopt;
    }
    if (auto rel = match_relative(t, i, i)) return on_weekday_of(t, i, *rel);
    std::size_t j = i;
    if (starts_phrase(t, j, "a partir de")) j += 3;
    bool prep = false;
    while (j < t.size() && j < i + 2 && in(t[j].norm, day_preps)) ++j, prep = true;
    const bool sure = prep || as_deadline;  // after "até", "segunda" is the weekday
    if (j >= t.size()) return std::nullopt;
    const std::string_view w = t[j].norm;
    auto done = [&](std::size_t end, DaySpec d) { return DayMatch{end - i, d}; };
    // Each preposition taken is tried as a start too, because "proxima" is in day_preps and also
    // opens "proxima semana". In "na proxima semana" j has already passed it, and k = 1 finds the
    // phrase.
    for (std::size_t k = i + 1; k <= j && prep; ++k) {
        if (auto rel = match_relative(t, i, k)) return on_weekday_of(t, i, *rel);
    }

    if (w == "hoje" || w == "hj") return done(j + 1, {DayKind::today});
    if (w == "amanha" || w == "amnh" || w == "amanh" || w == "amanhaa" || w == "amanhan") {
        return done(j + 1, {DayKind::tomorrow});
    }
    // Each phrase has three words, which is why the length is fixed. Matching from "depois" keeps
    // the walk from meeting "amanha" alone and reading it as tomorrow.
    for (std::string_view p : {"depois de amanha", "dps de amanha", "depois d amanha"}) {
        if (starts_phrase(t, j, p)) return done(j + 3, {DayKind::after_tomorrow});
    }

    if (const int d = weekday_named(t[j]); d >= 0) {
        // True for "seg" or "2a", which need more support from the sentence than a full name.
        // Adding "-feira" is support enough.
        const bool short_form = !in(w, weekdays) && !w.ends_with("-feira");
        bool feira = w.ends_with("-feira");
        std::size_t k = j + 1;
        const bool dotted = short_form && k < t.size() && weekday_dot(t, k);
        if (dotted) ++k;
        if (k < t.size() && t[k].norm == "feira") ++k, feira = true;
        // "quinta, 24 de dezembro": one day, said twice.
        if (auto dated = date_beside(t, k, d)) return done(k + dated->second, dated->first);
        // "que vem" makes the weekday certain but does not set following_week; only the phrases
        // below, which name the next week, do that.
        bool next_week = starts_phrase(t, k, "que vem");
        if (next_week) k += 2;
        bool following = false;
        for (std::string_view p : {"da semana que vem", "da proxima semana", "da outra semana",
                                   "na semana que vem", "na proxima semana"}) {
            // The test on next_week lets at most one of these phrases be taken. In "segunda da
            // semana que vem" k goes from 1 to 5.
            if (!next_week && starts_phrase(t, k, p)) {
                k += phrase_length(p);
                next_week = following = true;
            }
        }
        // "sábado" and "domingo" are not ordinals, so their full names skip the tests meant for
        // "segunda" and "terça".
        const bool weekend = d == 0 || d == 6;
        const bool at_end = k >= t.size() || !t[k].word;
        // A time or part of the day right after the name settles it as a day, as in "reunião
        // quarta 15h".
        const bool timed = match_time(t, k).has_value() || match_part(t, k, false).has_value();
        if (short_form && !(sure || dotted || feira || next_week || timed)) {
            // "ter" and "sex" are words too: alone they name a day only at the end of a task
            // that has its verb already ("reunião com a Ana ter").
            // "seg buscar o passaporte": opening a clause, before its verb.
            const bool opens_clause = j == 0 || !t[j - 1].word;
            if (opens_clause && !in(w, ambiguous_shorts) && (at_end || is_verb(t[k]))) {
                return done(k, DaySpec{DayKind::weekday, d});
            }
            // Past this line the name ends its clause and a word stands before it, so reading t[j
            // - 1] below stays in range.
            if (!at_end || opens_clause) return std::nullopt;
            // These words before "ter", "sex" or "dom" give it its everyday meaning, as in "vou
            // ter". Short forms such as "qui" are accepted here without this test.
            if (in(w, ambiguous_shorts) &&
                (is_one_of(t[j - 1],
                           {"vou",   "vai",  "preciso", "precisa", "tenho", "tem", "quero", "pode",
                            "posso", "devo", "deve",    "vamos",   "a",     "de",  "pra",   "para",
                            "que",   "q",    "sem",     "o",       "do",    "e"}))) {
                return std::nullopt;
            }
        } else if (!(sure || feira || next_week || weekend)) {
            // "a segunda" is refused even at the end of the text, since the article makes it "the
            // second one".
            if (j > 0 && in(t[j - 1].norm, ordinal_openers)) return std::nullopt;
            // "Segunda tenho prova, terça ...": a weekday opening a clause is the day, unless
            // a count follows ("segunda vez", "terça parte").
            const bool opens_clause = j == 0 || !t[j - 1].word || is_one_of(t[j - 1], {"e"});
            const bool counted = k < t.size() && in(t[k].norm, counted_things);
            // Without a preposition, a full name counts if it ends the clause, opens it with no
            // counted thing after it, or has a time behind it. "Segunda vez" fails all three.
            if (!at_end && !(opens_clause && !counted) && !timed) return std::nullopt;
        }
        DaySpec spec{DayKind::weekday, d};
        spec.following_week = following;
        return done(k, spec);
    }

    // Prepositions before a date count in its length, so "para 24/12" takes two tokens.
    if (auto d = date_at(t, j, false)) {
        const std::size_t end = j + d->second;
        return done(end + weekday_after_date(t, end, d->first), d->first);
    }
    return std::nullopt;
}

}  // namespace detail

WhenFound find_when(std::span<const Token> tokens) {
    return find_when(tokens, std::vector<bool>(tokens.size(), false));
}

// taken must have a flag for each token. It is tested at the position where a phrase would start,
// to leave words claimed elsewhere alone.
WhenFound find_when(std::span<const Token> tokens, const std::vector<bool>& taken) {
    using detail::match_day;
    WhenFound f;
    // One flag for each token, set for those that belong to a phrase found, so the caller can tell
    // them from the rest of the text.
    f.used.assign(tokens.size(), false);
    auto mark = [&](std::size_t from, std::size_t length) {
        for (std::size_t k = from; k < from + length; ++k) f.used[k] = true;
    };
    // No index equals this value, so match_part is not told that it follows a day until one has
    // been found.
    std::size_t day_end = std::string::npos;
    for (std::size_t i = 0; i < tokens.size();) {
        if (taken[i]) {
            ++i;
            continue;
        }
        // "toda segunda" repeats; it is not the coming Monday.
        if (!f.recurrence) {
            // Must come before match_day, which would take the weekday out of a repeating phrase
            // as a single day.
            if (auto r = detail::match_recurrence(tokens, i)) {
                f.recurrence = std::move(r->recurrence);
                // A time found earlier in the line wins over the one inside the repetition.
                if (r->time && !f.time) f.time = r->time;
                mark(i, r->length);
                i += r->length;
                day_end = i;
                continue;
            }
        }
        // A repetition found first ends the search for a single day, but a day found first does
        // not stop a later repetition from being read.
        if (!f.day && !f.recurrence) {
            if (const auto d = match_day(tokens, i)) {
                f.day = d->day;
                mark(i, d->length);
                i += d->length;
                day_end = i;
                continue;
            }
        }
        if (!f.time) {
            // Starting at "daqui" claims "daqui 2h" whole, so the walk never reaches "2h" alone,
            // where it could pass for a clock time.
            if (const auto later = detail::match_later(tokens, i)) {
                f.time = TimeSpec{};
                f.time->from_now = later->minutes;
                mark(i, later->length);
                i += later->length;
                continue;
            }
            if (const auto t = match_time(tokens, i)) {
                f.time = t->time;
                f.duration = t->duration;
                f.unsure = f.unsure || t->unsure;
                mark(i, t->length);
                i += t->length;
                continue;
            }
            // The last argument is true when this token directly follows a day or repetition, as
            // "de manhã" does in "amanhã de manhã".
            if (const auto p = match_part(tokens, i, i == day_end)) {
                f.time = p->time;
                // Filling in today also ends the search for a day, so a day written later in the
                // line is not read.
                if (p->today && !f.day) f.day = DaySpec{DayKind::today};
                mark(i, p->length);
                i += p->length;
                continue;
            }
        }
        // Nothing starts here, so the token stays unmarked and the next one is tried. The other
        // branches move by the length of their match, which must not be zero or the loop would not
        // end.
        ++i;
    }
    return f;
}

}  // namespace velmirano::assistant

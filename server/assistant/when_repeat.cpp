// How often a task repeats: "todo dia", "toda segunda e quinta", "às terças", "de 15 em 15
// dias", "a cada 2 semanas", "duas vezes por semana", "todo dia 10", "toda última sexta do mês".
#include <array>
#include <string>
#include <string_view>

#include "assistant/numbers.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant::detail {
namespace {

using Unit = Recurrence::Unit;

// One adverb that is a whole rule by itself. The word is kept without accents or capitals because
// match_at compares it with a token's norm, not with the text as typed.
struct Adverb {
    std::string_view word;
    Unit unit;
    int interval;
};

// The interval counts units, so "quinzenalmente" is every 2 weeks rather than every 15 days.
constexpr std::array<Adverb, 6> adverbs = {{{"diariamente", Unit::day, 1},
                                            {"semanalmente", Unit::week, 1},
                                            {"quinzenalmente", Unit::week, 2},
                                            {"mensalmente", Unit::month, 1},
                                            {"bimestralmente", Unit::month, 2},
                                            {"anualmente", Unit::year, 1}}};

// Compared as whole words. Only the plural pair may be followed by "os" or "as", which match_at
// checks separately.
constexpr std::array<std::string_view, 4> every_words = {"todo", "toda", "todos", "todas"};

// "dia", "dias" → day; "semana" → week...
std::optional<Unit> unit_of(std::string_view w) {
    // Spelled without accents ("mes"), as the callers pass a token's norm. Any other word gives
    // nullopt, which callers take as "not this form" and move on.
    if (w == "dia" || w == "dias") return Unit::day;
    if (w == "semana" || w == "semanas") return Unit::week;
    if (w == "mes" || w == "meses") return Unit::month;
    if (w == "ano" || w == "anos") return Unit::year;
    return std::nullopt;
}

// "segundas", "terças-feiras", "sábados": a weekday said as a habit.
int plural_weekday(const Token& t) {
    // The suffix goes first and the plural s second: "tercas-feiras" becomes "tercas", then
    // "terca", which weekday_named can look up. A word with no s left at that point is no plural
    // and gives -1.
    std::string_view w = t.norm;
    if (w.ends_with("-feiras")) w.remove_suffix(7);
    if (!w.ends_with('s')) return -1;
    w.remove_suffix(1);
    // weekday_named takes a token, so the singular is wrapped in a temporary one.
    Token singular{std::string(w), std::string(w), false, true};
    const int d = weekday_named(singular);
    // "sabs", "doms" are not words people write.
    return d >= 0 && w.size() > 3 ? d : -1;
}

// A weekday at `k`, singular or plural, with its "feira": its number and length.
std::optional<std::pair<int, std::size_t>> weekday_at(Span t, std::size_t k, bool plural_only) {
    // An index past the end is a plain "no", so callers may pass k + 1 without checking it first.
    if (k >= t.size()) return std::nullopt;
    int d = plural_weekday(t[k]);
    if (d < 0 && !plural_only) d = weekday_named(t[k]);
    if (d < 0) return std::nullopt;
    // Counts tokens, not characters: the weekday, then a separate "feira", then the dot of an
    // abbreviation. Callers add it to their index, so each token taken here must be counted.
    std::size_t n = 1;
    if (k + 1 < t.size() && (t[k + 1].norm == "feira" || t[k + 1].norm == "feiras")) ++n;
    if (k + n < t.size() && t[k + n].text == "." && weekday_dot(t, k + n)) ++n;
    return std::pair{d, n};
}

// "segunda e quinta", "seg, qua e sex", "segundas e quartas": more weekdays joined to the first.
std::size_t more_weekdays(Span t, std::size_t k, bool plural_only, std::vector<int>& days) {
    // n moves only once a separator and a weekday have both been read, so a dangling "e" stays in
    // the task's text. In "seg, qua e sex", starting at the comma, it takes ", qua" and then "e
    // sex", adds 3 and 5, and returns 4.
    std::size_t n = k;
    for (;;) {
        if (n + 1 >= t.size() || !(t[n].text == "," || t[n].text == "/" || t[n].norm == "e")) {
            break;
        }
        std::size_t w = n + 1;
        // Lets the article be repeated, as in "às terças e às quintas". If no weekday follows, the
        // article is not consumed either.
        if (w < t.size() && is_one_of(t[w], {"as", "a", "nas", "aos", "na", "no"})) ++w;
        const auto day = weekday_at(t, w, plural_only);
        if (!day) break;
        // Appended in the order spoken, after what the caller already put there; repeats are not
        // filtered out.
        days.push_back(day->first);
        n = w + day->second;
    }
    return n - k;
}

// "primeira", "última": which week of the month.
int ordinal_of(std::string_view w) {
    // 0 means no ordinal and -1 the last week. "segunda" and "quarta" are weekdays too, so a
    // nonzero result does not settle the meaning; after_every looks at the words that follow.
    if (w == "primeira" || w == "primeiro" || w == "1a" || w == "1o") return 1;
    if (w == "segunda" || w == "segundo" || w == "2a" || w == "2o") return 2;
    if (w == "terceira" || w == "terceiro" || w == "3a" || w == "3o") return 3;
    if (w == "quarta" || w == "quarto" || w == "4a" || w == "4o") return 4;
    if (w == "ultima" || w == "ultimo") return -1;
    return 0;
}

// "3", "três", "quinze": a count of units.
std::optional<std::pair<int, std::size_t>> count_at(Span t, std::size_t k) {
    if (k >= t.size()) return std::nullopt;
    // Digits must be a bare whole number above zero: an amount with a unit or decimals is refused
    // here. A number in words is tried next and may span several tokens, hence the length in the
    // result.
    if (const auto a = read_amount(t[k].norm);
        a && a->unit == AmountUnit::none && !a->decimal && a->whole > 0) {
        return std::pair{a->whole, std::size_t{1}};
    }
    if (const auto w = word_number_at(t, k)) return std::pair{w->value, w->length};
    return std::nullopt;
}

// Length in tokens of a closing "do mês", or 0 when there is none. The 0 can be added to an index
// unchanged, and after_every also uses it to tell whether the tail was said.
std::size_t month_tail(Span t, std::size_t k) {
    for (std::string_view p : {"do mes", "de cada mes", "de todo mes"}) {
        if (starts_phrase(t, k, p)) return phrase_length(p);
    }
    return 0;
}

// What a form yields. `end` is an absolute index one past the last token used, not a length;
// match_recurrence does the subtraction. `time` is set only when the rule itself names a part of
// the day, as "toda noite" does.
struct Found {
    std::size_t end = 0;
    Recurrence r;
    std::optional<TimeSpec> time;
};

// "segunda e quinta", "terças e sextas" from `k`: every week on the weekdays named, the first
// in the plural only when `plural_only` ("às terças", where "terça" alone is one day).
std::optional<Found> weekly_from(Span t, std::size_t k, bool plural_only) {
    const auto day = weekday_at(t, k, plural_only);
    if (!day) return std::nullopt;
    Found f;
    f.r.unit = Unit::week;
    f.r.weekdays = {day->first};
    f.end = k + day->second;
    // Passes false even when the first weekday had to be plural: once "às terças" has shown a
    // habit, "e quinta" may follow in the singular.
    f.end += more_weekdays(t, f.end, false, f.r.weekdays);
    return f;
}

// After "todo", "toda", "todos os", "todas as" at `k`.
std::optional<Found> after_every(Span t, std::size_t k) {
    if (k >= t.size()) return std::nullopt;
    Found f;
    const std::string_view w = t[k].norm;
    // "toda última sexta do mês", "todo primeiro sábado do mês", "toda segunda quarta do mês"
    if (const int ord = ordinal_of(w); ord != 0) {
        if (const auto day = weekday_at(t, k + 1, false)) {
            const std::size_t after = k + 1 + day->second;
            const std::size_t tail = month_tail(t, after);
            // "segunda" and "quarta" count as ordinals only with the month tail. "toda segunda
            // quarta do mês" is the second Wednesday, but "toda segunda quarta" falls through to
            // the weekly reading of Monday. "toda primeira sexta" has no such double meaning and
            // needs no tail.
            if (tail > 0 || !names_weekday(t[k])) {
                f.r.unit = Unit::month;
                f.r.weekdays = {day->first};
                f.r.week_of_month = ord;
                f.end = after + tail;
                return f;
            }
        }
    }
    // Comes after the ordinal check, since it would otherwise take "segunda" in "toda segunda
    // quarta do mês" as Monday.
    if (auto weekly = weekly_from(t, k, false)) return weekly;
    for (std::string_view p :
         {"fim de semana", "final de semana", "fins de semana", "finais de semana", "fds"}) {
        if (starts_phrase(t, k, p)) {
            f.r.unit = Unit::week;
            // Weekdays are numbered from Sunday as 0, so this is Saturday and Sunday.
            f.r.weekdays = {6, 0};
            f.end = k + phrase_length(p);
            return f;
        }
    }
    for (std::string_view p :
         {"comeco do mes", "comeco de mes", "inicio do mes", "inicio de mes"}) {
        if (starts_phrase(t, k, p)) {
            f.r.unit = Unit::month;
            f.r.month_day = 1;
            f.end = k + phrase_length(p);
            return f;
        }
    }
    for (std::string_view p : {"fim do mes", "fim de mes", "final do mes", "final de mes"}) {
        if (starts_phrase(t, k, p)) {
            f.r.unit = Unit::month;
            // A negative month day stands for the last day, whatever the month's length; falls_on
            // reads it so.
            f.r.month_day = -1;
            f.end = k + phrase_length(p);
            return f;
        }
    }
    static constexpr std::array<std::pair<std::string_view, DayPart>, 8> parts = {{
        {"manha", DayPart::morning},
        {"manhas", DayPart::morning},
        {"tarde", DayPart::afternoon},
        {"tardes", DayPart::afternoon},
        {"noite", DayPart::evening},
        {"noites", DayPart::evening},
        {"madrugada", DayPart::dawn},
        {"madrugadas", DayPart::dawn},
    }};
    for (const auto& [word, part] : parts) {
        if (w == word) {
            f.r.unit = Unit::day;
            // The usual span, not yet fitted to anyone's routine; that happens when the start is
            // resolved.
            f.time = usual_part(part);
            f.end = k + 1;
            return f;
        }
    }
    const auto unit = unit_of(w);
    if (!unit) return std::nullopt;
    f.r.unit = *unit;
    f.end = k + 1;
    if (*unit == Unit::day) {
        // "todo dia 10": a day of each month.
        if (f.end < t.size()) {
            if (const auto a = read_amount(t[f.end].norm); a && a->unit == AmountUnit::none &&
                                                           !a->decimal && a->whole >= 1 &&
                                                           a->whole <= 31 && w == "dia") {
                f.r.unit = Unit::month;
                f.r.month_day = a->whole;
                f.end += 1;
                f.end += month_tail(t, f.end);
                return f;
            }
        }
        // "todo dia útil", "todos os dias úteis"
        if (f.end < t.size() && is_one_of(t[f.end], {"util", "uteis"})) {
            f.r.unit = Unit::week;
            f.r.weekdays = {1, 2, 3, 4, 5};
            f.end += 1;
            return f;
        }
        if (starts_phrase(t, f.end, "santo")) f.end += 1;
    }
    return f;
}

// Tries the forms in turn and returns the first that fits. `f` is filled only on a path that then
// returns, so a failed form leaves nothing behind for the next.
std::optional<Found> match_at(Span t, std::size_t i) {
    const std::string_view w = t[i].norm;
    Found f;
    for (const Adverb& a : adverbs) {
        if (w == a.word) {
            f.r.unit = a.unit;
            f.r.interval = a.interval;
            f.end = i + 1;
            return f;
        }
    }
    if (in(w, every_words)) {
        std::size_t k = i + 1;
        // "todo o dia" is the whole day, not every day; "todos os dias" is.
        if ((w == "todos" || w == "todas") && k < t.size() && is_one_of(t[k], {"os", "as"})) ++k;
        if (k < t.size() && t[k].norm == "santo") ++k;  // "todo santo dia"
        return after_every(t, k);
    }
    // "dia sim, dia não"
    if (starts_phrase(t, i, "dia sim dia nao") || starts_phrase(t, i, "dia sim , dia nao")) {
        f.r.unit = Unit::day;
        f.r.interval = 2;
        // The comma is a token of its own, so that spelling is one longer. Index i + 2 exists
        // because the phrase has already matched.
        f.end = i + (t[i + 2].text == "," ? 5 : 4);
        return f;
    }
    // "de 15 em 15 dias", "de duas em duas semanas"
    if (w == "de") {
        if (const auto n = count_at(t, i + 1)) {
            std::size_t k = i + 1 + n->second;
            if (k < t.size() && t[k].norm == "em") {
                // Both counts must agree: "de 15 em 15 dias" is every 15 days, while "de 2 em 3
                // dias" is not taken as a rule.
                if (const auto m = count_at(t, k + 1); m && m->first == n->first) {
                    k += 1 + m->second;
                    if (k < t.size()) {
                        if (const auto unit = unit_of(t[k].norm)) {
                            f.r.unit = *unit;
                            f.r.interval = n->first;
                            f.end = k + 1;
                            return f;
                        }
                    }
                }
            }
        }
        // "de segunda a sexta", "de seg a sex"
        if (const auto from = weekday_at(t, i + 1, false)) {
            std::size_t k = i + 1 + from->second;
            if (k < t.size() && is_one_of(t[k], {"a", "ate"})) {
                if (const auto to = weekday_at(t, k + 1, false)) {
                    f.r.unit = Unit::week;
                    // Walks forward around the week, so a range may cross Sunday: "de sexta a
                    // segunda" gives 5, 6, 0, 1. Both ends are included.
                    for (int d = from->first;; d = (d + 1) % 7) {
                        f.r.weekdays.push_back(d);
                        if (d == to->first || f.r.weekdays.size() == 7) break;
                    }
                    f.end = k + 1 + to->second;
                    return f;
                }
            }
        }
    }
    // "a cada 2 semanas", "cada 15 dias", "a cada semana"
    {
        std::size_t k = i;
        if (w == "a" && i + 1 < t.size() && t[i + 1].norm == "cada") ++k;
        if (k < t.size() && t[k].norm == "cada") {
            ++k;
            // Stays 1 when no number is said, as in "a cada semana".
            int n = 1;
            if (const auto c = count_at(t, k)) n = c->first, k += c->second;
            if (k < t.size()) {
                if (const auto unit = unit_of(t[k].norm)) {
                    f.r.unit = *unit;
                    f.r.interval = n;
                    f.end = k + 1;
                    return f;
                }
            }
        }
    }
    // "duas vezes por semana", "1x ao dia", "uma vez por mês"
    {
        std::size_t k = i;
        bool times = false;
        // "2x" written as one token. The size check keeps a lone "x" from being read as an amount
        // with no digits; "2 x" and "duas vezes" go through the other branch.
        if (w.size() >= 2 && w.back() == 'x' && read_amount(w.substr(0, w.size() - 1))) {
            times = true, ++k;
        } else if (const auto c = count_at(t, i)) {
            k += c->second;
            if (k < t.size() && (t[k].norm == "vez" || t[k].norm == "vezes" || t[k].norm == "x")) {
                times = true, ++k;
            }
        }
        // "duas vezes" alone is no rhythm; a connecting word and a unit must follow. The count
        // only serves to recognize the form: the rule takes the unit, and the wording survives in
        // the recurrence's text.
        if (times && k + 1 < t.size() && is_one_of(t[k], {"por", "ao", "na", "no", "a"})) {
            if (const auto unit = unit_of(t[k + 1].norm)) {
                f.r.unit = *unit;
                f.end = k + 2;
                return f;
            }
        }
    }
    // "às terças", "nas quintas e sextas", "aos sábados", "segundas e quartas"
    {
        std::size_t k = i;
        if (is_one_of(t[k], {"as", "nas", "aos", "nos", "pelas"})) ++k;
        if (auto weekly = weekly_from(t, k, true)) return weekly;
        for (std::string_view p :
             {"nos fins de semana", "aos fins de semana", "nos finais de semana",
              "aos finais de semana", "nos dias uteis", "em dias uteis", "dias uteis"}) {
            // Matched from i rather than k, because most of these phrases carry their own
            // preposition.
            if (starts_phrase(t, i, p)) {
                f.r.unit = Unit::week;
                f.r.weekdays =
                    p.ends_with("uteis") ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{6, 0};
                f.end = i + phrase_length(p);
                return f;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<RecurrenceMatch> match_recurrence(Span t, std::size_t i) {
    // This check is what lets match_at read t[i] without one of its own.
    if (i >= t.size() || !t[i].word) return std::nullopt;
    auto f = match_at(t, i);
    if (!f) return std::nullopt;
    RecurrenceMatch m;
    m.length = f->end - i;
    // Only `r` is moved out; `end` and `time` are still read below. The text must be set after
    // this line, or the assignment would overwrite it.
    m.recurrence = std::move(f->r);
    Tokens words(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(f->end));
    // The rule's text is shown by itself, so it must not open with the space that stood before it
    // in the sentence.
    words.front().space_before = false;
    m.recurrence.text = join(words);
    m.time = f->time;
    return m;
}

}  // namespace velmirano::assistant::detail

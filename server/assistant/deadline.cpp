/*
 * Scans the tokens left to right for an opener such as "até" or "prazo" and accepts it only when a
 * day, time or period follows directly. find_deadline tries the openers at each word, target_at
 * measures what comes after, and phrase_text turns that stretch into the answer's words. The work
 * is done in token counts, where a length of 0 means no match and sends the search on to the next
 * opener or word. The first opener with a target ends the search, so later deadlines in the same
 * tokens are not read.
 */
#include "assistant/deadline.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "assistant/when_detail.hpp"

namespace velmirano::assistant {
namespace {

using detail::Span;

// Spans of time that end somewhere: "até o fim do mês".
constexpr std::array<std::string_view, 20> periods = {
    "fim do mes",     "final do mes",      "fim da semana", "final da semana",
    "fim de semana",  "final de semana",   "fds",           "fim do dia",
    "final do dia",   "fim do expediente", "fim da tarde",  "final da tarde",
    "semana que vem", "proxima semana",    "mes que vem",   "proximo mes",
    "fim do ano",     "final do ano",      "virada do mes", "comeco do mes"};

constexpr std::array<std::string_view, 8> articles = {"o",  "a",  "os",  "as",
                                                      "no", "na", "pro", "pra"};

// The day, time or period a deadline names at `j`: its length in tokens, or 0.
std::size_t target_at(Span t, std::size_t j, bool days_only) {
    // `k` moves while `j` stays at the start, so the length returned also counts an article: "o
    // fim do mês" gives 1 + 3 = 4.
    std::size_t k = j;
    if (k < t.size() && in(t[k].norm, articles) && k + 1 < t.size()) {
        for (std::string_view p : periods) {
            if (starts_phrase(t, k + 1, p)) return 1 + phrase_length(p);
        }
    }
    for (std::string_view p : periods) {
        if (starts_phrase(t, k, p)) return phrase_length(p);
    }
    // "até o dia 20", "até a sexta"
    const bool article = k + 1 < t.size() && is_one_of(t[k], {"o", "a", "os", "as"});
    // The day is tried where it stands first, then one token later if an article leads. The `++k`
    // inside the second call keeps that article in the final `k - j`.
    auto day = detail::match_day(t, k, true);
    if (!day && article) day = detail::match_day(t, ++k, true);
    if (day) {
        k += day->length;
        // "amanhã cedo", "sexta à noite", "amanhã às 10h"
        if (const auto time = detail::match_time(t, k, true)) {
            k += time->length;
        } else if (const auto part = detail::match_part(t, k, true, true)) {
            k += part->length;
        }
        return k - j;
    }
    // Undoes the step over the article when no day was found, so a time or part of the day is read
    // from the start.
    k = j;
    // Periods and days have been tried by now, so "pra semana que vem" still counts, while the "2"
    // in "pra 2 pessoas" never reaches match_time.
    if (days_only) return 0;
    if (const auto time = detail::match_time(t, k, true)) return time->length;
    if (const auto part = detail::match_part(t, k, false, true)) return part->length;
    return 0;
}

struct Opener {
    std::string_view phrase;
    bool days_only;  // "pra" names a deadline only with a day: "pra amanhã", not "pra 2 pessoas"
};

// Longest first.
constexpr std::array<Opener, 20> openers = {{
    {"no maximo ate", false}, {"ate no maximo", false}, {"prazo final", false},
    {"prazo ate", false},     {"prazo pra", false},     {"prazo para", false},
    {"prazo e", false},       {"prazo", false},         {"vencimento", false},
    {"vence", false},         {"vencendo", false},      {"entrega ate", false},
    {"antes de", false},      {"antes do", false},      {"antes da", false},
    {"antes", false},         {"ate", false},           {"pra", true},
    {"para", true},           {"deadline", false},
}};

std::string phrase_text(Span t, std::size_t from, std::size_t to) {
    while (from < to && in(t[from].norm, articles)) ++from;
    // A copy, so clearing the leading space leaves the caller's tokens as they were.
    Tokens words(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to));
    if (!words.empty()) words.front().space_before = false;
    return join(words);
}

// "de 14h até 15h": the "até" closes a range of times, it opens no deadline.
bool closes_range(Span t, std::size_t i) {
    // Looks up to three tokens back; `back <= i` keeps the unsigned index from wrapping below
    // zero.
    for (std::size_t back = 1; back <= 3 && back <= i; ++back) {
        const auto time = detail::match_time(t, i - back);
        // The time must have a duration and reach over token `i` itself: starting at 1 with length
        // 3 it covers tokens 1 to 3, so an "até" at 2 lies inside it.
        if (time && time->duration && i - back + time->length > i) return true;
    }
    return false;
}

}  // namespace

DeadlineFound find_deadline(std::span<const Token> t) {
    DeadlineFound f;
    // Sized even when nothing is found, because read_item indexes it for every token.
    f.used.assign(t.size(), false);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!t[i].word) continue;
        for (const Opener& o : openers) {
            if (!starts_phrase(t, i, o.phrase) || closes_range(t, i)) continue;
            std::size_t j = i + phrase_length(o.phrase);
            // "prazo: dia 20", "prazo - sexta"
            while (j < t.size() && (t[j].text == ":" || t[j].text == "-" || t[j].text == "=")) ++j;
            const std::size_t length = target_at(t, j, o.days_only);
            if (length == 0) continue;
            f.text = phrase_text(t, j, j + length);
            // Marks from the opener at `i`, not from `j`, so the opener, any ":" and the article
            // leave the title too, though `text` holds none of them.
            for (std::size_t k = i; k < j + length; ++k) f.used[k] = true;
            return f;
        }
    }
    return f;
}

}  // namespace velmirano::assistant

/*
 * Finds where the words of a task begin in a piece of a sentence, past separators, times and
 * fillers. Each skipping function takes an index and returns the first one it does not pass, so
 * the results chain from skip_when into skip_fillers. That index can be t.size(), so callers check
 * it before they read a token.
 */
#include "assistant/deadline.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/numbers.hpp"
#include "assistant/segments_detail.hpp"

namespace velmirano::assistant::detail {

bool is_separator(const Token& t) {
    return t.text == "," || t.text == ";" || t.text == "+" || t.text == "&" || is_and(t) ||
           is_one_of(t, {"mas", "depois", "dps", "ai", "entao", "tambem", "tb", "tbm"});
}

// The deadline is read first because find_when takes its tokens into account; `used` then marks
// what either of them took.
Timing timing_of(Span t) {
    Timing out;
    out.deadline = find_deadline(t).used;
    out.when = find_when(t, out.deadline);
    out.used = out.when.used;
    for (std::size_t i = 0; i < t.size(); ++i) out.used[i] = out.used[i] || out.deadline[i];
    return out;
}

std::size_t skip_connectors(Span t, std::size_t i) {
    while (i < t.size() && (!t[i].word || is_connector(t[i]))) ++i;
    return i;
}

std::size_t skip_when(Span t, const std::vector<bool>& used, std::size_t i) {
    while (i < t.size() && (used[i] || !t[i].word || is_connector(t[i]))) ++i;
    return i;
}

// `triggered` is only ever set, not cleared, so the caller starts it at false.
std::size_t skip_fillers(Span t, std::size_t i, bool& triggered) {
    const std::size_t from = i;
    for (;;) {
        const std::size_t n = filler_at(t, i);
        if (n == 0) break;
        triggered = true;
        i = skip_connectors(t, i + n);
    }
    // "a gente poda o pé de acerola": who does it is no part of the task.
    if (i == from) i = skip_connectors(t, i + subject_before_verb(t, i));
    // "tenho uma reunião": the article only followed the filler.
    if (i > from && i + 1 < t.size() && is_one_of(t[i], {"um", "uma"}) && t[i + 1].word &&
        !is_hour_unit(t[i + 1].norm) && !is_minute_unit(t[i + 1].norm)) {
        // Before an hour or minute unit the word is a number ("uma hora") and stays.
        ++i;
    }
    return i;
}

std::size_t words_in(Span t) {
    std::size_t n = 0;
    for (const Token& x : t) n += x.word ? 1 : 0;
    return n;
}

}  // namespace velmirano::assistant::detail

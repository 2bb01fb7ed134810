#include "assistant/drafts.hpp"

#include "assistant/adjuncts.hpp"
#include "assistant/category.hpp"
#include "assistant/deadline.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/size.hpp"
#include "assistant/spelling.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

bool dangling_at_start(const Token& t) {
    if (!t.word) return t.text != "(" && t.text != "[";
    return is_connector(t) ||
           is_one_of(t, {"que", "q", "de", "pra", "para", "por", "no", "na", "em", "com", "as"});
}

bool dangling_at_end(const Token& t) {
    if (!t.word) return t.text != ")" && t.text != "]" && t.text != "\"" && t.text != "?";
    return is_one_of(
        t, {"e",  "de",    "do",   "da",   "das",  "dos",    "pra",    "para", "pro", "por",
            "no", "na",    "nos",  "nas",  "em",   "ao",     "aos",    "a",    "o",   "as",
            "os", "com",   "que",  "q",    "tipo", "uns",    "umas",   "mais", "ou",  "cerca",
            "la", "pelas", "pela", "pelo", "mas",  "depois", "tambem", "tb",   "tbm", "eu"});
}

bool is_opening(const Token& t) {
    return t.text == "(" || t.text == "[";
}
bool is_closing(const Token& t) {
    return t.text == ")" || t.text == "]";
}
bool is_mark(const Token& t) {
    return !t.word && !is_opening(t) && !is_closing(t) && t.text != "\"" && t.text != "?";
}

bool is_tag(const Token& t) {
    return t.word && t.norm.size() > 1 && t.norm[0] == '#';
}

}  // namespace

std::string clean_title(std::span<const Token> tokens, const std::vector<bool>& used) {
    Tokens kept;
    bool gap = false;  // a removed word sat here: keep the words apart
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (used[i] || is_tag(tokens[i])) {
            gap = gap || tokens[i].space_before;
            continue;
        }
        Token t = tokens[i];
        if (gap && t.word && !kept.empty() && kept.back().word) t.space_before = true;
        gap = false;
        // The cuts leave marks in a row (", ,") and empty brackets ("()"): keep the last mark
        // and drop the brackets.
        if (is_mark(t) || is_closing(t)) {
            while (!kept.empty() && is_mark(kept.back())) kept.pop_back();
        }
        if (is_closing(t) && !kept.empty() && is_opening(kept.back())) {
            kept.pop_back();
            continue;
        }
        kept.push_back(std::move(t));
    }
    std::size_t begin = 0;
    std::size_t end = kept.size();
    while (begin < end && dangling_at_start(kept[begin])) ++begin;
    while (end > begin && dangling_at_end(kept[end - 1])) {
        // "etc." keeps its full stop.
        if (kept[end - 1].text == "." && end - 1 > begin && kept[end - 2].norm == "etc") break;
        --end;
    }
    // A bracket left open or closed alone after the cuts reads as a typo.
    if (end - begin > 1 && is_opening(kept[begin]) && !is_closing(kept[end - 1])) ++begin;
    if (end - begin > 1 && is_closing(kept[end - 1])) {
        bool opened = false;
        for (std::size_t i = begin; i < end; ++i) opened = opened || is_opening(kept[i]);
        if (!opened) --end;
    }
    return capitalize(join(std::span<const Token>(kept).subspan(begin, end - begin)));
}

namespace {

// A candidate's tokens read for their day, time, deadline and size.
struct Reading {
    DeadlineFound deadline;
    WhenFound when;
    SizeFound size;
    std::vector<bool> used;
    Tokens content;
};

Reading read_item(Span tokens) {
    Reading r;
    r.deadline = find_deadline(tokens);
    r.when = find_when(tokens, r.deadline.used);
    std::vector<bool> taken = r.when.used;
    for (std::size_t i = 0; i < tokens.size(); ++i) taken[i] = taken[i] || r.deadline.used[i];
    r.size = find_size(tokens, taken);
    // "estudar 2h de química": without the size, the "de" after it is left hanging.
    for (std::size_t i = 1; i + 2 < tokens.size(); ++i) {
        if (r.size.used[i] && !r.size.used[i + 1] && tokens[i + 1].norm == "de" &&
            tokens[i + 2].word) {
            std::size_t before = i;
            while (before > 0 && r.size.used[before]) --before;
            if (!r.size.used[before] && is_verb(tokens[before])) r.size.used[i + 1] = true;
        }
    }
    r.used.resize(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) r.used[i] = taken[i] || r.size.used[i];
    // Reasons, hedges, conditions and how often: read, and left out of the title.
    const std::vector<bool> adjuncts = find_adjuncts(tokens, r.used);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        r.used[i] = r.used[i] || adjuncts[i];
        if (!r.used[i]) r.content.push_back(tokens[i]);
    }
    return r;
}

// The words read as a day or time, as the user wrote them.
std::string when_words(Span tokens, const std::vector<bool>& used) {
    Tokens words;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (used[i]) words.push_back(tokens[i]);
    }
    if (!words.empty()) words.front().space_before = false;
    return join(words);
}

std::size_t first_content(const Tokens& content) {
    std::size_t first = 0;
    while (first < content.size() && (!content[first].word || is_connector(content[first])))
        ++first;
    return first;
}

}  // namespace

std::optional<DraftedItem> draft_item(const Item& item,
                                      const std::vector<std::string>& categories) {
    const Span tokens = item.tokens;
    const Reading r = read_item(tokens);
    const WhenFound& when = r.when;
    const SizeFound& size = r.size;
    const Tokens& content = r.content;

    const std::string text_group = find_category(content, "", categories);
    const std::size_t first = first_content(content);
    const bool verb_start = first < content.size() && is_verb(content[first]);
    const bool chatter = (first < content.size() && is_chatter_opener(content[first])) ||
                         reads_as_statement(content);
    const bool evidence = size.minutes || size.quick || when.any() || when.duration ||
                          r.deadline.any() || text_group != fallback_category;
    const bool is_task =
        item.trigger || item.bulleted || verb_start || (!chatter && (item.listed || evidence));
    if (!is_task) return std::nullopt;

    DraftedItem out;
    out.draft.title = clean_title(tokens, r.used);
    // "pode me lembrar de beber água?" asks for a task; the question mark is no part of it.
    while (item.trigger && !out.draft.title.empty() && out.draft.title.back() == '?') {
        out.draft.title.pop_back();
    }
    if (out.draft.title.empty()) return std::nullopt;
    out.draft.group = item.header_group.empty() ? text_group : item.header_group;
    out.draft.estimate = size.minutes ? size.minutes : when.duration;
    out.draft.type =
        size.quick || item.header_quick || (out.draft.estimate && *out.draft.estimate <= 5)
            ? "quick"
            : "standard";
    out.deadline = r.deadline.any() ? r.deadline.text : find_deadline(item.lead_deadline).text;

    // The item's own day and time first, then a day named earlier in its sentence, then its
    // sentence's opening, then its header's.
    out.day = when.day;
    out.time = when.time;
    out.recurrence = when.recurrence;
    out.unsure = when.unsure;
    out.when_text = when_words(tokens, when.used);
    if (!out.day && !out.recurrence) out.day = item.carried_day;
    for (const Tokens* source : {&item.lead, &item.header_when}) {
        const WhenFound outer = find_when(*source);
        if (!out.recurrence) out.recurrence = outer.recurrence;
        // "às 4 ou 5 da tarde: ...": a doubt said before the tasks holds for them too.
        if (!out.day && !out.time) out.unsure = out.unsure || outer.unsure;
        if (out.when_text.empty()) out.when_text = when_words(*source, outer.used);
        if (out.day && out.time) break;
        if (!out.day) out.day = outer.day;
        // "amanhã às 9h revisar o contrato e mandar o e-mail": the clock time is the first
        // task's; a part of the day ("hoje à tarde: ...") holds for them all.
        const bool shared =
            source != &item.lead || item.opens_sentence || (outer.time && outer.time->part_end);
        if (!out.time && shared) out.time = outer.time;
    }
    return out;
}

std::string unclear_text(const Item& item) {
    const Reading r = read_item(item.tokens);
    const std::size_t first = first_content(r.content);
    if (first >= r.content.size()) return "";
    // Talk about the day ("hoje foi corrido", "tô cansado") is not a task left behind.
    for (const Token& t : r.content) {
        if (t.word && is_chatter_opener(t)) return "";
    }
    if (reads_as_statement(r.content)) return "";
    std::vector<bool> none(item.tokens.size(), false);
    std::string text = clean_title(item.tokens, none);
    // As the user wrote it: "comprar" stays in lower case.
    const Token& head = r.content[first];
    if (!text.empty() && head.text[0] >= 'a' && head.text[0] <= 'z' && text[0] >= 'A' &&
        text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

}  // namespace velmirano::assistant

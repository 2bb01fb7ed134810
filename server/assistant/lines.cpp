/*
 * Turns one typed line of a message into clean items or into a header. read_line cuts the text
 * into tokens and peels off its bullets, keeping whether one of them ticked the item. split_items
 * then cuts that line at each inner "•" token and works out which pieces are done. read_header
 * looks at the same kind of Line and decides whether it names a category, a day or quick items,
 * either for the lines below or just for the text after its colon. Both expect a Line whose bullet
 * is already gone, so read_line has to run first.
 */
#include "assistant/lines.hpp"

#include <array>

#include "assistant/category.hpp"
#include "assistant/chatter.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/when.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

bool is_dash(const Token& t) {
    return t.text == "-" || t.text == "*" || t.text == "+" || t.text == "\u2022" ||
           t.text == "\u00B7" || t.text == "\u2013" || t.text == "\u2014" || t.text == ">";
}

// Takes one to three digits, so "12." can number an item while "2025." stays text.
bool all_digits(std::string_view w) {
    if (w.empty() || w.size() > 3) return false;
    for (char c : w) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Length of the bullet that opens the line, or 0.
std::size_t bullet_length(Span t) {
    if (t.empty()) return 0;
    if (is_dash(t[0])) return 1;
    if (t[0].text == "[") {
        if (t.size() > 1 && t[1].text == "]") return 2;
        // "[x]" and "[✓]" tick the item off; read_line keeps that.
        if (t.size() > 2 && t[2].text == "]" && t[1].text.size() == 1) return 3;
        return 0;
    }
    // "1." "2)" "3 -" "a)"
    if (t.size() > 1) {
        // Digits are tested first so that a single digit such as "1" counts as a number and not as
        // a letter. A letter needs ")" after it, because "a." or "e -" can be ordinary words with
        // punctuation.
        const bool number = all_digits(t[0].norm);
        const bool letter = t[0].word && t[0].norm.size() == 1 && !number;
        if (number && (t[1].text == "." || t[1].text == ")" || t[1].text == "-")) return 2;
        if (letter && t[1].text == ")") return 2;
    }
    return 0;
}

// Words a header may carry besides its category and day: "Coisas pra fazer hoje:".
constexpr std::array<std::string_view, 47> header_filler = {
    "coisinhas",  "outras",    "outros",    "mais",        "pequenas",   "to",      "checklist",
    "list",       "pendentes", "itens",     "hoje",        "para",       "pra",     "de",
    "do",         "da",        "das",       "dos",         "minhas",     "meus",    "minha",
    "meu",        "as",        "os",        "a",           "o",          "tarefas", "tarefa",
    "coisas",     "fazer",     "lista",     "afazeres",    "pendencias", "todo",    "to-do",
    "preciso",    "tenho",     "que",       "q",           "semana",     "dia",     "e",
    "importante", "urgente",   "lembretes", "prioridades", "agenda"};

// Written without accents and in lower case because they are compared with a token's norm, not
// with its typed text.
constexpr std::array<std::string_view, 10> quick_header_words = {
    "rapidas", "rapidos",   "rapidinhas", "rapidinhos", "rapida",
    "rapido",  "rapidinho", "rapidinha",  "quick",      "express"};

bool is_header_filler(const Token& t) {
    for (std::string_view w : header_filler) {
        if (t.norm == w) return true;
    }
    return false;
}

std::size_t words_in(Span t) {
    std::size_t n = 0;
    for (const Token& x : t) n += x.word ? 1 : 0;
    return n;
}

// The category and day a header's words name; nothing when other words are left over and
// `strict` is set.
std::optional<Header> header_from(Span words, const std::vector<std::string>& categories,
                                  bool strict) {
    // Each word goes to one place: the day or time, the quick flag, or `rest`. The day is tested
    // first, so a word find_when used can't also become part of a category. Punctuation it did not
    // use is dropped.
    Header h;
    const WhenFound when = find_when(words);
    Tokens rest;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (when.used[i]) {
            h.when.push_back(words[i]);
        } else if (words[i].word && in(words[i].norm, quick_header_words)) {
            h.quick = true;
        } else if (words[i].word) {
            rest.push_back(words[i]);
        }
    }
    // The words are tried with their fillers still in, so a category whose own name holds a filler
    // word can match before the fillers are removed.
    if (auto named = category_named(rest, categories)) {
        h.group = *named;
        return h;
    }
    Tokens plain;
    for (const Token& t : rest) {
        if (!is_header_filler(t)) plain.push_back(t);
    }
    // Only fillers were left, as in "Coisas pra fazer hoje:". It is still a header, with an empty
    // group and perhaps a day.
    if (plain.empty()) return h;
    if (auto named = category_named(plain, categories)) {
        h.group = *named;
        return h;
    }
    if (strict) return std::nullopt;
    // One or two unknown words become a new category, unless they start like a task. Longer or
    // verb-led text still gives a header, but without a group, so a non-strict call never returns
    // nothing.
    if (plain.size() <= 2 && !is_verb(plain.front()) && filler_at(plain, 0) == 0) {
        for (Token& t : plain) t.space_before = true;
        h.group = capitalize(join(plain));
    }
    return h;
}

}  // namespace

Line read_line(std::string_view text) {
    Line line;
    line.tokens = tokenize(text);
    // "- [ ] comprar ração": bullets may come in pairs.
    for (std::size_t bullet = bullet_length(line.tokens); bullet > 0 && bullet < line.tokens.size();
         bullet = bullet_length(line.tokens)) {
        // In a three-token box such as "[x]" the mark is the middle token; in the other bullets it
        // is the first. For "- [x] pagar" the first pass drops "-" and the second drops the box
        // and sets ticked, which later passes can't clear.
        const Token& mark = line.tokens[bullet == 3 ? 1 : 0];
        line.ticked = line.ticked || mark.tick || (bullet == 3 && is_one_of(mark, {"x", "v"}));
        line.tokens.erase(line.tokens.begin(), line.tokens.begin() + static_cast<long>(bullet));
        line.bulleted = true;
    }
    return line;
}

namespace {

// Words that say an item is done: "✅ feito: lavar a louça", "- pagar a luz (ok)".
bool says_done(const Token& t) {
    return is_one_of(t, {"feito", "feita", "ok", "pronto", "pronta", "concluido", "concluida",
                         "done", "resolvido", "resolvida", "finalizado", "finalizada"});
}

// False when there are no words at all, so bare punctuation doesn't count as a done note.
bool only_done_words(Span t) {
    bool any = false;
    for (const Token& x : t) {
        if (x.word && !says_done(x)) return false;
        any = any || x.word;
    }
    return any;
}

// The first and last words of a bulleted item, where a done word ticks it.
bool done_at_an_end(Span t) {
    // Skips punctuation from both ends, so in "pagar a luz (ok)" the last word is "ok" despite the
    // bracket. Without words, first equals last and the answer is false.
    std::size_t first = 0;
    while (first < t.size() && !t[first].word) ++first;
    std::size_t last = t.size();
    while (last > first && !t[last - 1].word) --last;
    return first < last && (says_done(t[first]) || says_done(t[last - 1]));
}

}  // namespace

std::vector<Line> split_items(Line line) {
    std::vector<Line> out;
    // The first piece inherits what read_line found on the bullet it removed; later pieces get
    // their flags from the bullet inside the line.
    Line part{{}, line.bulleted, line.ticked};
    // Ends the current piece. One without words is dropped, and one made only of done words ticks
    // the item before it. The reset afterwards also makes the moved-from part usable again.
    auto close = [&] {
        if (words_in(part.tokens) > 0) {
            if (only_done_words(part.tokens) && !out.empty()) {
                out.back().ticked = true;  // "lavar a louça ✅ feito"
            } else {
                // Done words tick only a bulleted piece, so a plain sentence that begins with "ok"
                // stays open.
                part.ticked = part.ticked || (part.bulleted && done_at_an_end(part.tokens));
                out.push_back(std::move(part));
            }
        }
        part = Line{};
    };
    for (Token& t : line.tokens) {
        if (t.text != "\u2022") {
            part.tokens.push_back(std::move(t));
            continue;
        }
        // The mark belongs to the piece that follows it, so it is stored only after close() has
        // finished the piece before.
        const bool tick = t.tick;
        close();
        part.bulleted = true;
        part.ticked = tick;
    }
    // "pagar a luz ✔": a check mark that ends the line ticks what came before it.
    const bool trailing_tick = part.ticked && words_in(part.tokens) == 0;
    // Has to come before the last close(), which drops this empty piece together with its tick.
    if (trailing_tick && !out.empty()) out.back().ticked = true;
    close();
    return out;
}

std::optional<Header> read_header(const Line& line, const std::vector<std::string>& categories,
                                  bool more_lines_follow) {
    const Tokens& t = line.tokens;
    if (t.empty()) return std::nullopt;
    if (line.bulleted) {
        // "- Casa: trocar a lâmpada": a bullet may still name its item's category.
        for (std::size_t colon = 1; colon < t.size() && colon <= 3; ++colon) {
            if (t[colon].text != ":") continue;
            auto named = category_named(Span(t).first(colon), categories);
            // The first colon decides. Without a known category before it or any text after it,
            // the line stays an ordinary item.
            if (!named || colon + 1 >= t.size()) return std::nullopt;
            return Header{
                *named, {}, Tokens(t.begin() + static_cast<long>(colon) + 1, t.end()), true};
        }
        return std::nullopt;
    }
    if (t.back().text == ":") {
        // "Oiê! Hoje preciso:": the greeting is no part of the header.
        const std::size_t greeting = leading_greeting(t).length;
        // Nothing but the colon is left after the greeting, so there is nothing to read a header
        // from.
        if (greeting + 1 >= t.size()) return std::nullopt;
        return header_from(Span(t).subspan(greeting, t.size() - 1 - greeting), categories, false);
    }

    // On the last line a lone "Trabalho" has no items to head, so it is left to be read as a task.
    if (more_lines_follow && words_in(t) <= 3) {
        if (auto named = category_named(t, categories)) return Header{*named, {}, {}, false};
    }
    for (std::size_t colon = 1; colon < t.size() && colon <= 4; ++colon) {
        if (t[colon].text != ":") continue;
        // Strict, so any leftover word rejects the header and a task with a colon in it stays
        // whole. The line doesn't end in ":" here, so `rest` gets at least one token.
        auto h = header_from(Span(t).first(colon), categories, true);
        if (!h) return std::nullopt;
        h->rest.assign(t.begin() + static_cast<long>(colon) + 1, t.end());
        h->inline_items = true;
        return h;
    }
    return std::nullopt;
}

}  // namespace velmirano::assistant

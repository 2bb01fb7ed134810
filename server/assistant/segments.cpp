#include "assistant/segments.hpp"

#include "assistant/lexicon.hpp"
#include "assistant/lines.hpp"
#include "assistant/segments_detail.hpp"
#include "assistant/spelling.hpp"

namespace velmirano::assistant {

using namespace detail;

Tokens without_interjections(std::span<const Token> tokens) {
    // Removing one can put the next at the start of the sentence ("gente, me ajuda kkk tenho
    // que ..."), so each is judged on what is left.
    Tokens out(tokens.begin(), tokens.end());
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = interjection_at(out, i);
        if (n == 0) {
            ++i;
            continue;
        }
        std::size_t end = i + n;
        // The pause that followed it goes too: "gente, ..." and "aff!!! ...".
        while (end < out.size() && !out[end].word && out[end].text != "\u2022" &&
               out[end].text != ":" && out[end].text != "?") {
            ++end;
        }
        out.erase(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(end));
        if (i < out.size() && out[i].word && i > 0) out[i].space_before = true;
    }
    return out;
}

SplitMessage split_message(std::string_view message, const std::vector<std::string>& categories) {
    std::vector<Line> lines;
    for (std::string_view text : split_lines(message)) {
        Line line = read_line(text);
        line.tokens = without_interjections(line.tokens);
        respell(line.tokens);
        mark_inline_bullets(line.tokens, line.bulleted);
        // "✅ pagar conta ✅ ligar pro banco": emoji bullets inside a line start new lines;
        // what is ticked off is done and gives no task.
        for (Line& item : split_items(std::move(line))) {
            if (!item.ticked) lines.push_back(std::move(item));
        }
    }

    SplitMessage out;
    std::vector<std::optional<Header>> headers(lines.size());
    std::size_t content_lines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        headers[i] = read_header(lines[i], categories, i + 1 < lines.size());
        const bool greeting_only =
            leading_greeting(lines[i].tokens).length >= lines[i].tokens.size();
        if ((!headers[i] || headers[i]->inline_items) && !greeting_only) ++content_lines;
    }

    Header scope;  // the header that rules the lines below it
    bool under_header = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        Header local = scope;
        bool headed = under_header;
        if (headers[i] && !headers[i]->inline_items) {
            if (const GreetingFound g = leading_greeting(line.tokens);
                g.kind != Greeting::none && out.greeting == Greeting::none) {
                out.greeting = g.kind;
            }
            scope = *headers[i];
            under_header = true;
            continue;
        }
        if (headers[i]) {
            local = *headers[i];
            headed = true;
            line.tokens = local.rest;
            if (words_in(line.tokens) == 0) continue;
        }
        std::vector<Tokens> sentences = sentences_of(line.tokens);
        for (Tokens& s : sentences) to_infinitives(s);
        std::size_t sentence_count = 0;
        for (const Tokens& s : sentences) sentence_count += words_in(s) > 0 ? 1 : 0;
        const bool list_line = content_lines >= 2 && sentence_count == 1 &&
                               words_in(line.tokens) <= 8 && line.tokens.back().text != "?";

        for (const Tokens& sentence : sentences) {
            const GreetingFound greeting = leading_greeting(sentence);
            if (greeting.kind != Greeting::none && out.greeting == Greeting::none) {
                out.greeting = greeting.kind;
            }
            const Span rest = Span(sentence).subspan(greeting.length);
            if (words_in(rest) == 0) continue;
            if (const Talk talk = classify_talk(rest); talk != Talk::none) {
                out.talk.push_back(talk);
                continue;
            }
            Pieces pieces = split_sentence(rest, headers[i].has_value());
            for (std::size_t p = 0; p < pieces.tasks.size(); ++p) {
                Item item;
                item.tokens = std::move(pieces.tasks[p]);
                item.lead = pieces.lead;
                item.header_when = local.when;
                item.header_group = local.group;
                item.bulleted = line.bulleted || headed;
                item.listed = item.bulleted || list_line || pieces.colon_list;
                item.trigger = pieces.triggered[p];
                item.carried_day = pieces.carried_day[p];
                item.header_quick = local.quick;
                item.opens_sentence = p == 0;
                if (p > 0) item.lead_deadline = pieces.lead_deadline;
                out.items.push_back(std::move(item));
            }
        }
    }
    return out;
}

}  // namespace velmirano::assistant

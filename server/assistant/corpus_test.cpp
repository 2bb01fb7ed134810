// Every case of corpus.json, run through the whole engine.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "assistant/assistant.hpp"
#include "assistant/chatter.hpp"
#include "assistant/deadline.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/lines.hpp"
#include "assistant/reply_json.hpp"
#include "assistant/size.hpp"
#include "assistant/when.hpp"

namespace velmirano::assistant {
namespace {

using nlohmann::json;

std::chrono::sys_seconds instant(const std::string& text) {
    const auto at = parse_instant(text);
    EXPECT_TRUE(at) << text;
    return at.value_or(std::chrono::sys_seconds{});
}

json load_corpus() {
    std::ifstream in(ASSISTANT_CORPUS);
    return json::parse(in);
}

// A task as the corpus writes it.
json row_of(const PlannedTask& t, const AssistantContext& ctx) {
    json row = {t.draft.title, t.draft.group, t.draft.type,
                t.draft.estimate ? json(*t.draft.estimate) : json()};
    if (ctx.mode == Mode::direct) {
        if (t.start) {
            static constexpr const char* precision[] = {"day", "day_part", "exact"};
            const auto local = date::locate_zone(ctx.time_zone)->to_local(t.start->at);
            row.push_back(date::format("%FT%R", local) + " " +
                          precision[static_cast<int>(t.start->precision)]);
        } else {
            row.push_back(nullptr);
        }
    }
    return row;
}

int minute_of_day(const std::string& text) {
    return std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
}

// The person's day window and pauses, when the corpus gives them.
std::optional<DayRoutine> routine_of(const json& context) {
    if (!context.contains("routines")) return std::nullopt;
    const json& r = context["routines"];
    DayRoutine day;
    if (r.contains("dayStart")) day.start = minute_of_day(r["dayStart"]);
    if (r.contains("dayEnd")) day.end = minute_of_day(r["dayEnd"]);
    for (const json& p : r.value("pauses", json::array())) {
        day.pauses.push_back(
            {p.value("name", ""), minute_of_day(p["start"]), minute_of_day(p["end"])});
    }
    return day;
}

AssistantContext context_of(const json& corpus, const json& c) {
    AssistantContext ctx;
    ctx.now = instant(corpus["context"]["now"]);
    ctx.time_zone = corpus["context"]["timeZone"];
    ctx.categories = corpus["context"]["categories"].get<std::vector<std::string>>();
    ctx.mode = c["mode"] == "direct" ? Mode::direct : Mode::preview;
    ctx.routine = routine_of(corpus["context"]);
    return ctx;
}

// Words that carry no task of their own: articles, prepositions, pronouns.
bool function_word(const std::string& w) {
    static const std::set<std::string> words = {
        "a",     "o",     "as",   "os",   "um",    "uma",    "uns",    "umas", "de",
        "do",    "da",    "dos",  "das",  "d",     "em",     "no",     "na",   "nos",
        "nas",   "pra",   "pro",  "para", "por",   "pelo",   "pela",   "com",  "c",
        "p",     "e",     "ou",   "que",  "q",     "eu",     "me",     "meu",  "minha",
        "se",    "ao",    "aos",  "la",   "so",    "mais",   "muito",  "mt",   "ja",
        "isso",  "isto",  "isso", "tb",   "tbm",   "tambem", "depois", "dps",  "ai",
        "ainda", "entao", "mas",  "bem",  "super", "ne",     "hj",     "hoje"};
    return words.contains(w);
}

// What a reply keeps of the message: its titles and the lines that name what it did not read.
std::set<std::string> kept_words(const AssistantReply& reply) {
    std::set<std::string> kept;
    auto add = [&](std::string_view text) {
        for (const Token& t : tokenize(text)) kept.insert(t.norm);
    };
    for (const PlannedTask& t : reply.tasks) add(t.draft.title);
    for (std::string_view line : split_lines(reply.text)) {
        if (line.starts_with("Não entendi:")) add(line);
    }
    return kept;
}

// Per token of a sentence: read by one of the engine's readers as a day, a time, a deadline,
// a size, a filler, an interjection or a greeting, so no title has to keep it. Every day and
// time is read, not only the first.
std::vector<bool> read_as_meta(std::span<const Token> s) {
    std::vector<bool> meta(s.size(), false);
    for (std::size_t from = 0; from < s.size();) {
        const DeadlineFound d = find_deadline(s.subspan(from));
        if (!d.any()) break;
        std::size_t last = from;
        for (std::size_t i = 0; i < d.used.size(); ++i) {
            if (d.used[i]) meta[from + i] = true, last = from + i;
        }
        from = last + 1;
    }
    for (int round = 0; round < 8; ++round) {
        const WhenFound w = find_when(s, meta);
        if (!w.any() && !w.duration) break;
        for (std::size_t i = 0; i < s.size(); ++i) meta[i] = meta[i] || w.used[i];
    }
    for (int round = 0; round < 8; ++round) {
        const SizeFound z = find_size(s, meta);
        bool any = false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            any = any || z.used[i];
            meta[i] = meta[i] || z.used[i];
        }
        if (!any) break;
    }
    const std::size_t greeting = leading_greeting(s).length;
    for (std::size_t i = 0; i < greeting; ++i) meta[i] = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t n = std::max(filler_at(s, i), interjection_at(s, i)); n > 0; --n) {
            if (i + n - 1 < s.size()) meta[i + n - 1] = true;
        }
    }
    return meta;
}

TEST(Corpus, NoWordOfATaskIsLost) {
    const json corpus = load_corpus();
    for (const json& c : corpus["cases"]) {
        if (c["tasks"].empty()) continue;
        const std::string input = c["input"];
        SCOPED_TRACE(c["about"].get<std::string>() + ": " + input);
        const AssistantReply reply = analyze(input, context_of(corpus, c));
        const std::set<std::string> kept = kept_words(reply);

        const AssistantContext ctx = context_of(corpus, c);
        for (std::string_view line : split_lines(input)) {
            const Line read = read_line(line);
            const auto header = read_header(read, ctx.categories, true);
            if (header && !header->inline_items) continue;
            Tokens tokens = read.tokens;
            // What comes before a colon names the list ("Trabalho:", "hoje preciso:").
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                if (tokens[i].text == ":")
                    tokens.erase(tokens.begin(), tokens.begin() + i + 1), i = 0;
            }
            std::vector<Tokens> sentences(1);
            for (const Token& t : tokens) {
                if (t.text == "." || t.text == "!" || t.text == "?" || t.text == ";") {
                    sentences.emplace_back();
                } else {
                    sentences.back().push_back(t);
                }
            }
            for (const Tokens& s : sentences) {
                const std::size_t greeting = leading_greeting(s).length;
                const std::span<const Token> rest = std::span<const Token>(s).subspan(greeting);
                if (classify_talk(rest) != Talk::none) continue;
                bool talk = false;
                for (const Token& t : rest) talk = talk || is_chatter_opener(t);
                if (talk) continue;
                const std::vector<bool> meta = read_as_meta(s);
                for (std::size_t i = 0; i < s.size(); ++i) {
                    const Token& t = s[i];
                    if (!t.word || meta[i] || function_word(t.norm)) continue;
                    // "1) lavar roupa 2) ir no correio": counting marks, not words.
                    const bool counter =
                        i + 1 < s.size() && s[i + 1].text == ")" &&
                        t.norm.find_first_not_of("0123456789") == std::string::npos;
                    if (counter) continue;
                    EXPECT_TRUE(kept.contains(t.norm))
                        << "\"" << t.text << "\" is in no title and no \"Não entendi\" line";
                }
            }
        }
    }
}

TEST(Corpus, HasAtLeastFortyCases) {
    EXPECT_GE(load_corpus()["cases"].size(), 40u);
}

TEST(Corpus, EveryInputGivesTheExpectedDraftsAndAnswer) {
    const json corpus = load_corpus();
    AssistantContext base;
    base.now = instant(corpus["context"]["now"]);
    base.time_zone = corpus["context"]["timeZone"];
    base.categories = corpus["context"]["categories"].get<std::vector<std::string>>();
    base.routine = routine_of(corpus["context"]);

    for (const json& c : corpus["cases"]) {
        const std::string input = c["input"];
        SCOPED_TRACE(c["about"].get<std::string>() + ": " + input);
        AssistantContext ctx = base;
        ctx.mode = c["mode"] == "direct" ? Mode::direct : Mode::preview;
        for (const json& e : c.value("today", json::array())) {
            ScheduleEntry entry{e["title"], instant(e["start"]), std::nullopt};
            if (e.contains("end")) entry.end = instant(e["end"]);
            ctx.today.push_back(entry);
        }

        const AssistantReply reply = analyze(input, ctx);
        json rows = json::array();
        for (const PlannedTask& t : reply.tasks) rows.push_back(row_of(t, ctx));
        EXPECT_EQ(rows.dump(1), c["tasks"].dump(1));
        EXPECT_EQ(reply.text, c["answer"].get<std::string>());
        EXPECT_LE(reply.suggested_replies.size(), 3u);
    }
}

}  // namespace
}  // namespace velmirano::assistant

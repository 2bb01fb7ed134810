// Every case of corpus.json, run through the whole engine.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "assistant/adjuncts.hpp"
#include "assistant/assistant.hpp"
#include "assistant/chatter.hpp"
#include "assistant/corpus_cases.hpp"
#include "assistant/deadline.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/lines.hpp"
#include "assistant/morphology.hpp"
#include "assistant/reply_json.hpp"
#include "assistant/segments_detail.hpp"
#include "assistant/size.hpp"
#include "assistant/spelling.hpp"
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
    return corpus::load(ASSISTANT_CORPUS);
}

// The project's corpus and, once written, the fresh and the blind ones beside it.
std::vector<json> every_corpus() {
    std::vector<json> files{load_corpus()};
    for (const char* path : {ASSISTANT_FRESH_CORPUS, ASSISTANT_BLIND_CORPUS}) {
        if (std::filesystem::exists(path)) files.push_back(corpus::load(path));
    }
    return files;
}

AssistantContext context_of(const json& file, const json& c) {
    return corpus::context_of(file, c);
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
    // Reasons, hedges, conditions and recurrences.
    const std::vector<bool> adjuncts = find_adjuncts(s, meta);
    for (std::size_t i = 0; i < s.size(); ++i) meta[i] = meta[i] || adjuncts[i];
    const std::size_t greeting = leading_greeting(s).length;
    for (std::size_t i = 0; i < greeting; ++i) meta[i] = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t lead = std::max(filler_at(s, i), subject_before_verb(s, i));
        for (std::size_t n = std::max(lead, interjection_at(s, i)); n > 0; --n) {
            if (i + n - 1 < s.size()) meta[i + n - 1] = true;
        }
    }
    return meta;
}

// Whether a word of the message is in the reply: as typed, as the dictionary spells it
// ("farmacia" -> "farmácia") or as the infinitive its title gives it ("lavo" -> "lavar").
bool kept_word(const std::set<std::string>& kept, const Token& t) {
    if (kept.contains(t.norm)) return true;
    const Morphology& dictionary = shared_morphology();
    if (const auto spelled = dictionary.correction(t.text);
        spelled && kept.contains(fold(*spelled))) {
        return true;
    }
    const auto infinitive = dictionary.infinitive(t.text);
    return (infinitive && kept.contains(fold(*infinitive))) ||
           (t.norm == "vo" && kept.contains("ir"));
}

// Per token of a sentence: part of a clause that says how things are or what happened ("dormi
// mal", "a pia entupiu"), which the engine reads as talk.
// Clauses cut at commas and "e", and, as in run-on typing, also where a lead-in opens the
// next one ("ansiedade lá em cima hoje preciso terminar ...").
std::vector<bool> statements(std::span<const Token> s) {
    std::vector<bool> out(s.size(), false);
    for (const bool at_lead_ins : {false, true}) {
        for (std::size_t from = 0; from < s.size();) {
            std::size_t to = from;
            while (to < s.size() && s[to].text != "," && !is_and(s[to]) &&
                   (!at_lead_ins || to == from || filler_at(s, to) == 0)) {
                ++to;
            }
            if (reads_as_statement(s.subspan(from, to - from))) {
                for (std::size_t i = from; i < to; ++i) out[i] = true;
            }
            from = to < s.size() && filler_at(s, to) > 0 && at_lead_ins ? to : to + 1;
        }
    }
    return out;
}

TEST(Corpus, NoWordOfATaskIsLost) {
    for (const json& corpus : every_corpus()) {
        for (const json& c : corpus["cases"]) {
            if (c["tasks"].empty()) continue;
            const std::string input = c["input"];
            SCOPED_TRACE(c["about"].get<std::string>() + ": " + input);
            const AssistantContext ctx = context_of(corpus, c);
            const AssistantReply reply = analyze(input, ctx);
            const std::set<std::string> kept = kept_words(reply);

            for (std::string_view line : split_lines(input)) {
                const Line read = read_line(line);
                const auto header = read_header(read, ctx.categories, true);
                if (header && !header->inline_items) continue;
                // A ticked item ("[x] ...", "✔ ...") is done: no task is expected of it.
                Tokens tokens;
                for (const Line& item : split_items(read)) {
                    if (!item.ticked)
                        tokens.insert(tokens.end(), item.tokens.begin(), item.tokens.end());
                }
                // The engine reads words as the dictionary spells them ("amanhaaa").
                respell(tokens);
                // What comes before a colon names the list ("Trabalho:", "hoje preciso:").
                for (std::size_t i = 0; i < tokens.size(); ++i) {
                    if (tokens[i].text == ":")
                        tokens.erase(tokens.begin(), tokens.begin() + i + 1), i = 0;
                }
                // Cut as the engine cuts: "ter. 10h" and "Dr. Ramires" end no sentence.
                for (const Tokens& s : detail::sentences_of(tokens)) {
                    const std::size_t greeting = leading_greeting(s).length;
                    const std::span<const Token> rest = std::span<const Token>(s).subspan(greeting);
                    if (classify_talk(rest) != Talk::none) continue;
                    bool talk = false;
                    for (const Token& t : rest) talk = talk || is_chatter_opener(t);
                    if (talk) continue;
                    const std::vector<bool> meta = read_as_meta(s);
                    const std::vector<bool> said = statements(s);
                    for (std::size_t i = 0; i < s.size(); ++i) {
                        const Token& t = s[i];
                        if (!t.word || meta[i] || said[i] || function_word(t.norm) ||
                            is_connector(t)) {
                            continue;
                        }
                        // "1) lavar roupa 2) ir no correio", "1- aspirar o sofá 2- limpar a
                        // piscina": counting marks, not words.
                        const bool counter =
                            i + 1 < s.size() && (s[i + 1].text == ")" || s[i + 1].text == "-") &&
                            t.norm.find_first_not_of("0123456789") == std::string::npos;
                        if (counter) continue;
                        EXPECT_TRUE(kept_word(kept, t))
                            << "\"" << t.text << "\" is in no title and no \"Não entendi\" line";
                    }
                }
            }
        }
    }
}

// Whether the title opens a task: a capital, no preposition or pronoun ("De", "Eu"), no past
// tense ("Comprei") and no conjugated verb before its object ("Lavo o carro").
bool opens_like_a_task(const Tokens& title) {
    const Token& first = title.front();
    const unsigned char c = static_cast<unsigned char>(first.text.front());
    const bool capital = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == 0xC3;
    if (!capital) return false;
    if (is_one_of(first, {"de", "do", "da", "pra", "pro", "para", "com", "que", "q", "e", "eu",
                          "se", "me", "nao", "n", "mas", "porque", "pq"})) {
        return false;
    }
    const Morphology& dictionary = shared_morphology();
    if (!dictionary.is_finite_verb(first.text)) return true;
    const std::string& w = first.norm;
    if (w.ends_with("ei") || w.ends_with("ou") || w.ends_with("iu")) return false;
    return title.size() < 2 ||
           !is_one_of(title[1], {"o", "a", "os", "as", "um", "uma", "meu", "minha", "seu", "sua"});
}

TEST(Corpus, EveryTitleOpensWithACapitalInfinitiveOrANoun) {
    for (const json& corpus : every_corpus()) {
        for (const json& c : corpus["cases"]) {
            const AssistantReply reply =
                analyze(c["input"].get<std::string>(), context_of(corpus, c));
            for (const PlannedTask& t : reply.tasks) {
                const Tokens words = tokenize(t.draft.title);
                ASSERT_FALSE(words.empty()) << c["input"];
                EXPECT_TRUE(opens_like_a_task(words))
                    << c["input"] << " gives \"" << t.draft.title << "\"";
            }
        }
    }
}

TEST(Corpus, NoTitleKeepsADayATimeASizeALeadInOrAHedge) {
    for (const json& corpus : every_corpus()) {
        for (const json& c : corpus["cases"]) {
            const AssistantReply reply =
                analyze(c["input"].get<std::string>(), context_of(corpus, c));
            for (const PlannedTask& t : reply.tasks) {
                const Tokens words = tokenize(t.draft.title);
                const WhenFound when = find_when(words);
                EXPECT_FALSE(when.any() || when.duration)
                    << "\"" << t.draft.title << "\" names when";
                std::vector<bool> read(words.size(), false);
                const SizeFound size = find_size(words, read);
                EXPECT_FALSE(size.minutes || size.quick)
                    << "\"" << t.draft.title << "\" names a size";
                EXPECT_EQ(filler_at(words, 0), 0u)
                    << "\"" << t.draft.title << "\" opens with a lead-in";
                const std::vector<bool> adjuncts = find_adjuncts(words, read);
                for (std::size_t i = 0; i < words.size(); ++i) {
                    EXPECT_FALSE(adjuncts[i])
                        << "\"" << t.draft.title << "\" keeps \"" << words[i].text << "\"";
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
        for (const PlannedTask& t : reply.tasks) rows.push_back(corpus::row_of(t, ctx));
        EXPECT_EQ(rows.dump(1), c["tasks"].dump(1));
        EXPECT_EQ(reply.text, c["answer"].get<std::string>());
        EXPECT_LE(reply.suggested_replies.size(), 3u);
    }
}

}  // namespace
}  // namespace velmirano::assistant

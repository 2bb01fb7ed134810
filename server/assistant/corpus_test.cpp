// Every case of corpus.json, run through the whole engine.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "assistant/assistant.hpp"
#include "assistant/reply_json.hpp"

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
        for (const PlannedTask& t : reply.tasks) rows.push_back(row_of(t, ctx));
        EXPECT_EQ(rows.dump(1), c["tasks"].dump(1));
        EXPECT_EQ(reply.text, c["answer"].get<std::string>());
        EXPECT_LE(reply.suggested_replies.size(), 3u);
    }
}

}  // namespace
}  // namespace velmirano::assistant

// The engine's entry points, end to end.
#include "assistant/assistant.hpp"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "assistant/reply_json.hpp"

namespace velmirano::assistant {
namespace {

// A fixed Wednesday afternoon, so that expected instants can be written out as constants.
// Categories, learned words and routine stay empty, which leaves the built-in defaults in force.
AssistantContext context(Mode mode) {
    AssistantContext ctx;
    ctx.now = date::sys_days{date::March / 12 / 2025} + std::chrono::hours{16};  // 13:00 in SP
    ctx.time_zone = "America/Sao_Paulo";
    ctx.mode = mode;
    return ctx;
}

// Runs one message through both modes; the starts must differ while the number of tasks stays the
// same.
TEST(Analyze, GivesStartsOnlyInDirectMode) {
    const std::string message = "reunião com cliente amanhã às 15h e comprar pão";
    const AssistantReply preview = analyze(message, context(Mode::preview));
    ASSERT_EQ(preview.tasks.size(), 2u);
    EXPECT_FALSE(preview.tasks[0].start);
    EXPECT_EQ(preview.tasks[0].draft.title, "Reunião com cliente");

    const AssistantReply direct = analyze(message, context(Mode::direct));
    ASSERT_EQ(direct.tasks.size(), 2u);
    ASSERT_TRUE(direct.tasks[0].start);
    // São Paulo is three hours behind UTC on this date, so 15:00 local is 18:00Z.
    EXPECT_EQ(format_instant(direct.tasks[0].start->at), "2025-03-13T18:00:00.000Z");
    EXPECT_EQ(direct.tasks[0].start->precision, StartPrecision::exact);
    // The day named once holds for the later task of the sentence; the clock time does not.
    ASSERT_TRUE(direct.tasks[1].start);
    // Local midnight of the 13th, written in UTC.
    EXPECT_EQ(format_instant(direct.tasks[1].start->at), "2025-03-13T03:00:00.000Z");
    EXPECT_EQ(direct.tasks[1].start->precision, StartPrecision::day);
    EXPECT_EQ(direct.text, "Criei 2 tarefas para você, todas já com dia marcado.");

    // Direct mode alone must not invent a start when the text gives neither a day, a time nor a
    // deadline.
    const AssistantReply undated =
        analyze("reunião com cliente e comprar pão", context(Mode::direct));
    ASSERT_EQ(undated.tasks.size(), 2u);
    EXPECT_FALSE(undated.tasks[0].start);
    EXPECT_FALSE(undated.tasks[1].start);
}

TEST(Analyze, UnknownZoneCountsAsUtc) {
    AssistantContext ctx = context(Mode::direct);
    ctx.time_zone = "Nowhere/Land";
    const AssistantReply r = analyze("academia às 18h", ctx);
    ASSERT_EQ(r.tasks.size(), 1u);
    // With the zone unknown, 18h is read as 18:00Z; in the São Paulo zone it would have been
    // 21:00Z.
    EXPECT_EQ(format_instant(r.tasks[0].start->at), "2025-03-12T18:00:00.000Z");
}

// Feeds each suggestion back in as if the user had tapped it, starting from several kinds of talk.
TEST(Analyze, EverySuggestedReplyIsUnderstoodAsTalk) {
    // A suggestion sent back must never turn into a task.
    for (const std::string seed : {"oi", "obrigado", "o que tenho hoje?", "Quero organizar meu dia",
                                   "como você funciona?", "tudo bem?", "qual a cor do céu?"}) {
        const AssistantReply first = analyze(seed, context(Mode::preview));
        ASSERT_FALSE(first.suggested_replies.empty()) << seed;
        for (const std::string& reply : first.suggested_replies) {
            const AssistantReply next = analyze(reply, context(Mode::preview));
            EXPECT_TRUE(next.tasks.empty()) << reply;
            // The same text again would leave the user going round in circles.
            EXPECT_NE(next.text, first.text) << reply;
        }
    }
}

// Covers empty, very long, malformed UTF-8 and nonsensical input, in direct mode so that date
// resolving runs as well.
TEST(Analyze, SurvivesHostileInput) {
    const std::string inputs[] = {
        "",
        std::string(20000, 'a'),
        std::string(5000, ','),
        "\xFF\xFE\xFD",
        "às às às às 15h 15h 15h",
        "1.\n2.\n3.",
        "::::",
        "e e e e e",
        "dia 99 de fevereiro às 25h",
        "preciso preciso preciso",
    };
    for (const std::string& input : inputs) {
        const AssistantReply r = analyze(input, context(Mode::direct));
        EXPECT_FALSE(r.text.empty());
        // By default dump() throws on a string that is not valid UTF-8, so this fails if the raw
        // bytes of the fourth input reach the reply.
        EXPECT_NO_THROW((void)reply_to_json(r).dump()) << input.substr(0, 20);
    }
}

// Mixes a header, a bullet, a greeting and a plain sentence, and compares the whole JSON rather
// than the text alone.
TEST(Analyze, IsDeterministic) {
    const std::string message =
        "Trabalho:\n- relatório 30min\nbom dia! preciso ir ao médico amanhã";
    EXPECT_EQ(reply_to_json(analyze(message, context(Mode::direct))),
              reply_to_json(analyze(message, context(Mode::direct))));
}

// The cases follow the order of the title's choices: tasks first, then kinds of talk, then the
// user's own words, and the fixed title when no words are left. The last one goes past the length
// limit and loses its final word whole.
TEST(ConversationTitle, IsShortAndNeverEmpty) {
    const struct {
        std::string message, title;
    } cases[] = {
        {"preciso comprar pão, ligar pro João e revisar o relatório",
         "Comprar pão e mais 2 tarefas"},
        {"revisar relatório amanhã às 10h", "Revisar relatório"},
        {"reunião com cliente e preparar slides", "Reunião com cliente e mais 1 tarefa"},
        {"o que tenho hoje?", "Agenda de hoje"},
        {"Quero organizar meu dia", "Organizar as tarefas"},
        {"como você funciona?", "Como o Nivo funciona"},
        {"Oi Nivo!", "Nova conversa"},
        {"", "Nova conversa"},
        {"🙂🙂", "Nova conversa"},
        {"oi! qual a capital da frança?", "Qual a capital da frança?"},
        {"escrever " + std::string(30, 'x') + " " + std::string(40, 'y'),
         "Escrever " + std::string(30, 'x') + "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(make_conversation_title(c.message), c.title) << c.message;
}

TEST(ReplyJson, ReadsAndWritesInstants) {
    const auto at = parse_instant("2025-03-13T18:05:09.123Z");
    ASSERT_TRUE(at);
    EXPECT_EQ(format_instant(*at), "2025-03-13T18:05:09.000Z");
    // Equal to the instant read with .123, which shows that the fraction is dropped on reading and
    // not merely on writing.
    EXPECT_EQ(parse_instant("2025-03-13T18:05:09Z"), at);
    // Each string breaks one rule, among them a missing Z, a day that February lacks, hour 24, a
    // dot without digits and a numeric offset in place of Z.
    for (const char* bad :
         {"", "2025-03-13", "2025-03-13T18:05:09", "2025-02-30T10:00:00Z", "2025-03-13T24:00:00Z",
          "2025-03-13T18:05:09.Z", "2025-03-13 18:05:09Z", "2025-03-13T18:05:09+00:00"}) {
        EXPECT_FALSE(parse_instant(bad)) << bad;
    }
}

TEST(ReplyJson, WritesDraftsAsTheRecordsCarryThem) {
    const TaskDraft draft{"Comprar pão", "Pessoal", "quick", std::nullopt};
    // The JSON library sorts object keys by name, hence this order. An absent estimate is written
    // as null, not left out.
    EXPECT_EQ(draft_to_json(draft).dump(),
              R"({"estimate":null,"group":"Pessoal","title":"Comprar pão","type":"quick"})");
    EXPECT_EQ(draft_to_json({"Ler", "Estudo", "standard", 30})["estimate"], 30);
}

}  // namespace
}  // namespace velmirano::assistant

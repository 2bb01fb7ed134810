/*
 * Pins the wording of the replies by filling AnswerFacts by hand, so no message has to be parsed.
 * facts() supplies the base, and the tests add greeting, talk or schedule to it before comparing
 * the text and, in places, the suggested replies.
 */
#include "assistant/answer.hpp"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "assistant/when_resolve.hpp"

namespace velmirano::assistant {
namespace {

// Sets a zone even where no time is shown, so a test can add a schedule without more setup.
AnswerFacts facts(Mode mode, std::size_t tasks, std::size_t with_start = 0) {
    AnswerFacts f;
    f.mode = mode;
    f.tasks = tasks;
    f.with_start = with_start;
    f.zone = zone_or_utc("America/Sao_Paulo");
    return f;
}

TEST(WriteAnswer, CountsTheTasksInBothModes) {
    // The rows reach each wording of the count: 1 of 1 must not say "todas", and 3 with 1 against
    // 4 with 2 separates "uma delas" from "2 delas".
    const struct {
        Mode mode;
        std::size_t tasks, with_start;
        std::string text;
    } cases[] = {
        {Mode::preview, 1, 0, "Separei uma tarefa para você revisar."},
        {Mode::preview, 3, 0, "Separei 3 tarefas para você revisar."},
        {Mode::direct, 1, 0, "Criei uma tarefa para você."},
        {Mode::direct, 1, 1, "Criei uma tarefa para você, já com dia marcado."},
        {Mode::direct, 2, 0, "Criei 2 tarefas para você."},
        {Mode::direct, 2, 2, "Criei 2 tarefas para você, todas já com dia marcado."},
        {Mode::direct, 3, 1, "Criei 3 tarefas para você; uma delas já tem dia marcado."},
        {Mode::direct, 4, 2, "Criei 4 tarefas para você; 2 delas já têm dia marcado."},
    };
    for (const auto& c : cases) {
        const Answer a = write_answer(facts(c.mode, c.tasks, c.with_start));
        EXPECT_EQ(a.text, c.text);
        // The same single reply fits every row, since each has tasks and none asks about today.
        EXPECT_EQ(a.suggested_replies, std::vector<std::string>{"O que tenho hoje?"});
    }
}

TEST(WriteAnswer, GreetsBackAndOffersRepliesWhenThereIsNoTask) {
    AnswerFacts f = facts(Mode::preview, 0);
    f.greeting = Greeting::good_afternoon;
    const Answer a = write_answer(f);
    // Only the opening is compared, which shows that the introduction follows the greeting.
    EXPECT_TRUE(a.text.starts_with("Boa tarde! Eu sou o Nivo")) << a.text;
    EXPECT_EQ(a.suggested_replies,
              (std::vector<std::string>{"Quero organizar meu dia", "O que tenho hoje?",
                                        "Como você funciona?"}));

    // Dropping the greeting from the same facts switches the fallback from the introduction to the
    // "nothing found" text.
    f.greeting = Greeting::none;
    EXPECT_TRUE(write_answer(f).text.starts_with("Não encontrei nenhuma tarefa"));
}

TEST(WriteAnswer, AnswersTheMostTellingTalk) {
    AnswerFacts f = facts(Mode::preview, 0);
    // Thanks comes first in the message, yet help wins, because the answer table's order decides.
    f.talk = {Talk::thanks, Talk::help};
    EXPECT_TRUE(write_answer(f).text.starts_with("Eu transformo o que você me conta em tarefas"));
    f.talk = {Talk::ack};
    EXPECT_EQ(write_answer(f).text, "Combinado! Se precisar de mais alguma coisa, é só me contar.");
    f.talk = {Talk::farewell};
    const Answer bye = write_answer(f);
    EXPECT_EQ(bye.text, "Até mais! Quando precisar organizar alguma coisa, é só chamar.");
    // The farewell row has only empty reply slots, and none of them may reach the answer.
    EXPECT_TRUE(bye.suggested_replies.empty());
}

TEST(WriteAnswer, ListsTodayBeforeTheTasks) {
    const date::time_zone* sp = zone_or_utc("America/Sao_Paulo");
    // Given out of start order, so the expected text also proves the sorting. São Paulo is three
    // hours behind UTC on this date: 21:00 prints as 18:00, and 12:00 to 13:00 as 09:00–10:00.
    std::vector<ScheduleEntry> today = {
        {"Academia", date::sys_days{date::March / 12 / 2025} + std::chrono::hours{21},
         std::nullopt},
        {"Reunião", date::sys_days{date::March / 12 / 2025} + std::chrono::hours{12},
         date::sys_days{date::March / 12 / 2025} + std::chrono::hours{13}},
    };
    AnswerFacts f = facts(Mode::preview, 1);
    f.greeting = Greeting::hello;
    f.talk = {Talk::today};
    f.today = &today;
    // Covers both joints: a space between greeting and schedule, a blank line between schedule and
    // task count.
    EXPECT_EQ(write_answer(f).text,
              "Oi! Hoje você tem 2 compromissos:\n• 09:00–10:00 Reunião\n• 18:00 Academia\n\n"
              "Separei uma tarefa para você revisar.");
    EXPECT_EQ(describe_today({}, sp),
              "Sua agenda de hoje está livre. Quer aproveitar para organizar o dia?");
    // today[0] is still "Academia" after write_answer, because the sorting was done on a copy. One
    // entry also takes the singular heading.
    EXPECT_EQ(describe_today({today[0]}, sp), "Hoje você tem um compromisso:\n• 18:00 Academia");
}

}  // namespace
}  // namespace velmirano::assistant

// Everyday day and time phrases, each before the same task, scheduled against a fixed clock
// and zone: Wednesday 12 March 2025, 13:00 in São Paulo, a day from 08:00 to 22:00 with lunch
// from 12:00 to 13:00. "none" is a phrase the engine must not guess: the task stays
// unscheduled.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <string>

#include "assistant/assistant.hpp"
#include "assistant/reply_json.hpp"
#include "assistant/when_resolve.hpp"

namespace velmirano::assistant {
namespace {

// Puts each everyday phrase in front of one fixed task, runs the sentence through analyze and
// compares the start with the table. The same context is rebuilt for every phrase, so no row can
// affect another. Rows marked as known gaps are let off individually but still count in the
// overall score, which must reach nine in ten. The task's words never change, so a wrong title
// points to the phrase having been cut badly.
constexpr int at(int h, int m = 0) {
    return h * 60 + m;
}

// The expected dates hang on this instant, 16:00 UTC, which is 13:00 in São Paulo. Moving it, the
// zone or the routine means working the table out again. Lunch ending at 13:00 is why "amanhã de
// tarde" is expected at 13:00 rather than the usual 14:00.
AssistantContext wednesday_afternoon() {
    AssistantContext ctx;
    ctx.now = parse_instant("2025-03-12T16:00:00Z").value();
    ctx.time_zone = "America/Sao_Paulo";
    ctx.mode = Mode::direct;
    ctx.routine = DayRoutine{at(8), at(22), {{"Almoço", at(12), at(13)}}};
    return ctx;
}

// Gives text that can be compared directly with a row's `start`. The array must follow the order
// of the precision enum, whose value is used as the index.
std::string local(const std::optional<TaskStart>& s, const date::time_zone* zone) {
    if (!s) return "none";
    static constexpr const char* names[] = {"day", "day_part", "exact"};
    return date::format("%FT%R", zone->to_local(s->at)) + " " +
           names[static_cast<int>(s->precision)];
}

struct Phrase {
    std::string said;
    // Local time and precision. Whole days start at midnight, except "hoje", which starts at the
    // current 13:00. Parts of the day follow the routine, so "amanhã de manhã" is 08:00, while a
    // stated hour is kept even outside it: "amanhã 6h" stays 06:00. "qua que vem", said on a
    // Wednesday, is the 19th, seven days on.
    std::string start;
    // Defaults to false so that ordinary rows can leave it out.
    bool known_gap = false;  ///< read otherwise today; kept here so the table says so
};

// The known gap: "de madrugada" is placed inside the person's day window (08:00), where a
// person means the small hours.
const Phrase phrases[] = {
    {"amanhã", "2025-03-13T00:00 day"},
    {"hoje", "2025-03-12T13:00 day"},
    {"depois de amanhã", "2025-03-14T00:00 day"},
    {"sexta", "2025-03-14T00:00 day"},
    {"sexta-feira", "2025-03-14T00:00 day"},
    {"na segunda", "2025-03-17T00:00 day"},
    {"seg.", "2025-03-17T00:00 day"},
    {"ter. às 10h", "2025-03-18T10:00 exact"},
    {"qua que vem", "2025-03-19T00:00 day"},
    {"semana que vem", "2025-03-17T00:00 day"},
    {"semana que vem na quarta", "2025-03-19T00:00 day"},
    {"fim de semana", "2025-03-15T00:00 day"},
    {"no sábado", "2025-03-15T00:00 day"},
    {"domingo de manhã", "2025-03-16T08:00 day_part"},
    {"amanhã de manhã", "2025-03-13T08:00 day_part"},
    {"amanhã cedo", "2025-03-13T08:00 day_part"},
    {"hoje à tarde", "2025-03-12T13:00 day_part"},
    {"hoje à noite", "2025-03-12T19:00 day_part"},
    {"amanhã à noite", "2025-03-13T19:00 day_part"},
    {"amanhã no fim da tarde", "2025-03-13T17:00 day_part"},
    {"amanhã depois do almoço", "2025-03-13T13:00 day_part"},
    {"às 15h", "2025-03-12T15:00 exact"},
    {"às 15:30", "2025-03-12T15:30 exact"},
    {"às 15.30", "2025-03-12T15:30 exact"},
    {"15h30", "2025-03-12T15:30 exact"},
    {"às 8pm", "2025-03-12T20:00 exact"},
    {"às 8 da noite", "2025-03-12T20:00 exact"},
    {"às 3 da tarde", "2025-03-12T15:00 exact"},
    {"amanhã às 7 da manhã", "2025-03-13T07:00 exact"},
    {"amanhã ao meio-dia", "2025-03-13T12:00 exact"},
    {"amanhã às 9h", "2025-03-13T09:00 exact"},
    {"sexta às 18h", "2025-03-14T18:00 exact"},
    {"dia 20", "2025-03-20T00:00 day"},
    {"dia 20 às 14h", "2025-03-20T14:00 exact"},
    {"20/03", "2025-03-20T00:00 day"},
    {"20/03 às 10h", "2025-03-20T10:00 exact"},
    {"24 de dezembro", "2025-12-24T00:00 day"},
    {"quinta, 13 de março", "2025-03-13T00:00 day"},
    {"sexta, 9 de janeiro às 8pm", "2026-01-09T20:00 exact"},
    {"daqui a 2 dias", "2025-03-14T00:00 day"},
    {"daqui a dois dias", "2025-03-14T00:00 day"},
    {"daqui a uma semana", "2025-03-19T00:00 day"},
    {"daqui a 2 horas", "2025-03-12T15:00 exact"},
    {"das 14 às 15h30", "2025-03-12T14:00 exact"},
    {"amanhã de 10h até 11h", "2025-03-13T10:00 exact"},
    {"14h-15h", "2025-03-12T14:00 exact"},
    {"sábado às 10 da manhã", "2025-03-15T10:00 exact"},
    {"domingo 9h", "2025-03-16T09:00 exact"},
    {"próxima segunda", "2025-03-17T00:00 day"},
    {"segunda que vem às 8h", "2025-03-17T08:00 exact"},
    {"terça 8am", "2025-03-18T08:00 exact"},
    {"amanhã 1h da tarde", "2025-03-13T13:00 exact"},
    {"1º de abril", "2025-04-01T00:00 day"},
    {"dia 5 de abril às 10h", "2025-04-05T10:00 exact"},
    {"amanhã de tarde", "2025-03-13T13:00 day_part"},
    {"hoje 21h30", "2025-03-12T21:30 exact"},
    {"sex às 14h45", "2025-03-14T14:45 exact"},
    {"qui 19h", "2025-03-13T19:00 exact"},
    {"sáb 10h", "2025-03-15T10:00 exact"},
    {"dom. 8h", "2025-03-16T08:00 exact"},
    {"quarta que vem 8h", "2025-03-19T08:00 exact"},
    {"às 22h", "2025-03-12T22:00 exact"},
    {"amanhã às 21h", "2025-03-13T21:00 exact"},
    {"amanhã 6h", "2025-03-13T06:00 exact"},
    {"hoje às 9 da noite", "2025-03-12T21:00 exact"},
    {"terça que vem às 2 da tarde", "2025-03-18T14:00 exact"},
    {"na sexta à noite", "2025-03-14T19:00 day_part"},
    {"às 4 ou 5 da tarde", "none"},
    {"quinta, 24 de dezembro", "none"},
    {"31/02", "none"},
    {"às 13h da manhã", "none"},
    {"por volta das 15h", "2025-03-12T15:00 exact"},
    {"lá pelas 20h", "2025-03-12T20:00 exact"},
    {"hoje à tardinha", "2025-03-12T17:00 day_part"},
    {"amanhã na hora do almoço", "2025-03-13T12:00 day_part"},
    {"sexta de madrugada", "none", true},
    {"daqui a 30 minutos", "2025-03-12T13:30 exact"},
    {"segunda às 7 e meia", "2025-03-17T07:30 exact"},
    {"amanhã às 10 e 15", "2025-03-13T10:15 exact"},
    {"quinta-feira da semana que vem", "2025-03-20T00:00 day"},
    {"sábado que vem às 9h", "2025-03-15T09:00 exact"},
    {"no dia 2", "2025-04-02T00:00 day"},
};

TEST(DayAndTimePhrases, ScheduleTheTaskTheyOpen) {
    const auto* zone = zone_or_utc("America/Sao_Paulo");
    // Unsigned like std::size, which it is compared with. The final check multiplies both sides
    // instead of dividing, so no fraction is lost to integer rounding.
    std::size_t right = 0;
    for (const Phrase& p : phrases) {
        // The phrase opens the sentence, so the title's capital letter must come from "levar" once
        // the phrase has been removed.
        const AssistantReply reply =
            analyze(p.said + " levar o carro na revisão", wednesday_afternoon());
        ASSERT_EQ(reply.tasks.size(), 1u) << p.said;
        // Checked for known gaps and for rows expecting "none" too: the phrase has to leave the
        // title even when it sets no start.
        EXPECT_EQ(reply.tasks[0].draft.title, "Levar o carro na revisão") << p.said;
        const std::string got = local(reply.tasks[0].start, zone);
        // Counted before the gap is considered, so a gap that is still misread lowers the score,
        // and one that begins to match raises it.
        right += got == p.start ? 1 : 0;
        if (!p.known_gap) {
            EXPECT_EQ(got, p.start) << p.said;
        }
    }
    // Nine in ten everyday phrases at least, the known gaps counted.
    EXPECT_GE(right * 10, std::size(phrases) * 9) << right << " of " << std::size(phrases);
}

}  // namespace
}  // namespace velmirano::assistant

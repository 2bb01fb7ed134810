// The time grammar read end to end: ranges, the 12-hour clock, short weekdays, dotted times,
// a weekday beside its date, recurrence words, and parts of the day placed in a person's own
// day. The clock and the zone are always passed in.
#include <date/tz.h>
#include <gtest/gtest.h>

#include "assistant/assistant.hpp"
#include "assistant/reply_json.hpp"
#include "assistant/when.hpp"
#include "assistant/when_resolve.hpp"

namespace velmirano::assistant {
namespace {

// Drives the day-and-time grammar at three depths: find_when alone through the read helper,
// resolve_start with hand-built specs, and analyze for a whole reply. Tables of Portuguese
// sentences pair each input with the expected result, and failures print the row. Times are
// compared as text, so a missing one is simply "none". The leftover words are checked along with
// the time, because a phrase the reader claims must vanish from the title and a phrase it rejects
// must stay whole. Instants come from parse_instant and travel with an explicit zone, so results
// don't move with the machine's date.
constexpr int at(int h, int m = 0) {
    return h * 60 + m;
}

// A reading beside the words it did not claim. Checking both catches a phrase that gives the right
// time but leaves a stray preposition behind, or one that swallows part of the title.
struct Read {
    WhenFound when;
    std::string rest;
};

// Keeps the tokens whose `used` flag is false and joins them again: "reunião das 9 às 10:30"
// leaves "reunião". It relies on `used` holding one entry per token, since both are indexed by the
// same `i`.
Read read(const std::string& text) {
    const Tokens t = tokenize(text);
    Read r{find_when(t), ""};
    Tokens rest;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!r.when.used[i]) rest.push_back(t[i]);
    }
    r.rest = join(rest);
    return r;
}

// Builds HH:MM by hand, two digits each: 570 gives h = 9 and m = 30, so "09:30". An empty optional
// becomes "none", which keeps "no time" distinct from midnight's "00:00". `part_end` and
// `from_now` are not shown, so a part of the day would print as its starting minute.
std::string clock_text(const std::optional<TimeSpec>& t) {
    if (!t) return "none";
    const int h = t->minute_of_day / 60;
    const int m = t->minute_of_day % 60;
    return std::string{char('0' + h / 10), char('0' + h % 10), ':', char('0' + m / 10),
                       char('0' + m % 10)};
}

TEST(TimeGrammar, ReadsARangeAsItsStartAndLength) {
    const struct {
        std::string in;
        std::string start;
        // Minutes between the two ends; nullopt expects no range at all, which is different from a
        // range of zero.
        std::optional<int> duration;
        std::string rest;
    } cases[] = {
        {"reunião das 9 às 10:30", "09:00", 90, "reunião"},
        {"aula de 14h até 15h", "14:00", 60, "aula"},
        {"plantão das 15 às 16", "15:00", 60, "plantão"},
        {"call 14h-15h", "14:00", 60, "call"},
        {"mutirão das 14-16h", "14:00", 120, "mutirão"},
        {"festa das 9 às 11 da noite", "21:00", 120, "festa"},
        {"oficina entre 2 e 4 da tarde", "14:00", 120, "oficina"},
        {"ensaio das 8pm às 10pm", "20:00", 120, "ensaio"},
        {"turno das 10 às 2", "10:00", 240, "turno"},
        {"prova entre 9 e 11", "09:00", 120, "prova"},
        {"estudar de 2 a 3 horas", "none", std::nullopt, "estudar de 2 a 3 horas"},
    };
    // A marker after the second hour governs both: "das 9 às 11 da noite" is 21:00 to 23:00, 120
    // minutes. An end below its start moves on by twelve hours, so "das 10 às 2" runs from 10:00
    // to 14:00, 240 minutes. "de 2 a 3 horas" is an amount of time, so it yields nothing and its
    // words stay.
    for (const auto& c : cases) {
        const Read r = read(c.in);
        EXPECT_EQ(clock_text(r.when.time), c.start) << c.in;
        EXPECT_EQ(r.when.duration, c.duration) << c.in;
        EXPECT_EQ(r.rest, c.rest) << c.in;
    }
}

TEST(TimeGrammar, ReadsTheTwelveHourClockAndDottedTimes) {
    const struct {
        std::string in;
        std::string start;
        std::string rest;
    } cases[] = {
        {"jantar 8pm", "20:00", "jantar"},
        {"jantar às 8 pm", "20:00", "jantar"},
        {"jantar 8:30pm", "20:30", "jantar"},
        {"voo 7am", "07:00", "voo"},
        {"plantão 12am", "00:00", "plantão"},
        {"almoço 12pm", "12:00", "almoço"},
        {"show 9 p.m.", "21:00", "show"},
        {"consulta 3 da tarde", "15:00", "consulta"},
        {"culto 10 da noite", "22:00", "culto"},
        {"padaria 6 da manhã", "06:00", "padaria"},
        {"reunião 15.30", "15:30", "reunião"},
        {"reunião às 9.15", "09:15", "reunião"},
        {"dentista 15h30", "15:30", "dentista"},
        {"dentista 15:30", "15:30", "dentista"},
        {"almoço ao meio-dia", "12:00", "almoço"},
        {"reunião às 9 e 15", "09:15", "reunião"},
        {"reunião às quinze horas", "15:00", "reunião"},
        {"comprar as 2 e 3 camisas", "none", "comprar as 2 e 3 camisas"},
        {"sair à meia-noite", "00:00", "sair"},
        {"pagar R$ 15.30 de pão", "none", "pagar R$ 15.30 de pão"},
    };
    // Twelve is the odd hour of this clock: 12am is 00:00 while 12pm stays 12:00. Two pairs guard
    // against reading too much: "15.30" is a time after "reunião" but a price after "R$", and "às
    // 9 e 15" is 09:15 while "as 2 e 3 camisas" counts shirts.
    for (const auto& c : cases) {
        const Read r = read(c.in);
        EXPECT_EQ(clock_text(r.when.time), c.start) << c.in;
        EXPECT_EQ(r.rest, c.rest) << c.in;
        // Holds for the rows without a time too: text that names no time is not a contradiction.
        EXPECT_FALSE(r.when.unsure) << c.in;
    }
}

TEST(TimeGrammar, KnowsAContradictoryTimeIsUnsure) {
    // In each sentence the hour is past noon by the 24-hour clock and its marker disagrees: 13
    // with "manhã", 15h with "noite", 15 with "am". Just the flag is checked, so whatever time
    // comes along with it is left open.
    for (const std::string in : {"reunião às 13 da manhã", "aula 15h da noite", "voo 15am"}) {
        EXPECT_TRUE(read(in).when.unsure) << in;
    }
}

TEST(TimeGrammar, ReadsShortWeekdays) {
    const struct {
        std::string in;
        int weekday;  // -1: no day
        std::string rest;
    } cases[] = {
        {"reunião seg 10h", 1, "reunião"},
        {"dentista ter. 15h", 2, "dentista"},
        {"feira na qua", 3, "feira"},
        {"treino qui às 7", 4, "treino"},
        {"entregar o TCC sex.", 5, "entregar o TCC"},
        {"churrasco sáb", 6, "churrasco"},
        {"churrasco no sab", 6, "churrasco"},
        {"missa dom de manhã", 0, "missa"},
        {"pedreiro 2ª feira", 1, "pedreiro"},
        {"ter paciência com o Léo", -1, "ter paciência com o Léo"},
        {"vou ter aula", -1, "vou ter aula"},
    };
    // "ter" is both short for terça and a common verb, so the table holds both uses: "ter. 15h" is
    // a Tuesday, while "ter paciência" and "vou ter aula" name no day. A closing dot belongs to
    // the weekday and must leave with it, as in "TCC sex.", which leaves "entregar o TCC".
    for (const auto& c : cases) {
        const Read r = read(c.in);
        if (c.weekday < 0) {
            EXPECT_FALSE(r.when.day) << c.in;
        } else {
            // Has to be an ASSERT: the checks below dereference `day`, which is undefined on an
            // empty optional, and an EXPECT would carry on into them.
            ASSERT_TRUE(r.when.day) << c.in;
            EXPECT_EQ(r.when.day->kind, DayKind::weekday) << c.in;
            EXPECT_EQ(r.when.day->weekday, c.weekday) << c.in;
        }
        EXPECT_EQ(r.rest, c.rest) << c.in;
    }
}

TEST(TimeGrammar, ReadsDatesInTheirUsualShapes) {
    const struct {
        std::string in;
        // Filled in the order kind, weekday, day, month, year, so {in_months, 0, 1} means one
        // month from today, the count sitting in `day`.
        DaySpec day;
    } cases[] = {
        {"consulta dia 17.03", {DayKind::date, 0, 17, 3, 0}},
        {"consulta 17.03.2025", {DayKind::date, 0, 17, 3, 2025}},
        {"consulta 17-03-25", {DayKind::date, 0, 17, 3, 2025}},
        {"consulta 2025-03-20", {DayKind::date, 0, 20, 3, 2025}},
        {"consulta 10 de abril de 2026", {DayKind::date, 0, 10, 4, 2026}},
        {"consulta 1º de maio", {DayKind::date, 0, 1, 5, 0}},
        {"consulta 24 de dez", {DayKind::date, 0, 24, 12, 0}},
        {"consulta daqui a um mês", {DayKind::in_months, 0, 1}},
        {"consulta no fim de semana", {DayKind::weekend}},
    };
    // Numbers are read day first unless a four-digit year leads: "17-03-25" is 17 March 2025, but
    // "2025-03-20" is 20 March. A year that was not said stays 0 here; choosing one is left to
    // resolve_start.
    for (const auto& c : cases) {
        const Read r = read(c.in);
        // Compares the whole DaySpec, so a stray `said_weekday` or `following_week` fails as well.
        // An empty optional is unequal to a value, which makes a missing day a plain failure with
        // nothing dereferenced.
        EXPECT_EQ(r.when.day, c.day) << c.in;
        EXPECT_EQ(r.rest, "consulta") << c.in;
    }
}

TEST(TimeGrammar, TakesAWeekdayBesideItsDateAsOneDay) {
    // The weekday may come before or after the date, with a comma, with brackets or bare. In each
    // shape the date decides the kind and the weekday is kept in `said_weekday`, so that
    // resolve_start can later compare the two. The punctuation between them has to be consumed
    // too, or it would end up in the title.
    for (const std::string in : {"ceia quinta, 24 de dezembro", "ceia quinta-feira 24/12",
                                 "ceia 24/12 (qui)", "ceia dia 24, quinta"}) {
        const Read r = read(in);
        ASSERT_TRUE(r.when.day) << in;
        EXPECT_EQ(r.when.day->kind, DayKind::date) << in;
        EXPECT_EQ(r.when.day->day, 24) << in;
        EXPECT_EQ(r.when.day->said_weekday, 4) << in;
        EXPECT_EQ(r.rest, "ceia") << in;
    }
}

TEST(TimeGrammar, TakesRecurrenceWordsOutOfTheTitle) {
    using Unit = Recurrence::Unit;
    // In `month_day` and `week_of_month` 0 stands for "not named", and -1 in the latter is the
    // last week of the month.
    const struct {
        std::string in;
        Unit unit;
        int interval;
        std::vector<int> weekdays;
        int month_day;
        int week_of_month;
        std::string rest;
    } cases[] = {
        {"tomar remédio todo dia às 8h", Unit::day, 1, {}, 0, 0, "tomar remédio"},
        {"regar as plantas todos os dias", Unit::day, 1, {}, 0, 0, "regar as plantas"},
        {"pilates toda segunda e quinta", Unit::week, 1, {1, 4}, 0, 0, "pilates"},
        {"natação às terças e sextas", Unit::week, 1, {2, 5}, 0, 0, "natação"},
        {"trocar o filtro de 15 em 15 dias", Unit::day, 15, {}, 0, 0, "trocar o filtro"},
        {"pagar o condomínio todo dia 10", Unit::month, 1, {}, 10, 0, "pagar o condomínio"},
        {"reunião de pais toda última sexta do mês", Unit::month, 1, {5}, 0, -1, "reunião de pais"},
        {"faxina a cada 2 semanas", Unit::week, 2, {}, 0, 0, "faxina"},
        {"academia de segunda a sexta", Unit::week, 1, {1, 2, 3, 4, 5}, 0, 0, "academia"},
        {"ligar pra vó aos domingos", Unit::week, 1, {0}, 0, 0, "ligar pra vó"},
        {"correr duas vezes por semana", Unit::week, 1, {}, 0, 0, "correr"},
        {"backup mensalmente", Unit::month, 1, {}, 0, 0, "backup"},
    };
    for (const auto& c : cases) {
        const Read r = read(c.in);
        ASSERT_TRUE(r.when.recurrence) << c.in;
        EXPECT_EQ(r.when.recurrence->unit, c.unit) << c.in;
        EXPECT_EQ(r.when.recurrence->interval, c.interval) << c.in;
        EXPECT_EQ(r.when.recurrence->weekdays, c.weekdays) << c.in;
        EXPECT_EQ(r.when.recurrence->month_day, c.month_day) << c.in;
        EXPECT_EQ(r.when.recurrence->week_of_month, c.week_of_month) << c.in;
        // A weekday inside a rule must not be reported a second time as a single day: "toda
        // segunda e quinta" repeats, it does not name next Monday.
        EXPECT_FALSE(r.when.day) << c.in;
        EXPECT_EQ(r.rest, c.rest) << c.in;
    }
    for (const std::string in : {"arrumar todo o quarto", "limpar toda a casa"}) {
        EXPECT_FALSE(read(in).when.recurrence) << in;
    }
}

// Renders a start as local date, time and precision, such as "2025-03-13T06:30 day_part". The
// precision's numeric value indexes `names`, so the array must keep the enum's order. `zone` must
// not be null once there is a start.
std::string local(const std::optional<TaskStart>& s, const date::time_zone* zone) {
    if (!s) return "none";
    static constexpr const char* names[] = {"day", "day_part", "exact"};
    return date::format("%FT%R", zone->to_local(s->at)) + " " +
           names[static_cast<int>(s->precision)];
}

TEST(TimeGrammar, PlacesPartsOfTheDayInsideThePersonsOwnDay) {
    // Wednesday 12 March 2025, 13:00 in São Paulo.
    const auto now = parse_instant("2025-03-12T16:00:00Z").value();
    const auto* zone = zone_or_utc("America/Sao_Paulo");
    // The two people pull the parts of the day in opposite directions. Lunch ends at 12:30 for one
    // and 15:00 for the other, and their afternoon and after-lunch starts follow it. The night
    // owl's closing minute, 120, is below the opening one, 600, because that day ends after
    // midnight.
    const DayRoutine early_bird{at(6, 30), at(21), {{"Almoço", at(11, 30), at(12, 30)}}};
    const DayRoutine night_owl{at(10), at(2), {{"Pausa do almoço", at(14), at(15)}}};
    const DaySpec tomorrow{DayKind::tomorrow};
    const struct {
        DayPart part;
        // Null stands for a person without a routine, who gets the usual spans, such as 09:00 for
        // the morning.
        const DayRoutine* routine;
        std::string expected;
    } cases[] = {
        {DayPart::morning, &early_bird, "2025-03-13T06:30 day_part"},
        {DayPart::morning, &night_owl, "2025-03-13T10:00 day_part"},
        {DayPart::morning, nullptr, "2025-03-13T09:00 day_part"},
        {DayPart::afternoon, &early_bird, "2025-03-13T12:30 day_part"},
        {DayPart::afternoon, &night_owl, "2025-03-13T15:00 day_part"},
        {DayPart::afternoon, nullptr, "2025-03-13T14:00 day_part"},
        {DayPart::after_lunch, &early_bird, "2025-03-13T12:30 day_part"},
        {DayPart::after_lunch, &night_owl, "2025-03-13T15:00 day_part"},
        {DayPart::late_afternoon, &early_bird, "2025-03-13T17:00 day_part"},
        {DayPart::evening, &early_bird, "2025-03-13T19:00 day_part"},
        {DayPart::evening, &night_owl, "2025-03-13T19:00 day_part"},
        {DayPart::evening, nullptr, "2025-03-13T19:00 day_part"},
        {DayPart::lunch, &night_owl, "2025-03-13T14:00 day_part"},
        {DayPart::early, &early_bird, "2025-03-13T06:30 day_part"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(local(resolve_start(tomorrow, usual_part(c.part), now, zone, c.routine), zone),
                  c.expected)
            << c.expected;
    }
    // A window that starts late moves the morning with it, and today's part never starts
    // before now.
    const DayRoutine late{at(11), at(23), {}};
    EXPECT_EQ(local(resolve_start(tomorrow, usual_part(DayPart::morning), now, zone, &late), zone),
              "2025-03-13T11:00 day_part");
    // No day is given, so today is meant. This person's lunch ended at 12:30, but it is already
    // 13:00, so the start moves up to now.
    EXPECT_EQ(
        local(resolve_start(std::nullopt, usual_part(DayPart::after_lunch), now, zone, &early_bird),
              zone),
        "2025-03-12T13:00 day_part");
}

TEST(TimeGrammar, ResolvesWeekendsAndWeekdaysBesideDates) {
    const auto* zone = zone_or_utc("America/Sao_Paulo");
    const auto wednesday = parse_instant("2025-03-12T16:00:00Z").value();
    const auto saturday = parse_instant("2025-03-15T16:00:00Z").value();
    const DaySpec weekend{DayKind::weekend};
    // Seen from Wednesday, the weekend begins on Saturday at midnight. Seen from Saturday at 13:00
    // that midnight has passed, so the start is the current moment, still with day precision.
    EXPECT_EQ(local(resolve_start(weekend, std::nullopt, wednesday, zone), zone),
              "2025-03-15T00:00 day");
    EXPECT_EQ(local(resolve_start(weekend, std::nullopt, saturday, zone), zone),
              "2025-03-15T13:00 day");
    DaySpec christmas{DayKind::date, 0, 25, 12, 0};
    christmas.said_weekday = 4;  // 25 December 2025 is a Thursday
    EXPECT_EQ(local(resolve_start(christmas, std::nullopt, wednesday, zone), zone),
              "2025-12-25T00:00 day");
    // With Wednesday named beside a Thursday date, one of the two is wrong and there is no telling
    // which, so no start is given.
    christmas.said_weekday = 3;
    EXPECT_EQ(local(resolve_start(christmas, std::nullopt, wednesday, zone), zone), "none");
}

// The same Wednesday at 13:00 local time for the full-reply tests. Lunch ends at 13:30 here, which
// is why "depois do almoço" is expected at 13:30 today, half an hour after now.
AssistantContext direct_context() {
    AssistantContext ctx;
    ctx.now = parse_instant("2025-03-12T16:00:00Z").value();
    ctx.time_zone = "America/Sao_Paulo";
    ctx.mode = Mode::direct;
    ctx.routine = DayRoutine{at(7), at(23), {{"Almoço", at(12), at(13, 30)}}};
    return ctx;
}

// A repeating task starts at its first occurrence and keeps its rule.
TEST(TimeGrammar, SchedulesWhatItReadsAndAsksWhenUnsure) {
    const auto* zone = zone_or_utc("America/Sao_Paulo");
    const struct {
        std::string in;
        std::string title;
        std::string start;
    } cases[] = {
        {"jantar com a Bia 8pm", "Jantar com a Bia", "2025-03-12T20:00 exact"},
        {"dentista ter. 15h", "Dentista", "2025-03-18T15:00 exact"},
        {"ceia na quinta, 25 de dezembro", "Ceia", "2025-12-25T00:00 day"},
        {"dentista semana que vem na quarta", "Dentista", "2025-03-19T00:00 day"},
        {"tomar sol no começo da tarde", "Tomar sol", "2025-03-12T13:30 day_part"},
        {"revisar o contrato depois do almoço", "Revisar o contrato", "2025-03-12T13:30 day_part"},
        {"caminhar amanhã de manhã", "Caminhar", "2025-03-13T07:00 day_part"},
        {"podar as roseiras das 15 às 16", "Podar as roseiras", "2025-03-12T15:00 exact"},
        {"tomar remédio todo dia às 8h", "Tomar remédio", "2025-03-13T08:00 exact"},
        {"feira toda quarta às 18h", "Feira", "2025-03-12T18:00 exact"},
        {"pagar a diarista todo dia 10", "Pagar a diarista", "2025-04-10T00:00 day"},
        {"happy hour toda última sexta do mês", "Happy hour", "2025-03-28T00:00 day"},
        {"buscar o bolo às 4 ou 5 da tarde", "Buscar o bolo", "none"},
        {"seg buscar o passaporte", "Buscar o passaporte", "2025-03-17T00:00 day"},
        {"ceia na quinta, 24 de dezembro", "Ceia", "none"},
        {"reunião às 13 da manhã", "Reunião", "none"},
    };
    for (const auto& c : cases) {
        const AssistantReply reply = analyze(c.in, direct_context());
        // Stops the test before `tasks[0]` is read from an empty list.
        ASSERT_EQ(reply.tasks.size(), 1u) << c.in;
        EXPECT_EQ(reply.tasks[0].draft.title, c.title) << c.in;
        EXPECT_EQ(local(reply.tasks[0].start, zone), c.start) << c.in;
    }
    // 24 December 2025 is a Wednesday, so the reply must say the task has no date and quote the
    // doubtful words as they were typed.
    const AssistantReply unsure = analyze("ceia na quinta, 24 de dezembro", direct_context());
    EXPECT_NE(unsure.text.find("Ceia — sem data: não tenho certeza de “na quinta, 24 de dezembro”"),
              std::string::npos)
        << unsure.text;
    const AssistantReply repeating = analyze("tomar remédio todo dia às 8h", direct_context());
    ASSERT_TRUE(repeating.tasks[0].recurrence);
    // The rule's text stops before "às 8h", since the hour belongs to the start.
    EXPECT_EQ(repeating.tasks[0].recurrence->text, "todo dia");
    EXPECT_EQ(repeating.text.find("sem data"), std::string::npos);
}

TEST(TimeGrammar, ReadsRangeEstimates) {
    const AssistantReply reply = analyze("reunião das 9 às 10:30 amanhã", direct_context());
    ASSERT_EQ(reply.tasks.size(), 1u);
    EXPECT_EQ(reply.tasks[0].draft.title, "Reunião");
    // From 9:00 to 10:30 is 90 minutes. The range's end goes into the estimate and must not turn
    // up as a deadline as well.
    EXPECT_EQ(reply.tasks[0].draft.estimate, 90);
    EXPECT_TRUE(reply.tasks[0].deadline.empty());
}

}  // namespace
}  // namespace velmirano::assistant

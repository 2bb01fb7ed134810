/*
 * Checks the two halves of reading a time: finding it in a Portuguese sentence, and turning it
 * into an instant. The FindWhen tests compare both what was understood and the words left over, so
 * a phrase taken wrongly shows up even when the day is right. The ResolveStart tests fix the
 * current instant and the zone, which keeps them independent of the machine's clock and zone. They
 * pass no routine, so parts of the day keep the bounds given. Resolving needs the date library to
 * find its time zone data.
 */
#include "assistant/when.hpp"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "assistant/reply_json.hpp"
#include "assistant/when_resolve.hpp"

namespace velmirano::assistant {
namespace {

// What a sentence gave, in a form easy to compare: the readings, plus the remaining words joined
// again as the task's title.
struct Read {
    std::optional<DaySpec> day;
    std::optional<TimeSpec> time;
    std::optional<int> duration;
    std::string rest;
};

Read read(const std::string& text) {
    const Tokens t = tokenize(text);
    const WhenFound when = find_when(t);
    Tokens rest;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // `used` runs parallel to the tokens, one flag for each. Whatever find_when did not claim
        // stays in the title.
        if (!when.used[i]) rest.push_back(t[i]);
    }
    return {when.day, when.time, when.duration, join(rest)};
}

// Minutes since midnight, the unit of TimeSpec: at(15, 30) is 930. at(24) is allowed as the end of
// a day.
constexpr int at(int h, int m = 0) {
    return h * 60 + m;
}

// Fields left out take their defaults, so equality also checks that find_when set nothing extra.
const DaySpec today{DayKind::today};
const DaySpec tomorrow{DayKind::tomorrow};
// Sunday is 0 and Saturday 6.
DaySpec weekday(int d) {
    return {DayKind::weekday, d};
}
// No end: that is what makes resolve_start treat it as an exact time rather than a part of the
// day.
TimeSpec clock(int minute) {
    return {minute, std::nullopt};
}
// A part with bounds chosen by the test, so the resolving cases do not depend on what usual_part
// returns.
TimeSpec part(int start, int end) {
    return {start, end};
}
// The usual span of a named part, for comparing with what find_when read from words.
TimeSpec part(DayPart p) {
    return usual_part(p);
}

// Besides the spellings, these cases guard what must be left alone: "segunda" before a noun is an
// ordinal, "32/04" is no date, and a day after "até" is a deadline rather than a start. When two
// days are named, the first is taken and the other stays in the text.
TEST(FindWhen, ReadsDays) {
    const struct {
        std::string in;
        std::optional<DaySpec> day;
        std::string rest;
    } cases[] = {
        {"ligar hoje", today, "ligar"},
        {"ligar hj", today, "ligar"},
        {"ligar amanhã", tomorrow, "ligar"},
        {"ligar amanha", tomorrow, "ligar"},
        {"ligar depois de amanhã", DaySpec{DayKind::after_tomorrow}, "ligar"},
        {"ligar na sexta", weekday(5), "ligar"},
        {"ligar sexta-feira", weekday(5), "ligar"},
        {"ligar na segunda feira", weekday(1), "ligar"},
        {"ligar terça que vem", weekday(2), "ligar"},
        {"ligar no sábado", weekday(6), "ligar"},
        {"ligar domingo", weekday(0), "ligar"},
        {"reunião segunda", weekday(1), "reunião"},
        {"reunião segunda 10h", weekday(1), "reunião"},
        {"revisar a segunda versão", std::nullopt, "revisar a segunda versão"},
        {"revisar segunda versão", std::nullopt, "revisar segunda versão"},
        {"pagar dia 20", DaySpec{DayKind::date, 0, 20, 0, 0}, "pagar"},
        {"pagar dia 5 de abril", DaySpec{DayKind::date, 0, 5, 4, 0}, "pagar"},
        {"pagar 15/04", DaySpec{DayKind::date, 0, 15, 4, 0}, "pagar"},
        {"pagar 15/04/26", DaySpec{DayKind::date, 0, 15, 4, 2026}, "pagar"},
        {"pagar 10 de maio", DaySpec{DayKind::date, 0, 10, 5, 0}, "pagar"},
        {"pagar 32/04", std::nullopt, "pagar 32/04"},
        {"entregar até sexta", std::nullopt, "entregar até sexta"},
        {"entregar até a sexta", std::nullopt, "entregar até a sexta"},
        {"entregar até amanhã", std::nullopt, "entregar até amanhã"},
        {"hoje e amanhã", today, "e amanhã"},
    };
    // The sentence is printed on failure, since all cases share the same two checks.
    for (const auto& c : cases) {
        const Read r = read(c.in);
        EXPECT_EQ(r.day, c.day) << c.in;
        EXPECT_EQ(r.rest, c.rest) << c.in;
    }
}

// Small differences decide here. "às 3" is read as 15:00, but "às 3h" stays at 3:00, and "da
// tarde" or "da manhã" settles it outright. "estudar 2h" is a length and "as 3 camisas" a count,
// so neither gives a time. "tarde" and "cedo" alone do not either.
TEST(FindWhen, ReadsTimesAndPartsOfTheDay) {
    const struct {
        std::string in;
        std::optional<TimeSpec> time;
        std::string rest;
    } cases[] = {
        {"reunião às 15h", clock(at(15)), "reunião"},
        {"reunião as 15h", clock(at(15)), "reunião"},
        {"reunião 15:30", clock(at(15, 30)), "reunião"},
        {"reunião 15h30", clock(at(15, 30)), "reunião"},
        {"reunião às 9", clock(at(9)), "reunião"},
        {"reunião às 3", clock(at(15)), "reunião"},
        {"reunião às 3h", clock(at(3)), "reunião"},
        {"reunião às 3 da tarde", clock(at(15)), "reunião"},
        {"reunião às 8 da noite", clock(at(20)), "reunião"},
        {"reunião às 9 da manhã", clock(at(9)), "reunião"},
        {"reunião às 3 e meia", clock(at(15, 30)), "reunião"},
        {"reunião às duas", clock(at(14)), "reunião"},
        {"almoço ao meio-dia", clock(at(12)), "almoço"},
        {"almoço meio dia e meia", clock(at(12, 30)), "almoço"},
        {"sair à meia-noite", clock(at(0)), "sair"},
        {"reunião a partir das 14h", clock(at(14)), "reunião"},
        {"ligar lá pelas 16h", clock(at(16)), "ligar"},
        {"reunião 9h", clock(at(9)), "reunião"},
        {"estudar 2h", std::nullopt, "estudar 2h"},
        {"reunião de 1h", std::nullopt, "reunião de 1h"},
        {"comprar as 3 camisas", std::nullopt, "comprar as 3 camisas"},
        {"amanhã às 7 academia", clock(at(7)), "academia"},
        {"entregar antes das 10h", std::nullopt, "entregar antes das 10h"},
        {"entregar até as 18h", std::nullopt, "entregar até as 18h"},
        {"correr de manhã", part(DayPart::morning), "correr"},
        {"correr pela manhã", part(DayPart::morning), "correr"},
        {"estudar à tarde", part(DayPart::afternoon), "estudar"},
        {"estudar a tarde", part(DayPart::afternoon), "estudar"},
        {"jantar à noite", part(DayPart::evening), "jantar"},
        {"ligar no fim da tarde", part(DayPart::late_afternoon), "ligar"},
        {"chegar tarde", std::nullopt, "chegar tarde"},
        {"acordar cedo", std::nullopt, "acordar cedo"},
    };
    for (const auto& c : cases) {
        const Read r = read(c.in);
        EXPECT_EQ(r.time, c.time) << c.in;
        EXPECT_EQ(r.rest, c.rest) << c.in;
    }
}

// Several readings from one sentence, where each must claim its own words and leave the others
// theirs.
TEST(FindWhen, ReadsDayAndTimeTogether) {
    // "cedo" counts once a day stands before it, unlike in "acordar cedo" above.
    Read r = read("amanhã cedo academia");
    EXPECT_EQ(r.day, tomorrow);
    EXPECT_EQ(r.time, part(DayPart::early));
    EXPECT_EQ(r.rest, "academia");

    // "essa noite" gives two readings at once: the evening, and today as its day.
    r = read("jantar essa noite");
    EXPECT_EQ(r.day, today);
    EXPECT_EQ(r.time, part(DayPart::evening));

    // A range gives its start as the time and its length as the duration, 7:00 to 8:00 being 60
    // minutes. The day is still found after it.
    r = read("yoga das 7h às 8h amanhã");
    EXPECT_EQ(r.day, tomorrow);
    EXPECT_EQ(r.time, clock(at(7)));
    EXPECT_EQ(r.duration, 60);
    EXPECT_EQ(r.rest, "yoga");

    // Half hours count in the length: 14:00 to 15:30 is 90 minutes.
    r = read("aula de 14h às 15h30 na quarta");
    EXPECT_EQ(r.day, weekday(3));
    EXPECT_EQ(r.duration, 90);
    EXPECT_EQ(r.rest, "aula");
}

// value() throws on text that does not parse, so a mistyped instant fails its test instead of
// passing as some other time.
std::chrono::sys_seconds utc(const std::string& text) {
    return parse_instant(text).value();
}

// Local time to the minute plus the precision, so one string comparison covers both. A missing
// start reads "none".
std::string local(const std::optional<TaskStart>& s, const std::string& zone) {
    if (!s) return "none";
    // Indexed by the enum's value: the order must follow that of StartPrecision.
    static constexpr const char* names[] = {"day", "day_part", "exact"};
    return date::format("%FT%R", date::locate_zone(zone)->to_local(s->at)) + " " +
           names[static_cast<int>(s->precision)];
}

TEST(ResolveStart, CountsFromNowInTheUsersZone) {
    // Wednesday 12 March 2025, 13:00 in São Paulo (UTC-3).
    const auto now = utc("2025-03-12T16:00:00Z");
    const std::string zone = "America/Sao_Paulo";
    // The zone is looked up once and used for all cases; the name is kept for printing.
    const auto* z = zone_or_utc(zone);
    // The cases sit on the edges around 13:00. A clock time of 13:00 is still today, while 9:00
    // without a day moves to tomorrow; with "today" said, 9:00 stays in the past. A morning
    // already over moves to tomorrow when no day is named, but starts now when today is. The 12th
    // is today and the 10th waits for April.
    const struct {
        std::optional<DaySpec> day;
        std::optional<TimeSpec> time;
        std::string expected;
    } cases[] = {
        {today, std::nullopt, "2025-03-12T13:00 day"},
        {tomorrow, std::nullopt, "2025-03-13T00:00 day"},
        {DaySpec{DayKind::after_tomorrow}, clock(at(9)), "2025-03-14T09:00 exact"},
        {weekday(5), std::nullopt, "2025-03-14T00:00 day"},
        {weekday(3), std::nullopt, "2025-03-19T00:00 day"},  // a Wednesday, said on one
        {weekday(1), clock(at(10)), "2025-03-17T10:00 exact"},
        {std::nullopt, clock(at(15)), "2025-03-12T15:00 exact"},
        {std::nullopt, clock(at(9)), "2025-03-13T09:00 exact"},
        {std::nullopt, clock(at(13)), "2025-03-12T13:00 exact"},
        {std::nullopt, part(at(14), at(18)), "2025-03-12T14:00 day_part"},
        {std::nullopt, part(at(9), at(12)), "2025-03-13T09:00 day_part"},
        {today, part(at(9), at(12)), "2025-03-12T13:00 day_part"},
        {today, part(at(19), at(24)), "2025-03-12T19:00 day_part"},
        {today, clock(at(9)), "2025-03-12T09:00 exact"},
        {DaySpec{DayKind::date, 0, 20, 0, 0}, std::nullopt, "2025-03-20T00:00 day"},
        {DaySpec{DayKind::date, 0, 10, 0, 0}, std::nullopt, "2025-04-10T00:00 day"},
        {DaySpec{DayKind::date, 0, 12, 0, 0}, std::nullopt, "2025-03-12T13:00 day"},
        {DaySpec{DayKind::date, 0, 31, 0, 0}, std::nullopt, "2025-03-31T00:00 day"},
        {DaySpec{DayKind::date, 0, 10, 2, 0}, std::nullopt, "2026-02-10T00:00 day"},
        {DaySpec{DayKind::date, 0, 29, 2, 0}, std::nullopt, "2028-02-29T00:00 day"},
        {DaySpec{DayKind::date, 0, 30, 2, 2025}, std::nullopt, "none"},
        {std::nullopt, std::nullopt, "none"},
    };
    // The message is the expected text, as the inputs have no readable form of their own.
    for (const auto& c : cases) {
        EXPECT_EQ(local(resolve_start(c.day, c.time, now, z), zone), c.expected) << c.expected;
    }
}

TEST(ResolveStart, UsesTheZoneForTheDayBoundary) {
    // 02:30 UTC on Thursday is still Wednesday evening in São Paulo.
    const auto now = utc("2025-03-13T02:30:00Z");
    // It is 23:30 on the 12th there, so tomorrow is the 13th.
    EXPECT_EQ(local(resolve_start(tomorrow, clock(at(8)), now, zone_or_utc("America/Sao_Paulo")),
                    "America/Sao_Paulo"),
              "2025-03-13T08:00 exact");
    // The same instant is already the 13th in UTC, so tomorrow is the 14th. A day boundary taken
    // from UTC would fail the check above.
    EXPECT_EQ(local(resolve_start(tomorrow, clock(at(8)), now, zone_or_utc("UTC")), "UTC"),
              "2025-03-14T08:00 exact");
}

TEST(ResolveStart, TakesTheFirstValidInstantInADaylightSavingGap) {
    // New York skipped from 02:00 to 03:00 on 9 March 2025.
    const auto now = utc("2025-03-08T15:00:00Z");
    // 02:30 does not exist on that day. It is 10:00 on the 8th in New York at `now`, which makes
    // the 9th tomorrow.
    const auto start =
        resolve_start(tomorrow, clock(at(2, 30)), now, zone_or_utc("America/New_York"));
    // Stops the test here if there is no start, since the next line reads through it.
    ASSERT_TRUE(start);
    // 07:00 UTC is the moment of the change, 03:00 on the new clock. The half hour past 2:00 is
    // not carried over.
    EXPECT_EQ(start->at, utc("2025-03-09T07:00:00Z"));
}

// An unknown name and an empty one reach UTC by different paths, one through the caught exception
// and one by skipping the lookup, so both are checked.
TEST(ZoneOrUtc, FallsBackToUtcForUnknownNames) {
    EXPECT_EQ(zone_or_utc("America/Sao_Paulo")->name(), "America/Sao_Paulo");
    EXPECT_EQ(zone_or_utc("Mars/Olympus")->name(), "UTC");
    EXPECT_EQ(zone_or_utc("")->name(), "UTC");
}

}  // namespace
}  // namespace velmirano::assistant

/*
 * Checks the size stage behind the real tokenizer and day-and-time stage instead of with hand-made
 * tokens. The helper runs the three in the order they depend on, and returns the size with the
 * words left over. One test goes through a table of phrasings; the other feeds in clock times and
 * looks only at the minutes.
 */
#include "assistant/size.hpp"

#include <gtest/gtest.h>

#include "assistant/when.hpp"

namespace velmirano::assistant {
namespace {

struct Read {
    std::optional<int> minutes;
    bool quick;
    std::string rest;  // the words the size left
};

Read read(const std::string& text) {
    const Tokens t = tokenize(text);
    const WhenFound when = find_when(t);
    const SizeFound size = find_size(t, when.used);
    Tokens rest;
    // Only what the size used is dropped; words claimed by the day and time stay in rest, so it is
    // not yet a finished title.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!size.used[i]) rest.push_back(t[i]);
    }
    return {size.minutes, size.quick, join(rest)};
}

TEST(FindSize, ReadsTheWaysPeopleWriteADuration) {
    // The rest column shows which tokens were consumed: "reunião de 1h" must lose its "de", while
    // "meia hora de leitura" keeps the one after the size. Refused amounts such as "30h" and "0
    // min" must leave the text whole.
    const struct {
        std::string in;
        std::optional<int> minutes;
        bool quick;
        std::string rest;
    } cases[] = {
        {"revisar 30 min", 30, false, "revisar"},
        {"revisar 30min", 30, false, "revisar"},
        {"revisar 30 minutos", 30, false, "revisar"},
        {"estudar 1h", 60, false, "estudar"},
        {"estudar 1h30", 90, false, "estudar"},
        {"estudar 1h30min", 90, false, "estudar"},
        {"estudar 1h 15min", 75, false, "estudar"},
        {"estudar 1,5h", 90, false, "estudar"},
        {"estudar 2 horas", 120, false, "estudar"},
        {"estudar 1 hora e meia", 90, false, "estudar"},
        {"estudar uma hora e meia", 90, false, "estudar"},
        {"estudar 1 hora e 20", 80, false, "estudar"},
        {"estudar duas horas e dez minutos", 130, false, "estudar"},
        {"estudar hora e meia", 90, false, "estudar"},
        {"meia hora de leitura", 30, false, "de leitura"},
        {"ler uns 20 minutos", 20, false, "ler"},
        {"ler umas duas horas", 120, false, "ler"},
        {"caminhar por 40 min", 40, false, "caminhar"},
        {"ler cerca de 25 min", 25, false, "ler"},
        {"reunião de 1h", 60, false, "reunião"},
        {"passear 15 minutinhos", 15, false, "passear"},
        {"ligar rapidinho", std::nullopt, true, "ligar"},
        {"almoço bem rápido", std::nullopt, true, "almoço"},
        {"ligar 5 min", 5, true, "ligar"},
        {"ligar 2min", 2, true, "ligar"},
        {"ligar rapidinho 10 min", 10, true, "ligar"},
        {"ler 20 páginas", std::nullopt, false, "ler 20 páginas"},
        {"comprar 2 pães", std::nullopt, false, "comprar 2 pães"},
        {"uma reunião", std::nullopt, false, "uma reunião"},
        {"estudar 30h", std::nullopt, false, "estudar 30h"},
        {"estudar 0 min", std::nullopt, false, "estudar 0 min"},
    };
    for (const auto& c : cases) {
        const Read r = read(c.in);
        // An absent size is nullopt, which differs from 0, so a zero read by mistake would show up
        // here.
        EXPECT_EQ(r.minutes, c.minutes) << c.in;
        EXPECT_EQ(r.quick, c.quick) << c.in;
        EXPECT_EQ(r.rest, c.rest) << c.in;
    }
}

TEST(FindSize, LeavesClockTimesToTheDayAndTime) {
    // "às 15h" and a bare "15h" are times; the size stage never sees them.
    EXPECT_EQ(read("reunião às 15h").minutes, std::nullopt);
    EXPECT_EQ(read("reunião 15h").minutes, std::nullopt);
    // "15h" goes to the time, then the opener "por" makes "1h" a size.
    EXPECT_EQ(read("reunião às 15h por 1h").minutes, 60);
    // A second time, left in the title, is no size either.
    EXPECT_EQ(read("reunião às 14h e 16h call").minutes, std::nullopt);
    // With no unit after it, "9" cannot start a size.
    EXPECT_EQ(read("reunião às 14h e às 9 call").minutes, std::nullopt);
    // A range gives no size here; the draft takes it from the time.
    EXPECT_EQ(read("yoga das 7h às 8h").minutes, std::nullopt);
}

}  // namespace
}  // namespace velmirano::assistant

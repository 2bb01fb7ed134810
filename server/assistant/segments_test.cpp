/*
 * Runs whole messages through `split_message` and checks the tasks, talk, greeting and header data
 * that come out. Lines are cut first, then headers are matched to the lines below them, then each
 * sentence is split into tasks, so one input exercises all these stages. Most tests compare task
 * texts first, then the flags and context attached to each item.
 */
#include "assistant/segments.hpp"

#include <gtest/gtest.h>

namespace velmirano::assistant {
namespace {

// Joins only `tokens`, so a day moved to `lead` or a header's words do not show up in the compared
// text.
std::vector<std::string> item_texts(const SplitMessage& m) {
    std::vector<std::string> out;
    for (const Item& i : m.items) out.push_back(join(i.tokens));
    return out;
}

TEST(SplitMessage, OneCandidatePerLineBulletOrListedTask) {
    const struct {
        std::string in;
        std::vector<std::string> items;
    } cases[] = {
        {"preciso comprar pão, ligar pro João e revisar o relatório",
         {"comprar pão", "ligar pro João", "revisar o relatório"}},
        {"- comprar pão\n* ligar pro João\n• revisar\n1. lavar\n2) secar\n[ ] passar",
         {"comprar pão", "ligar pro João", "revisar", "lavar", "secar", "passar"}},
        {"comprar pão, leite e ovos", {"comprar pão, leite e ovos"}},
        {"ler e resumir o capítulo", {"ler e resumir o capítulo"}},
        {"academia, mercado e farmácia", {"academia", "mercado", "farmácia"}},
        {"Reunião com Ana, Pedro e Carla", {"Reunião com Ana, Pedro e Carla"}},
        {"não esquecer de tomar o remédio", {"tomar o remédio"}},
        {"tenho que lembrar de ligar pro banco", {"ligar pro banco"}},
        {"Eu tenho uma reunião", {"reunião"}},
        {"vou ao médico", {"ir ao médico"}},
        {"vou comprar pão e depois estudar", {"comprar pão", "estudar"}},
        {"ligar pro João depois de amanhã", {"ligar pro João depois de amanhã"}},
        {"preciso fazer muita coisa hoje: lavar louça, estender roupa",
         {"lavar louça", "estender roupa"}},
        {"comprar: detergente, sabão", {"comprar: detergente, sabão"}},
        {"Oi Nivo! Preciso estudar. Obrigado!", {"estudar."}},
        {"às 14h reunião e às 16h call com fornecedor",
         {"às 14h reunião", "às 16h call com fornecedor"}},
        {"segunda: dentista; terça: relatório", {"dentista;", "terça: relatório"}},
    };
    // The noun lists differ by their opening: "comprar pão, leite e ovos" starts with a verb, so
    // its nouns are glued back; in "academia, mercado e farmácia" the comma before "mercado" turns
    // on `noun_list`, which then lets "e farmácia" stand alone.
    for (const auto& c : cases) {
        EXPECT_EQ(item_texts(split_message(c.in, {})), c.items) << c.in;
    }
}

TEST(SplitMessage, AHeaderGivesItsCategoryAndDayToTheLinesBelow) {
    const SplitMessage m = split_message(
        "Trabalho:\n- relatório\nAmanhã:\n- dentista\nFaculdade\nresumo\nCasa: lavar, passar",
        {"Faculdade"});
    // Fatal on mismatch, because the checks below index into `items`.
    ASSERT_EQ(item_texts(m),
              (std::vector<std::string>{"relatório", "dentista", "resumo", "lavar", "passar"}));
    EXPECT_EQ(m.items[0].header_group, "Trabalho");
    // A new header replaces the whole scope, so "Amanhã:" also ends the "Trabalho" group.
    EXPECT_EQ(m.items[1].header_group, "");
    EXPECT_EQ(join(m.items[1].header_when), "Amanhã");
    EXPECT_EQ(m.items[2].header_group, "Faculdade");
    // "resumo" has no bullet of its own; standing under a header sets the flag.
    EXPECT_TRUE(m.items[2].bulleted);
    // An inline header rules its own line only, and keeps the one above for later lines.
    EXPECT_EQ(m.items[3].header_group, "Casa");
    EXPECT_EQ(m.items[4].header_group, "Casa");
}

TEST(SplitMessage, AnOpeningDayBelongsToTheWholeSentence) {
    const SplitMessage m = split_message("Amanhã eu preciso ir ao banco e ligar pro João", {});
    ASSERT_EQ(item_texts(m), (std::vector<std::string>{"ir ao banco", "ligar pro João"}));
    for (const Item& i : m.items) {
        EXPECT_EQ(join(i.lead), "Amanhã eu");
        // "ligar pro João" has no filler; it takes the flag from the first task of its sentence.
        EXPECT_TRUE(i.trigger);
    }
}

TEST(SplitMessage, SetsTalkAndGreetingsApart) {
    const SplitMessage m =
        split_message("Bom dia! Tudo bem? O que tenho hoje?\nTô cansado. Valeu!", {});
    EXPECT_EQ(m.greeting, Greeting::good_morning);
    EXPECT_EQ(m.talk, (std::vector<Talk>{Talk::small_talk, Talk::today, Talk::thanks}));
    // "Tô cansado" is no talk the engine answers; it stays a candidate the drafts drop.
    EXPECT_EQ(item_texts(m), (std::vector<std::string>{"Tô cansado."}));
}

TEST(SplitMessage, MarksListLinesButNotProse) {
    const SplitMessage list = split_message("pão\nleite", {});
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_TRUE(list.items[0].listed);
    EXPECT_FALSE(list.items[0].bulleted);

    // A single line of content never reaches the two that `list_line` needs.
    const SplitMessage prose = split_message("Hoje o dia foi longo e cheio de reuniões.", {});
    for (const Item& i : prose.items) EXPECT_FALSE(i.listed);
}

// Lines left without a word token are dropped before headers are read.
TEST(SplitMessage, IgnoresEmptyAndDecorationOnlyLines) {
    EXPECT_TRUE(split_message("", {}).items.empty());
    EXPECT_TRUE(split_message("\n\n  \n🙂🙂\n", {}).items.empty());
    EXPECT_TRUE(split_message("-\n*\n", {}).items.empty());
}

}  // namespace
}  // namespace velmirano::assistant

/*
 * Feeds tokenized sentences to the greeting reader and the talk classifier and compares what comes
 * back, with one table for each. The second table passes its sentences whole, and none of them
 * opens with a greeting.
 */
#include "assistant/chatter.hpp"

#include <gtest/gtest.h>

namespace velmirano::assistant {
namespace {

// The length is in tokens, punctuation included: "e aí, tudo certo?" gives 3 for "e", "aí" and the
// comma. "boa sorte na prova" has to stay whole, as "boa" alone is no greeting.
TEST(LeadingGreeting, FindsTheGreetingAndWhatFollowsIt) {
    const struct {
        std::string in;
        Greeting kind;
        std::size_t length;
    } cases[] = {
        {"Oi Nivo, preciso comprar pão", Greeting::hello, 3},
        {"Bom dia! ligar pro João", Greeting::good_morning, 3},
        {"oi, bom dia nivo!! academia", Greeting::good_morning, 7},
        {"boa noite", Greeting::good_evening, 2},
        {"e aí, tudo certo?", Greeting::hello, 3},
        {"comprar pão", Greeting::none, 0},
        {"boa sorte na prova", Greeting::none, 0},
        {"nivo, comprar pão", Greeting::none, 0},
    };
    for (const auto& c : cases) {
        const GreetingFound g = leading_greeting(tokenize(c.in));
        EXPECT_EQ(g.kind, c.kind) << c.in;
        EXPECT_EQ(g.length, c.length) << c.in;
    }
}

// Close pairs mark the borders: "o que tenho que fazer hoje?" is today but "tenho que ir ao banco
// hoje" is none, and "me ajuda" is organize but "muito obrigado pela ajuda" is thanks.
TEST(ClassifyTalk, TellsTalkFromTasks) {
    const struct {
        std::string in;
        Talk talk;
    } cases[] = {
        {"o que tenho hoje?", Talk::today},
        {"oq eu tenho pra hj", Talk::today},
        {"qual minha agenda de hoje", Talk::today},
        {"o que tenho que fazer hoje?", Talk::today},
        {"tenho que ir ao banco hoje", Talk::none},
        {"Quero organizar meu dia", Talk::organize},
        {"me ajuda a planejar minha semana?", Talk::organize},
        {"me ajuda", Talk::organize},
        {"preciso organizar a gaveta", Talk::none},
        {"Como você funciona?", Talk::help},
        {"o que vc faz", Talk::help},
        {"obrigada!!", Talk::thanks},
        {"ok, valeu", Talk::thanks},
        {"muito obrigado pela ajuda", Talk::thanks},
        {"tchau", Talk::farewell},
        {"tudo bem?", Talk::small_talk},
        {"beleza", Talk::ack},
        {"ok", Talk::ack},
        {"Qual a capital da França?", Talk::question},
        {"comprar pão?", Talk::none},
        {"comprar pão", Talk::none},
        {"reunião com cliente amanhã", Talk::none},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_talk(tokenize(c.in)), c.talk) << c.in;
}

}  // namespace
}  // namespace velmirano::assistant

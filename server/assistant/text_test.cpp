/*
 * Checks the text helpers against Portuguese input and the exact result expected, so each case
 * also serves as an example of a rule. The functions join and starts_phrase are tested on what
 * tokenize returns, while fold, capitalize and split_lines are called directly. The tests share no
 * state, so their order does not matter.
 */
#include "assistant/text.hpp"

#include <gtest/gtest.h>

namespace velmirano::assistant {
namespace {

std::vector<std::string> texts(const Tokens& tokens) {
    std::vector<std::string> out;
    for (const Token& t : tokens) out.push_back(t.text);
    return out;
}

TEST(Fold, LowersAndDropsAccentsAndEmojis) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"Amanhã", "amanha"},      {"REUNIÃO", "reuniao"},
        {"Saúde", "saude"},        {"ÇÉÊÍÓÔÕÚÜàèì", "ceeiooouuaei"},
        {"café ☕️", "cafe "}, {"pão 🛒", "pao "},
        {"d’água", "d'agua"},      {"a\u0301gua", "agua"},  // decomposed accent
    };
    for (const auto& c : cases) EXPECT_EQ(fold(c.in), c.out) << c.in;
}

// A hyphen stays inside "2-3" but splits after an hour, so "10h-11h" gives "10h", "-" and "11h". A
// comma likewise holds between digits ("1,5h") and splits between words ("pão,leite").
TEST(Tokenize, KeepsWordsAndNumbersWhole) {
    const struct {
        std::string in;
        std::vector<std::string> tokens;
    } cases[] = {
        {"ligar pro João, às 15:30", {"ligar", "pro", "João", ",", "às", "15:30"}},
        {"1,5h ou 1.5h ou 1h30min", {"1,5h", "ou", "1.5h", "ou", "1h30min"}},
        {"mandar e-mail d'água", {"mandar", "e-mail", "d'água"}},
        {"segunda-feira 15/03", {"segunda-feira", "15/03"}},
        {"10h-11h e 2-3", {"10h", "-", "11h", "e", "2-3"}},
        {"pão,leite", {"pão", ",", "leite"}},
        {"1. comprar", {"1", ".", "comprar"}},
        {"#casa limpar", {"#casa", "limpar"}},
        {"# não é tag", {"#", "não", "é", "tag"}},
        {"🛒comprar🛒pão", {"comprar", "pão"}},
        {"•\tlista\u00a0nbsp", {"•", "lista", "nbsp"}},
    };
    for (const auto& c : cases) EXPECT_EQ(texts(tokenize(c.in)), c.tokens) << c.in;
}

TEST(Tokenize, RemembersSpacingSoJoinRebuildsTheText) {
    for (const std::string text : {"Comprar pão, leite e ovos", "Reunião (1h)", "e-mail: ok!"}) {
        EXPECT_EQ(join(tokenize(text)), text);
    }
    // An emoji between two words keeps them apart.
    EXPECT_EQ(join(tokenize("comprar🛒pão")), "comprar pão");
}

TEST(Tokenize, DropsInvalidUtf8SoTitlesStayValid) {
    // FF and FE never occur in UTF-8, C3 needs a continuation byte that "(" is not, and E2 82 is a
    // three-byte character cut short.
    const std::string broken = "comprar p\xC3\x28o \xFF\xFE leite \xE2\x82";
    const Tokens tokens = tokenize(broken);
    for (const Token& t : tokens) {
        EXPECT_EQ(t.text.find('\xFF'), std::string::npos);
        EXPECT_EQ(t.text.find('\xC3'), std::string::npos);
    }
    EXPECT_EQ(join(tokens), "comprar p(o leite");
}

TEST(Capitalize, UppercasesOnlyTheFirstLetter) {
    EXPECT_EQ(capitalize("comprar pão"), "Comprar pão");
    EXPECT_EQ(capitalize("ônibus"), "Ônibus");
    EXPECT_EQ(capitalize("é hoje"), "É hoje");
    EXPECT_EQ(capitalize("iPhone novo"), "IPhone novo");
    EXPECT_EQ(capitalize("3 livros"), "3 livros");
    EXPECT_EQ(capitalize(""), "");
}

TEST(SplitLines, AcceptsEveryLineBreak) {
    // "\r\n" counts as one break, while "\r\r" counts as two and leaves the empty line between "c"
    // and "d".
    const std::vector<std::string_view> expected = {"a", "b", "c", "", "d"};
    EXPECT_EQ(split_lines("a\nb\r\nc\r\rd"), expected);
}

TEST(StartsPhrase, MatchesFoldedWordsInOrder) {
    const Tokens t = tokenize("Depois de Amanhã cedo");
    EXPECT_TRUE(starts_phrase(t, 0, "depois de amanha"));
    EXPECT_FALSE(starts_phrase(t, 1, "depois de amanha"));
    // The tokens run out after "cedo", so a phrase longer than what is left must fail.
    EXPECT_FALSE(starts_phrase(t, 2, "amanha cedo tarde"));
    EXPECT_EQ(phrase_length("depois de amanha"), 3u);
}

}  // namespace
}  // namespace velmirano::assistant

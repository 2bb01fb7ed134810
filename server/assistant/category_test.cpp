#include "assistant/category.hpp"

#include <gtest/gtest.h>

namespace velmirano::assistant {
namespace {

TEST(FindCategory, HeaderThenUsersCategoryThenKeywordsThenGeral) {
    const std::vector<std::string> mine = {"Trabalho", "Faculdade", "Vida Pessoal", "saude"};
    const struct {
        std::string text;
        std::string header;
        std::vector<std::string> categories;
        std::string group;
    } cases[] = {
        {"revisar relatório", "Casa", mine, "Casa"},
        {"resumo pra faculdade", "", mine, "Faculdade"},
        {"RESUMO PRA FACULDADE", "", mine, "Faculdade"},
        {"coisas da vida pessoal", "", mine, "Vida Pessoal"},
        {"trabalho da faculdade", "", mine, "Faculdade"},
        {"limpar #casa", "", mine, "Casa"},
        {"limpar #faculdade", "", mine, "Faculdade"},
        {"reunião com cliente", "", {}, "Trabalho"},
        {"reuniao com cliente", "", {}, "Trabalho"},
        {"revisar relatoio", "", {}, "Trabalho"},
        {"estudar pra prova", "", {}, "Estudo"},
        {"ler o livro", "", {}, "Estudo"},
        {"comprar pão no mercado", "", {}, "Pessoal"},
        {"presente da Ju", "", {}, "Pessoal"},
        {"academia", "", {}, "Saúde"},
        {"acadeima", "", {}, "Saúde"},
        {"tomar remédio", "", mine, "saude"},
        {"ir ao médico", "", {"Estudos", "Health"}, "Health"},
        {"comprar remédio na farmácia", "", {}, "Saúde"},
        {"ler o relatório do cliente", "", {}, "Trabalho"},
        {"ligar pro João", "", mine, "Geral"},
        {"", "", mine, "Geral"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_category(tokenize(c.text), c.header, c.categories), c.group) << c.text;
    }
}

TEST(CategoryNamed, ReadsAWholeHeaderLine) {
    const std::vector<std::string> mine = {"Faculdade", "Saude", "Side project"};
    EXPECT_EQ(category_named(tokenize("faculdade"), mine), "Faculdade");
    EXPECT_EQ(category_named(tokenize("SIDE PROJECT"), mine), "Side project");
    EXPECT_EQ(category_named(tokenize("Saúde"), mine), "Saude");
    EXPECT_EQ(category_named(tokenize("saude"), {}), "Saúde");
    EXPECT_EQ(category_named(tokenize("#casa"), {}), "Casa");
    EXPECT_EQ(category_named(tokenize("Familia"), {}), "Família");
    EXPECT_EQ(category_named(tokenize("comprar pão"), mine), std::nullopt);
    EXPECT_EQ(category_named(tokenize(""), mine), std::nullopt);
}

TEST(OneTypoApart, AllowsOneEditOrSwap) {
    EXPECT_TRUE(one_typo_apart("relatorio", "relatoio"));  // a letter missing
    EXPECT_TRUE(one_typo_apart("academia", "acadeima"));   // two letters swapped
    EXPECT_TRUE(one_typo_apart("dentista", "dentisto"));   // one letter changed
    EXPECT_TRUE(one_typo_apart("mercado", "mercadoo"));    // one letter more
    EXPECT_FALSE(one_typo_apart("mercado", "mecrdao"));
    EXPECT_FALSE(one_typo_apart("reuniao", "reunioes"));
}

}  // namespace
}  // namespace velmirano::assistant

/*
 * Checks how a task text gets its category, mostly with tables of a text, the lists it is read
 * against and the expected name. The texts to be placed go through tokenize first, so its tokens
 * and the lexicon are exercised together with the choice itself. Between them the cases pin the
 * order of precedence: header, category named in the text, what was taught, lexicon field, then
 * "Geral". Names are compared exactly, accents and capitals included, so a row also fixes whose
 * spelling is returned.
 */
#include "assistant/category.hpp"

#include <gtest/gtest.h>

namespace velmirano::assistant {
namespace {

// Many rows let two rules compete. "revisar relatório" has a work word but the header "Casa" wins;
// "trabalho da faculdade" names two of the user's categories and the longer, "Faculdade" (9
// letters against 8), is taken. "limpar #casa" gives "Casa" though the list lacks it, and the
// misspelt "relatoio" and "acadeima" still reach their lexicon field.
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
    // EXPECT_EQ lets the loop go on after a failure, and the streamed text tells which row it was.
    for (const auto& c : cases) {
        EXPECT_EQ(find_category(tokenize(c.text), c.header, c.categories), c.group) << c.text;
    }
}

// The header is empty and nothing is taught, so a row rests on the text and the list alone. "nadar
// 1 km" is "Saúde" with no list, but "saúde" when the user spells it so.
TEST(FindCategory, LexiconFieldGoesToTheUsersCategoryForIt) {
    // This list has no name for money, shopping or leisure, so those fields fall to the built-in
    // groups: "pagar o boleto da luz" gives "Finanças" and "comprar pão" gives "Pessoal", neither
    // of them in the list.
    const std::vector<std::string> corpus_user = {"Trabalho", "Faculdade", "Casa", "Saude"};
    // One synonym for each of the ten fields. Exercise ("Treino") and health ("Médico") have names
    // of their own here, so "correr 5 km" and "marcar dentista" part, while both go to "Saude" in
    // the list above.
    const std::vector<std::string> other_names = {"Serviço",     "Lar",   "Contas",  "Médico",
                                                  "Treino",      "Curso", "Recados", "Amigos",
                                                  "Autocuidado", "Hobby"};
    const struct {
        std::string text;
        std::vector<std::string> categories;
        std::string group;
    } cases[] = {
        // Each field, with the corpus user's names and the built-in groups behind them.
        {"lavar a louça", corpus_user, "Casa"},
        {"desentupir a pia do banheiro", corpus_user, "Casa"},
        {"podar as roseiras", corpus_user, "Casa"},
        {"responder o cliente", corpus_user, "Trabalho"},
        {"revisar o contrato do fornecedor", corpus_user, "Trabalho"},
        {"estudar para a prova", corpus_user, "Faculdade"},
        {"fazer o fichamento de sociologia", corpus_user, "Faculdade"},
        {"marcar dentista", corpus_user, "Saude"},
        {"renovar a receita do anticoncepcional", corpus_user, "Saude"},
        {"correr 5 km", corpus_user, "Saude"},
        {"pagar o boleto da luz", corpus_user, "Finanças"},
        {"declarar o imposto de renda", corpus_user, "Finanças"},
        {"comprar pão", corpus_user, "Pessoal"},
        {"ligar pra vó", corpus_user, "Pessoal"},
        {"fazer as unhas", corpus_user, "Pessoal"},
        {"ver um filme com a galera", corpus_user, "Pessoal"},
        {"resolver aquilo do Marcos", corpus_user, "Geral"},
        // The same fields under synonyms of the user's own.
        {"lavar a louça", other_names, "Lar"},
        {"responder o cliente", other_names, "Serviço"},
        {"pagar o boleto da luz", other_names, "Contas"},
        {"marcar dentista", other_names, "Médico"},
        {"correr 5 km", other_names, "Treino"},
        {"estudar para a prova", other_names, "Curso"},
        {"comprar pão", other_names, "Recados"},
        {"visitar a tia", other_names, "Amigos"},
        {"fazer as unhas", other_names, "Autocuidado"},
        {"maratonar a série nova", other_names, "Hobby"},
        // Exercise falls back to the user's health category, then to "Saúde".
        {"treino de perna", {"Saúde", "Casa"}, "Saúde"},
        {"nadar 1 km", {}, "Saúde"},
        {"nadar 1 km", {"saúde"}, "saúde"},
        {"fazer faxina", {}, "Pessoal"},
        {"fazer faxina", {"pessoal"}, "pessoal"},
        // A word in two fields: the other words decide, else the earlier field.
        {"assar um bolo", corpus_user, "Casa"},
        {"comprar bolo", corpus_user, "Pessoal"},
        {"revisar a matéria de química", corpus_user, "Faculdade"},
        {"revisar o relatório", corpus_user, "Trabalho"},
        {"comprar remédio na farmácia", corpus_user, "Saude"},
        {"trocar a lâmpada da sala", corpus_user, "Casa"},
        // Phrases and plurals.
        {"trocar a caixa de areia", corpus_user, "Casa"},
        {"responder os clientes", corpus_user, "Trabalho"},
        {"lavar os lençóis", corpus_user, "Casa"},
        // "trabalho de história" is schoolwork, not the job.
        {"trabalho de história", corpus_user, "Faculdade"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_category(tokenize(c.text), "", c.categories), c.group) << c.text;
    }
}

// Taught lemmas are summed per category, a noun as 2 and a verb as 1, before the lexicon is asked.
// "dar ração e podar a cerca" gives Sítio 2 and Casa 1. A header or a category named in the text
// overrides the sum: in "podar a árvore do sítio" the taught verb alone would say Casa.
TEST(FindCategory, WhatThePersonTaughtWinsOverTheLexicon) {
    const std::vector<std::string> mine = {"Trabalho", "Casa", "Sítio", "Pessoal"};
    // Taught by moving "Podar a roseira" to Casa and "Comprar ração do Thor" to Sítio.
    LearnedCategories learned;
    // The keys have to be the folded lemmas teaching_lemmas returns, since a task's words are
    // looked up in that form; a key such as "ração" would not be found.
    for (const auto& lemma : teaching_lemmas("Podar a roseira")) learned[lemma] = "Casa";
    for (const auto& lemma : teaching_lemmas("Comprar ração do Thor")) learned[lemma] = "Sítio";
    const struct {
        std::string text;
        std::string header;
        std::string group;
    } cases[] = {
        {"podar a cerca viva", "", "Casa"},              // the verb teaches
        {"podaram as roseiras", "", "Casa"},             // the noun, in the plural
        {"comprar ração", "", "Sítio"},                  // the noun, not the light verb
        {"comprar pão", "", "Pessoal"},                  // "comprar" taught nothing
        {"podar a árvore do sítio", "", "Sítio"},        // a category named in the task
        {"podar a cerca viva", "Trabalho", "Trabalho"},  // a header above it
        {"dar ração e podar a cerca", "", "Sítio"},      // a noun outweighs a verb
        {"dar ração e podar a roseira", "",
         "Casa"},  // the roseira (2) and podar (1) beat ração (2)
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_category(tokenize(c.text), c.header, mine, learned), c.group) << c.text;
    }
    // Another person, who taught nothing, gets the lexicon's answer.
    EXPECT_EQ(find_category(tokenize("comprar ração"), "", mine), "Casa");
}

// The result keeps the order of the title and folds its words: "Comprar 2 sacos de ração" gives
// "saco" and "racao", without the number, the "de" or the light verb.
TEST(TeachingLemmas, NounsAndVerbsThatSayWhereATaskBelongs) {
    EXPECT_EQ(teaching_lemmas("Podar a roseira"), (std::vector<std::string>{"podar", "roseira"}));
    EXPECT_EQ(teaching_lemmas("Comprar 2 sacos de ração"),
              (std::vector<std::string>{"saco", "racao"}));
    EXPECT_EQ(teaching_lemmas("Ligar pro Dr. Paulo"), (std::vector<std::string>{"paulo"}));
    EXPECT_EQ(teaching_lemmas("Fazer as coisas"), std::vector<std::string>{});
}

// The user's own spelling goes before the usual one: "Saúde" returns the listed "Saude", while
// "saude" with no list returns "Saúde".
TEST(CategoryNamed, ReadsAWholeHeaderLine) {
    const std::vector<std::string> mine = {"Faculdade", "Saude", "Side project"};
    EXPECT_EQ(category_named(tokenize("faculdade"), mine), "Faculdade");
    EXPECT_EQ(category_named(tokenize("SIDE PROJECT"), mine), "Side project");
    EXPECT_EQ(category_named(tokenize("Saúde"), mine), "Saude");
    EXPECT_EQ(category_named(tokenize("saude"), {}), "Saúde");
    EXPECT_EQ(category_named(tokenize("#casa"), {}), "Casa");
    EXPECT_EQ(category_named(tokenize("Familia"), {}), "Família");
    EXPECT_EQ(category_named(tokenize("Estudos"), {"Estudo"}), "Estudo");
    // A line that names no category gives nullopt, not the fallback "Geral", so a caller can tell
    // a task or an empty line from a header.
    EXPECT_EQ(category_named(tokenize("comprar pão"), mine), std::nullopt);
    EXPECT_EQ(category_named(tokenize(""), mine), std::nullopt);
}

TEST(OneTypoApart, AllowsOneEditOrSwap) {
    EXPECT_TRUE(one_typo_apart("relatorio", "relatoio"));  // a letter missing
    EXPECT_TRUE(one_typo_apart("academia", "acadeima"));   // two letters swapped
    EXPECT_TRUE(one_typo_apart("dentista", "dentisto"));   // one letter changed
    EXPECT_TRUE(one_typo_apart("mercado", "mercadoo"));    // one letter more
    EXPECT_FALSE(one_typo_apart("mercado", "mecrdao"));
    // The lengths differ by one, but no single insertion turns "reuniao" into "reunioes", so this
    // plural does not pass as a typo.
    EXPECT_FALSE(one_typo_apart("reuniao", "reunioes"));
}

}  // namespace
}  // namespace velmirano::assistant

#include "assistant/morphology.hpp"

#include <gtest/gtest.h>

namespace velmirano::assistant {
namespace {

// The tests read Debian's dictionary, as the server does.
const Morphology& dictionary() {
    return shared_morphology();
}

TEST(Morphology, LoadsDebiansDictionary) {
    EXPECT_TRUE(dictionary().loaded());
    EXPECT_TRUE(dictionary().is_word("farmácia"));
    EXPECT_TRUE(dictionary().is_word("lavei"));
    EXPECT_FALSE(dictionary().is_word("farmacia"));
}

TEST(Morphology, VerbFormsGiveTheirInfinitive) {
    const std::pair<const char*, const char*> cases[] = {
        // regular verbs, several persons and tenses
        {"lavo", "lavar"},
        {"lavei", "lavar"},
        {"lavamos", "lavar"},
        {"lavando", "lavar"},
        {"despacho", "despachar"},
        {"compro", "comprar"},
        {"vendi", "vender"},
        {"abrimos", "abrir"},
        {"Ligo", "ligar"},
        {"paguei", "pagar"},
        // irregular verbs
        {"fiz", "fazer"},
        {"faço", "fazer"},
        {"farei", "fazer"},
        {"trouxe", "trazer"},
        {"trago", "trazer"},
        {"posso", "poder"},
        {"pude", "poder"},
        {"quis", "querer"},
        {"queria", "querer"},
        {"tenho", "ter"},
        {"tinha", "ter"},
        {"vou", "ir"},
        {"vamos", "ir"},
        {"fui", "ir"},
        {"ponho", "pôr"},
        {"pus", "pôr"},
        {"dei", "dar"},
        {"vejo", "ver"},
        {"estive", "estar"},
        {"disse", "dizer"},
        {"venho", "vir"},
        // the infinitive itself
        {"ligar", "ligar"},
        {"pôr", "pôr"},
        {"ir", "ir"},
    };
    for (const auto& [word, infinitive] : cases) {
        EXPECT_EQ(dictionary().infinitive(word).value_or("-"), infinitive) << word;
    }
}

TEST(Morphology, NounsAreNoVerbs) {
    for (const char* word : {"mulher", "dentista", "pães", "hoje", "por"}) {
        EXPECT_FALSE(dictionary().infinitive(word)) << word;
    }
    // A noun that shares its letters with a participle is no finite verb form.
    EXPECT_FALSE(dictionary().is_finite_verb("mercado"));
    EXPECT_TRUE(dictionary().is_finite_verb("lavei"));
}

TEST(Morphology, PluralsGiveTheirSingular) {
    const std::pair<const char*, const char*> cases[] = {
        {"pães", "pão"},    {"carros", "carro"}, {"ovos", "ovo"},
        {"flores", "flor"}, {"limões", "limão"}, {"farmácia", "farmácia"},
    };
    for (const auto& [word, singular] : cases) {
        EXPECT_EQ(dictionary().singular(word), singular) << word;
    }
}

TEST(Morphology, LemmasOfAWordListEveryReading) {
    EXPECT_EQ(dictionary().lemma("lavei"), "lavar");
    EXPECT_EQ(dictionary().lemma("carros"), "carro");
    EXPECT_EQ(dictionary().lemma("mercado"), "mercado");
    EXPECT_EQ(dictionary().lemmas("mercado"), (std::vector<std::string>{"mercado", "mercar"}));
    EXPECT_EQ(dictionary().lemmas("Carros"), (std::vector<std::string>{"carros", "carro"}));
}

TEST(Morphology, CorrectsWhenOneSpellingFits) {
    const std::pair<const char*, const char*> cases[] = {
        // accents restored
        {"farmacia", "farmácia"},
        {"fogao", "fogão"},
        {"pao", "pão"},
        {"ligacao", "ligação"},
        {"remedio", "remédio"},
        {"onibus", "ônibus"},
        {"acucar", "açúcar"},
        {"agua", "água"},
        {"medico", "médico"},
        // stretched letters
        {"limparrr", "limpar"},
        {"fogãooo", "fogão"},
        {"lavarrr", "lavar"},
        // one slip
        {"ligarr", "ligar"},
    };
    for (const auto& [typed, spelled] : cases) {
        EXPECT_EQ(dictionary().correction(typed).value_or("-"), spelled) << typed;
    }
}

TEST(Morphology, HearsAnInfinitiveWithoutItsFinalR) {
    EXPECT_EQ(dictionary().heard_infinitive("limpa").value_or("-"), "limpar");
    EXPECT_EQ(dictionary().heard_infinitive("vendê").value_or("-"), "vender");
    EXPECT_EQ(dictionary().heard_infinitive("arrumá").value_or("-"), "arrumar");
    EXPECT_FALSE(dictionary().heard_infinitive("mesa"));
    // The first person of a verb in -ar keeps its stem; everyday irregular verbs come first.
    EXPECT_EQ(dictionary().infinitive("começo").value_or("-"), "começar");
    EXPECT_EQ(dictionary().infinitive("posso").value_or("-"), "poder");
}

TEST(Morphology, LeavesAloneWhatItCannotBeSureOf) {
    for (const char* word : {
             "lavar",     // a word already
             "esta",      // a word already, though "está" is one too
             "ana",       // a name typed in lower case
             "review",    // English
             "call",      // English
             "deploy",    // English
             "pra",       // spoken Portuguese the dictionary knows
             "Farmacia",  // capitalised: the caller keeps names as typed
             "12h",       // not letters
         }) {
        EXPECT_FALSE(dictionary().correction(word)) << word;
    }
}

TEST(Morphology, WithoutTheFilesEveryWordIsAsTyped) {
    const Morphology none("/nonexistent/pt_BR");
    EXPECT_FALSE(none.loaded());
    EXPECT_FALSE(none.is_word("casa"));
    EXPECT_FALSE(none.infinitive("lavei"));
    EXPECT_FALSE(none.correction("farmacia"));
    EXPECT_EQ(none.lemma("Carros"), "carros");
}

}  // namespace
}  // namespace velmirano::assistant

// The clause grammar seen through whole messages: the titles it gives.
#include <gtest/gtest.h>

#include "assistant/assistant.hpp"

namespace velmirano::assistant {
namespace {

// Runs a whole message through analyze and keeps just the titles, in the order of the reply.
// Groups, starts, sizes and the reply text are dropped, so a mistake there passes unseen by the
// tests that go through here.
std::vector<std::string> titles_of(const std::string& message) {
    AssistantContext ctx;
    // The other fields of the context keep their defaults, so these cases must not depend on a
    // current time, a routine or a calendar.
    ctx.categories = {"Casa", "Trabalho"};
    std::vector<std::string> out;
    for (const PlannedTask& t : analyze(message, ctx).tasks) out.push_back(t.draft.title);
    return out;
}

// The titles are compared as a whole vector, so order, count and duplicates matter, and an empty
// list demands that the message give no task.
struct Case {
    std::string in;
    std::vector<std::string> titles;
};

void expect_titles(std::initializer_list<Case> cases) {
    // A failed EXPECT_EQ lets the loop go on, so one run shows each wrong case of the list. They
    // all fail at this same line, which is why the message is streamed in to tell them apart.
    for (const Case& c : cases) EXPECT_EQ(titles_of(c.in), c.titles) << c.in;
}

// Person and subject vary ("eu lavo", "a gente pinta", "nós varremos") and the title is the same
// infinitive, with subject and day gone. In "vou no correio" no other verb follows, so "vou" is
// itself the task and becomes "Ir".
TEST(Clauses, ConjugatedVerbsBecomeTheInfinitive) {
    expect_titles({
        {"amanhã eu lavo o carro", {"Lavar o carro"}},
        {"despacho a encomenda amanhã", {"Despachar a encomenda"}},
        {"sexta eu entrego o projeto", {"Entregar o projeto"}},
        {"a gente pinta o portão no sábado", {"Pintar o portão"}},
        {"domingo nós varremos o quintal", {"Varrer o quintal"}},
        {"hoje eu faço o bolo da vovó", {"Fazer o bolo da vovó"}},
        {"vou no correio", {"Ir no correio"}},
    });
}

// Past events, states and feelings give nothing, but they must not swallow a task beside them:
// "consertei a pia, agora preciso secar o chão" still yields the second half. A day alone makes no
// task either, as "a Luana chega sábado" shows.
TEST(Clauses, WhatWasDoneIsNoTask) {
    expect_titles({
        {"consertei a pia, agora preciso secar o chão", {"Secar o chão"}},
        {"fui ao banco ontem", {}},
        {"o cano estourou e a cozinha alagou", {}},
        {"tomei um café e fui trabalhar", {}},
        {"a Luana chega sábado. arrumar o quarto", {"Arrumar o quarto"}},
        {"minha filha tem prova amanhã", {}},
        {"me sentindo meio perdido hoje. ligar pro orientador", {"Ligar pro orientador"}},
        {"três clientes reclamando. revisar o layout", {"Revisar o layout"}},
        {"cansaço total hoje. preciso lavar a louça", {"Lavar a louça"}},
        {"que raiva do meu chefe. mandar o relatório", {"Mandar o relatório"}},
        {"ansiosa com a entrevista, passar a camisa", {"Passar a camisa"}},
    });
}

// The same "é" goes both ways: followed by a day it leaves its subject as the title, followed by a
// quality or a clause it gives no task.
TEST(Clauses, WhatIsOnADayIsAnAppointmentNotAState) {
    expect_titles({
        {"o aniversário da Gabi é sábado", {"O aniversário da Gabi"}},
        {"a prova é difícil", {}},
        {"o problema é que não tenho tempo", {}},
    });
}

// Forms such as "limpa", "compra" and "marca" are also finite verbs, so the lead-in before them is
// what makes them infinitives here. "tenho prova" is the counterweight: without "que" after
// "tenho", "prova" must not turn into "Provar".
TEST(Clauses, AnInfinitiveTypedWithoutItsFinalRIsTheVerb) {
    expect_titles({
        {"preciso lavá o banheiro", {"Lavar o banheiro"}},
        {"tenho que arrumá a cozinha", {"Arrumar a cozinha"}},
        {"tenhu q limpa o forno", {"Limpar o forno"}},
        {"vo compra um presente", {"Comprar um presente"}},
        {"mano preciso marca o barbeiro", {"Marcar o barbeiro"}},
        {"era pra ter pagado o IPVA", {"Pagar o IPVA"}},
        // A noun where a noun may stand stays one.
        {"tenho prova de cálculo amanhã", {"Prova de cálculo"}},
    });
}

// "sexta o forno" has an object but no verb, so it borrows "limpar" from the part before. "domingo
// 2h" has not even an object and repeats the whole task, which means two equal titles must both
// survive. "à tarde" after "estudar 2h" brings no new day or size and must not open a second task.
TEST(Clauses, AVerbLeftOutOfTheSecondPartIsTheFirstOnes) {
    expect_titles({
        {"amanhã limpar a geladeira, sexta o forno", {"Limpar a geladeira", "Limpar o forno"}},
        {"lavar a louça hoje e amanhã a roupa", {"Lavar a louça", "Lavar a roupa"}},
        {"amanhã 7h corrida e 18h dentista", {"Corrida", "Dentista"}},
        {"sábado pedalar 1h, domingo 2h", {"Pedalar", "Pedalar"}},
        {"amanhã estudar 2h, à tarde", {"Estudar"}},
    });
}

// Each lead-in is put before the same task, and the expected vector holds one title. That catches
// a lead-in left in the title as well as one split off as a task of its own.
TEST(Clauses, LeadInsAreReadByTheirRoleInAnyPersonAndTense) {
    for (const char* lead : {"preciso",
                             "precisava",
                             "precisaríamos",
                             "tenho que",
                             "tinha q",
                             "teremos que",
                             "vou",
                             "iria",
                             "queria",
                             "quero",
                             "devia",
                             "deveríamos",
                             "a gente podia",
                             "não posso esquecer de",
                             "n esquecer de",
                             "lembrar de",
                             "me lembra de",
                             "tô precisando",
                             "estava pensando em",
                             "vou ter que",
                             "acho que preciso",
                             "preciso que você me lembre de",
                             "bora",
                             "uai, carece de",
                             "carece de eu",
                             "seria bom eu",
                             "é melhor a gente",
                             "tenho obrigação de",
                             "preciso urgentemente",
                             "axo q preciso",
                             "era pra eu",
                             "tava pra"}) {
        // The std::string conversion is needed because two C strings cannot be joined with +.
        EXPECT_EQ(titles_of(std::string(lead) + " consertar a torneira"),
                  std::vector<std::string>{"Consertar a torneira"})
            << lead;
    }
    // Going somewhere, or a guess about the world, leads in to nothing.
    EXPECT_EQ(titles_of("vou ao dentista"), std::vector<std::string>{"Ir ao dentista"});
    // "acho que" also opens a lead-in from the list above, "acho que preciso", so it cannot be
    // enough by itself to make a task of what follows.
    EXPECT_TRUE(titles_of("acho que vai chover").empty());
}

// The asker and the verb of asking both leave the title. "Dr. Ramires pediu que eu" also needs its
// dot read as part of the abbreviation, or the lead-in would be cut in two.
TEST(Clauses, SomeoneElseAskingLeadsInToTheTask) {
    for (const char* lead :
         {"minha mãe pediu pra eu", "Dr. Ramires pediu que eu", "a síndica me pediu pra",
          "o chefe mandou eu", "a Ana pediu pra gente"}) {
        EXPECT_EQ(titles_of(std::string(lead) + " consertar a torneira"),
                  std::vector<std::string>{"Consertar a torneira"})
            << lead;
    }
    // What was asked for, with no task of mine in it, is news.
    EXPECT_TRUE(titles_of("o João pediu o relatório").empty());
}

// Reasons, conditions, hedges, rough sizes and recurrences go, wherever they stand in the
// sentence. "estudar para a prova" guards the other side: its "para" opens a complement the title
// needs, so cutting at each such word would lose part of the task.
TEST(Clauses, DiscourseMarkersAndAdjunctsLeaveTheTitle) {
    expect_titles({
        {"Primeiro trocar a lâmpada da garagem", {"Trocar a lâmpada da garagem"}},
        {"enfim, agora responder o síndico", {"Responder o síndico"}},
        {"trocar a lâmpada da garagem porque queimou", {"Trocar a lâmpada da garagem"}},
        {"regar a horta pq o sol tá forte", {"Regar a horta"}},
        {"comprar o presente da Lívia, que ela faz aniversário", {"Comprar o presente da Lívia"}},
        {"se sobrar tempo, encerar o piso", {"Encerar o piso"}},
        {"encerar o piso se der", {"Encerar o piso"}},
        {"encerar o piso, acho", {"Encerar o piso"}},
        {"talvez encerar o piso", {"Encerar o piso"}},
        {"encerar o piso, coisa de 40 min", {"Encerar o piso"}},
        {"amanhã encerar o piso, coisa de 40 min", {"Encerar o piso"}},
        {"ajustar a barra da calça, uns 15 minutinhos", {"Ajustar a barra da calça"}},
        {"ler o contrato, uns 20 min no máximo", {"Ler o contrato"}},
        {"estudar para a prova", {"Estudar para a prova"}},
        {"encerar o piso todo mês", {"Encerar o piso"}},
        {"encerar o piso de 15 em 15 dias", {"Encerar o piso"}},
    });
}

// The shared verb is repeated before each complement, along with what belongs to it: "mandar
// convite" and "tirar o pó" are carried over whole, not just "mandar" and "tirar".
TEST(Clauses, AVerbOverSeparateComplementsGivesOneTaskEach) {
    expect_titles({
        {"regar a horta, o jardim e os vasos da varanda",
         {"Regar a horta", "Regar o jardim", "Regar os vasos da varanda"}},
        {"passar na lotérica e no chaveiro", {"Passar na lotérica", "Passar no chaveiro"}},
        {"mandar convite pra Bia e pro Caio",
         {"Mandar convite pra Bia", "Mandar convite pro Caio"}},
        {"tirar o pó da estante e da cômoda", {"Tirar o pó da estante", "Tirar o pó da cômoda"}},
        {"treinar violão 30 min e teclado 20 min", {"Treinar violão", "Treinar teclado"}},
        {"limpar tanto o forno quanto o micro-ondas", {"Limpar o forno", "Limpar o micro-ondas"}},
    });
}

// The reverse of the test before it. A repeated preposition or determiner is not enough to split:
// "taxa de água e de esgoto" stays whole where "o pó da estante e da cômoda" does not, and so does
// "meus tios e meus primos".
TEST(Clauses, OneCompoundObjectStaysOneTask) {
    expect_titles({
        {"comprar pão e leite", {"Comprar pão e leite"}},
        {"comprar farinha, fermento e ovos", {"Comprar farinha, fermento e ovos"}},
        {"almoçar com meus tios e meus primos", {"Almoçar com meus tios e meus primos"}},
        {"pagar taxa de água e de esgoto", {"Pagar taxa de água e de esgoto"}},
    });
}

// Splitting must hand each part its own minutes, 30 and 20, rather than give both the first size
// or the sum of 50. This calls analyze directly because titles_of drops the estimate.
TEST(Clauses, EachComplementKeepsItsOwnSize) {
    AssistantContext ctx;
    std::vector<std::optional<int>> sizes;
    for (const PlannedTask& t : analyze("treinar violão 30 min e teclado 20 min", ctx).tasks) {
        sizes.push_back(t.draft.estimate);
    }
    // The outer parentheses keep the macro from taking the comma in {30, 20} as the start of
    // another argument.
    EXPECT_EQ(sizes, (std::vector<std::optional<int>>{30, 20}));
}

// "etc. e lixar a porta" does give two tasks, with the dot kept in the first title. The last case
// holds the opposite rule, that a dot after an ordinary word still ends the sentence.
TEST(Clauses, AbbreviationsNeverEndASentence) {
    expect_titles({
        {"consulta com a dra. Sônia", {"Consulta com a dra. Sônia"}},
        {"buscar o terno na av. Paulista", {"Buscar o terno na av. Paulista"}},
        {"ligar pro sr. Osvaldo sobre o aluguel", {"Ligar pro sr. Osvaldo sobre o aluguel"}},
        {"aula com o prof. Lima", {"Aula com o prof. Lima"}},
        {"comprar pregos, cola etc. e lixar a porta",
         {"Comprar pregos, cola etc.", "Lixar a porta"}},
        {"lavar a louça. Depois varrer a sala", {"Lavar a louça", "Varrer a sala"}},
    });
}

// Ticks count before or after the text, but "✅" alone is no tick: "✅ varrer a sala" stays open,
// and it takes "feito" beside it to make the item done. Other emoji and numbers are mere bullets
// and leave the title.
TEST(Clauses, TickedItemsGiveNoDraft) {
    expect_titles({
        {"[x] lavar a louça\n[ ] varrer a sala", {"Varrer a sala"}},
        {"- [X] lavar a louça\n- varrer a sala", {"Varrer a sala"}},
        {"✔ lavar a louça\n• varrer a sala", {"Varrer a sala"}},
        {"lavar a louça ✓\nvarrer a sala", {"Varrer a sala"}},
        {"✅ feito: lavar a louça\n✅ varrer a sala", {"Varrer a sala"}},
        {"- lavar a louça ✅ feito\n- varrer a sala", {"Varrer a sala"}},
        {"1. lavar a louça\n2. varrer a sala", {"Lavar a louça", "Varrer a sala"}},
        {"🧹 varrer a sala\n🧺 estender a roupa", {"Varrer a sala", "Estender a roupa"}},
    });
}

// Accents and stretched letters are mended in ordinary words, while "Lucia", "Conceicao" and
// "Jose" keep their missing accents. Both happen within one title, so the choice is made per word
// and not per message.
TEST(Clauses, TitlesTakeTheDictionarysSpellingButNamesStayAsTyped) {
    expect_titles({
        {"levar a Lucia na farmacia", {"Levar a Lucia na farmácia"}},
        {"limparrr o fogãooo", {"Limpar o fogão"}},
        {"marcar o medico da Conceicao", {"Marcar o médico da Conceicao"}},
        {"ligar pro Jose sobre o portao", {"Ligar pro Jose sobre o portão"}},
    });
}

}  // namespace
}  // namespace velmirano::assistant

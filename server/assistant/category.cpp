#include "assistant/category.hpp"

#include <array>
#include <cstdlib>

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

enum Cat { work, study, health, finance, personal, cat_count };

struct Known {
    std::string_view display;
    std::array<std::string_view, 5> folded;  // names the user may already use for it
};

// In tie-break order.
constexpr std::array<Known, cat_count> keyword_categories = {{
    {"Trabalho", {"trabalho", "trabalhos", "work", "emprego", "servico"}},
    {"Estudo", {"estudo", "estudos", "study", "studies", ""}},
    {"Saúde", {"saude", "health", "", "", ""}},
    {"Finanças", {"financas", "financeiro", "finance", "dinheiro", "contas"}},
    {"Pessoal", {"pessoal", "personal", "", "", ""}},
}};

struct Keyword {
    std::string_view word;  // folded; a trailing '*' matches any ending
    Cat cat;
    int weight;
};

constexpr Keyword keywords[] = {
    {"reuni*", work, 2},
    {"reuniao", work, 2},
    {"relatori*", work, 2},
    {"relatorio", work, 2},
    {"client*", work, 2},
    {"cliente", work, 2},
    {"email", work, 1},
    {"e-mail", work, 1},
    {"emails", work, 1},
    {"e-mails", work, 1},
    {"apresentac*", work, 2},
    {"apresentacao", work, 2},
    {"planilha*", work, 2},
    {"planilha", work, 2},
    {"projeto*", work, 2},
    {"proposta*", work, 2},
    {"chefe", work, 2},
    {"call", work, 2},
    {"deploy", work, 2},
    {"codigo", work, 2},
    {"orcamento*", work, 2},
    {"contrato*", work, 2},
    {"escritorio", work, 2},
    {"trabalho", work, 1},
    {"daily", work, 2},
    {"slide*", work, 2},
    {"fornecedor*", work, 2},
    {"sprint", work, 2},
    {"backlog", work, 2},
    {"jira", work, 2},
    {"meeting", work, 2},
    {"freela", work, 2},

    {"prova*", study, 2},
    {"estud*", study, 2},
    {"estudar", study, 2},
    {"ler", study, 1},
    {"leitura", study, 2},
    {"livro*", study, 2},
    {"aula*", study, 2},
    {"curso*", study, 2},
    {"faculdade", study, 2},
    {"escola", study, 1},
    {"licao", study, 2},
    {"licoes", study, 2},
    {"dever", study, 2},
    {"exercicios", study, 2},
    {"exercicio", health, 2},
    {"tcc", study, 2},
    {"resumo*", study, 2},
    {"materia*", study, 2},
    {"simulado*", study, 2},
    {"vestibular", study, 2},
    {"enem", study, 2},
    {"artigo*", study, 1},
    {"ingles", study, 2},
    {"redacao", study, 2},
    {"capitulo*", study, 2},
    {"apostila*", study, 2},
    {"seminario", study, 3},
    {"monografia", study, 2},
    {"matematica", study, 3},
    {"flashcards", study, 2},

    {"academia", health, 2},
    {"medic*", health, 2},
    {"medico", health, 2},
    {"remedio*", health, 2},
    {"remedio", health, 2},
    {"dentista", health, 2},
    {"consulta", health, 1},
    {"exame*", health, 2},
    {"treino*", health, 2},
    {"treinar", health, 2},
    {"correr", health, 2},
    {"corrida", health, 2},
    {"caminhada", health, 2},
    {"caminhar", health, 2},
    {"yoga", health, 2},
    {"ioga", health, 2},
    {"terapia", health, 2},
    {"psicolog*", health, 2},
    {"vacina*", health, 2},
    {"farmacia", health, 2},
    {"musculacao", health, 2},
    {"natacao", health, 2},
    {"pilates", health, 2},
    {"meditar", health, 2},
    {"meditacao", health, 2},
    {"nutricionista", health, 2},
    {"fisioterapia", health, 2},
    {"fisio", health, 2},
    {"hospital", health, 2},
    {"alongamento", health, 2},
    {"crossfit", health, 2},
    {"pedalar", health, 2},
    {"suplemento*", health, 2},

    {"mercado", personal, 2},
    {"supermercado", personal, 2},
    {"comprar", personal, 1},
    {"compras", personal, 1},
    {"presente*", personal, 2},
    {"feira", personal, 2},
    {"banco", finance, 2},
    {"pagar", finance, 2},
    {"conta", finance, 1},
    {"contas", finance, 1},
    {"boleto*", finance, 3},
    {"casa", personal, 1},
    {"limpar", personal, 1},
    {"lavar", personal, 1},
    {"roupa*", personal, 1},
    {"aniversario", personal, 2},
    {"cozinhar", personal, 1},
    {"faxina", personal, 2},
    {"buscar", personal, 2},
    {"correios", personal, 2},
    {"cachorro", personal, 1},
    {"gato", personal, 1},
    {"pet", personal, 1},
    {"carro", personal, 1},
    {"mae", personal, 1},
    {"pai", personal, 1},
    {"familia", personal, 1},
    {"padaria", personal, 2},
    {"pao", personal, 1},
    {"shopping", personal, 1},
    {"cabelo", personal, 2},
    {"manicure", personal, 2},
    {"aluguel", finance, 2},
    {"lixo", personal, 2},
    {"louca", personal, 2},
    {"passear", personal, 1},
    {"criancas", personal, 2},
    {"filhos", personal, 2},
    {"filho", personal, 2},
    {"leite", personal, 1},
    {"ovos", personal, 1},
    {"arroz", personal, 1},
    {"feijao", personal, 1},
    {"carne", personal, 1},
    {"frutas", personal, 1},
    {"filha", personal, 2},
    {"oficina", personal, 2},
    {"mecanico", personal, 2},

    // Taxes and bills.
    {"imposto*", finance, 3},
    {"irpf", finance, 3},
    {"ipva", finance, 3},
    {"iptu", finance, 3},
    {"declarac*", finance, 2},
    {"fatura*", finance, 3},
    {"condominio", finance, 2},
    {"cartao", finance, 1},
    {"pix", finance, 2},
    {"transferencia", finance, 2},
    {"transferir", finance, 2},
    {"parcela*", finance, 2},
    {"financiamento", finance, 3},
    {"investiment*", finance, 3},
    {"investir", finance, 3},
    {"extrato", finance, 2},
    {"contador", finance, 2},
    {"contadora", finance, 2},
    {"mensalidade", finance, 2},
    {"taxa", finance, 2},
    {"multa", finance, 2},
    {"tarifa", finance, 2},
    {"debito", finance, 2},
    {"emprestimo", finance, 3},
    {"dinheiro", finance, 2},
    {"reembolso", finance, 2},
    {"gastos", finance, 2},

    // School subjects: "trabalho de geografia" and "lista de química" are schoolwork.
    {"geografia", study, 3},
    {"historia", study, 3},
    {"quimica", study, 3},
    {"fisica", study, 3},
    {"biologia", study, 3},
    {"portugues", study, 3},
    {"literatura", study, 3},
    {"filosofia", study, 3},
    {"sociologia", study, 3},
    {"ciencias", study, 3},
    {"calculo", study, 3},
    {"algebra", study, 3},
    {"estatistica", study, 3},
    {"anatomia", study, 3},
    {"bioquimica", study, 3},
    {"gramatica", study, 3},
    {"espanhol", study, 3},
    {"facul", study, 3},
    {"professor*", study, 3},
    {"turma", study, 2},
    {"colegio", study, 3},
    {"universidade", study, 3},
    {"semestre", study, 2},
    {"disciplina", study, 2},
    {"questionario", study, 2},
};

// Well-known category names a header line may use, in their usual spelling.
constexpr std::array<std::string_view, 19> header_names = {
    "Trabalho", "Estudo",   "Estudos",  "Pessoal", "Saúde",     "Casa",   "Lazer",
    "Social",   "Hobby",    "Outro",    "Geral",   "Faculdade", "Escola", "Compras",
    "Família",  "Finanças", "Projetos", "Viagem",  "Outros"};

std::vector<std::string> folded_words(std::string_view name) {
    std::vector<std::string> words;
    for (Token& t : tokenize(name)) {
        if (t.word) words.push_back(std::move(t.norm));
    }
    return words;
}

bool keyword_matches(const Keyword& k, std::string_view w, bool allow_typo) {
    if (k.word.ends_with('*')) {
        const std::string_view stem = k.word.substr(0, k.word.size() - 1);
        return w.starts_with(stem);
    }
    if (w == k.word) return true;
    // A typo is forgiven only in longer words, where it cannot turn one word into another.
    return allow_typo && k.word.size() >= 6 && w.size() >= 5 && w[0] == k.word[0] &&
           one_typo_apart(w, k.word);
}

// The keyword a word is, or else the keyword it is one typo away from.
const Keyword* keyword_for(std::string_view w) {
    for (bool allow_typo : {false, true}) {
        for (const Keyword& k : keywords) {
            if (keyword_matches(k, w, allow_typo)) return &k;
        }
    }
    return nullptr;
}

// The user's category that is this known one under another spelling, if any.
std::optional<std::string> users_name_for(const Known& known,
                                          const std::vector<std::string>& user_categories) {
    for (const std::string& c : user_categories) {
        const std::string f = fold(c);
        for (std::string_view alias : known.folded) {
            if (!alias.empty() && f == alias) return c;
        }
    }
    return std::nullopt;
}

// "trabalho de geografia": a word that names one of the user's categories but, followed by
// "de" and a telling word of another kind, means something else (schoolwork, not the job).
bool other_sense_after(const std::vector<std::string_view>& words, std::size_t end,
                       std::string_view category) {
    if (end + 1 >= words.size()) return false;
    if (words[end] != "de" && words[end] != "da" && words[end] != "do" && words[end] != "das" &&
        words[end] != "dos") {
        return false;
    }
    const Keyword* k = keyword_for(words[end + 1]);
    if (k == nullptr || k->weight < 3) return false;
    for (std::string_view alias : keyword_categories[k->cat].folded) {
        if (!alias.empty() && alias == category) return false;
    }
    return true;
}

std::optional<std::string> user_category_in(Span tokens,
                                            const std::vector<std::string>& user_categories) {
    std::vector<std::string_view> words;
    for (const Token& t : tokens) {
        if (!t.word) continue;
        if (t.norm.size() > 1 && t.norm[0] == '#') {
            const std::string_view tag = std::string_view(t.norm).substr(1);
            for (const std::string& c : user_categories) {
                if (fold(c) == tag) return c;
            }
            return capitalize(t.text.substr(1));
        }
        words.push_back(t.norm);
    }
    // The longest name wins; between names of one length, the last named ("trabalho da
    // faculdade" is about the faculdade).
    const std::string* best = nullptr;
    std::size_t best_length = 0;
    std::size_t best_at = 0;
    for (const std::string& c : user_categories) {
        const std::vector<std::string> name = folded_words(c);
        if (name.empty() || name.size() > words.size() || name.size() < best_length) continue;
        for (std::size_t i = words.size() - name.size() + 1; i-- > 0;) {
            bool same = true;
            for (std::size_t k = 0; k < name.size() && same; ++k) same = words[i + k] == name[k];
            if (same && other_sense_after(words, i + name.size(), fold(c))) continue;
            if (same && (name.size() > best_length || i > best_at)) {
                best = &c;
                best_length = name.size();
                best_at = i;
            }
            if (same) break;
        }
    }
    if (best != nullptr) return *best;
    return std::nullopt;
}

}  // namespace

bool one_typo_apart(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() == b.size()) {
        if (a.substr(i + 1) == b.substr(i + 1)) return true;  // one substitution
        // two neighbouring letters swapped
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
               a.substr(i + 2) == b.substr(i + 2);
    }
    return a.substr(i) == b.substr(i + 1);  // one letter more in b
}

std::string find_category(std::span<const Token> tokens, std::string_view header_group,
                          const std::vector<std::string>& user_categories) {
    if (!header_group.empty()) return std::string(header_group);
    if (auto named = user_category_in(tokens, user_categories)) return *named;

    std::array<int, cat_count> score{};
    for (const Token& t : tokens) {
        if (!t.word) continue;
        if (t.text == "IR" || t.text == "IRPF") {
            score[finance] += 3;  // the income tax, not the verb "ir"
        } else if (const Keyword* k = keyword_for(t.norm)) {
            score[k->cat] += k->weight;
        }
    }
    int best = -1;
    for (int c = 0; c < cat_count; ++c) {
        if (score[c] > 0 && (best < 0 || score[c] > score[best])) best = c;
    }
    if (best < 0) return std::string(fallback_category);
    const Known& known = keyword_categories[best];
    if (auto users = users_name_for(known, user_categories)) return *users;
    return std::string(known.display);
}

std::optional<std::string> category_named(std::span<const Token> tokens,
                                          const std::vector<std::string>& user_categories) {
    std::string line;
    for (const Token& t : tokens) {
        if (!t.word) continue;
        if (!line.empty()) line += ' ';
        line += t.norm.starts_with('#') ? t.norm.substr(1) : t.norm;
    }
    if (line.empty()) return std::nullopt;
    for (const std::string& c : user_categories) {
        if (fold(c) == line) return c;
    }
    for (std::string_view name : header_names) {
        if (fold(name) != line) continue;
        for (const Known& known : keyword_categories) {
            if (known.display == name) {
                if (auto users = users_name_for(known, user_categories)) return *users;
            }
        }
        return std::string(name);
    }
    return std::nullopt;
}

}  // namespace velmirano::assistant

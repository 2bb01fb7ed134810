#include "assistant/category.hpp"

#include <algorithm>
#include <array>

#include "assistant/fields.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

// The names a person may give to a field's category, folded, and the built-in group used when
// they have none.
struct FieldNames {
    Field field;
    std::string_view builtin;
    std::array<std::string_view, 9> synonyms;
};

constexpr std::array<FieldNames, field_count> field_names = {{
    {Field::work,
     "Trabalho",
     {"trabalho", "trabalhos", "servico", "emprego", "work", "escritorio", "job"}},
    {Field::study,
     "Estudo",
     {"estudo", "estudos", "faculdade", "escola", "curso", "universidade", "colegio", "study",
      "studies"}},
    {Field::health, "Saúde", {"saude", "medico", "health"}},
    {Field::money, "Finanças", {"financas", "financeiro", "contas", "dinheiro", "finance"}},
    {Field::exercise,
     "Saúde",
     {"exercicio", "exercicios", "academia", "treino", "esporte", "esportes", "fitness"}},
    {Field::household,
     "Pessoal",
     {"casa", "lar", "casa e familia", "domestico", "tarefas de casa", "home"}},
    {Field::shopping, "Pessoal", {"compras", "mercado", "recados"}},
    {Field::social, "Pessoal", {"familia", "amigos", "social"}},
    {Field::care, "Pessoal", {"pessoal", "autocuidado", "cuidados", "personal"}},
    {Field::leisure, "Pessoal", {"lazer", "hobby", "diversao"}},
}};

const FieldNames& names_of(Field f) {
    return field_names[static_cast<std::size_t>(f)];
}

// The fields whose category a user's category name is.
FieldSet fields_named(std::string_view folded_name) {
    FieldSet set = 0;
    for (const FieldNames& names : field_names) {
        for (std::string_view s : names.synonyms) {
            if (!s.empty() && s == folded_name) set |= bit(names.field);
        }
    }
    return set;
}

// The user's category for a field, if they have one.
std::optional<std::string> users_category(Field f,
                                          const std::vector<std::string>& user_categories) {
    for (const std::string& c : user_categories) {
        if (fields_named(fold(c)) & bit(f)) return c;
    }
    return std::nullopt;
}

// The category a field goes to: the user's own, else (for exercise) the user's health category,
// else the built-in group, in the user's spelling when they have it.
std::string category_for(Field f, const std::vector<std::string>& user_categories) {
    if (auto users = users_category(f, user_categories)) return *users;
    if (f == Field::exercise) {
        if (auto health = users_category(Field::health, user_categories)) return *health;
    }
    const std::string builtin = fold(names_of(f).builtin);
    for (const std::string& c : user_categories) {
        if (fold(c) == builtin) return c;
    }
    return std::string(names_of(f).builtin);
}

bool is_of(std::string_view w) {
    return w == "de" || w == "da" || w == "do" || w == "das" || w == "dos";
}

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

// "trabalho de geografia": a word that names one of the user's categories but, followed by
// "de" and a school subject or a money word, means something else (schoolwork, not the job).
bool other_sense_after(const std::vector<const Token*>& words, std::size_t end,
                       std::string_view category) {
    if (end + 1 >= words.size() || !is_of(words[end]->norm)) return false;
    const FieldSet next = fields_of_word(*words[end + 1]);
    const FieldSet telling = bit(Field::study) | bit(Field::money);
    return (next & telling) != 0 && (next & fields_named(category)) == 0;
}

// The user's category the words name, and where its name stands among the words.
struct Named {
    std::string category;
    std::size_t at = 0;      // index among the word tokens
    std::size_t length = 0;  // in words
};

std::optional<Named> user_category_in(Span tokens, const std::vector<std::string>& user_categories,
                                      std::vector<bool>* other_sense = nullptr) {
    std::vector<std::string_view> words;
    std::vector<const Token*> word_tokens;
    for (const Token& t : tokens) {
        if (!t.word) continue;
        if (t.norm.size() > 1 && t.norm[0] == '#') {
            const std::string_view tag = std::string_view(t.norm).substr(1);
            for (const std::string& c : user_categories) {
                if (fold(c) == tag) return Named{c, words.size(), 1};
            }
            return Named{capitalize(t.text.substr(1)), words.size(), 1};
        }
        words.push_back(t.norm);
        word_tokens.push_back(&t);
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
            if (same && other_sense_after(word_tokens, i + name.size(), fold(c))) {
                if (other_sense != nullptr) {
                    other_sense->resize(words.size());
                    for (std::size_t k = 0; k < name.size(); ++k) (*other_sense)[i + k] = true;
                }
                continue;
            }
            if (same && (name.size() > best_length || i > best_at)) {
                best = &c;
                best_length = name.size();
                best_at = i;
            }
            if (same) break;
        }
    }
    if (best != nullptr) return Named{*best, best_at, best_length};
    return std::nullopt;
}

// The field the words belong to: each lexicon entry found adds to its fields, a noun (or a
// phrase) 2 and a verb 1, since the object says more than the action ("comprar remédio" is
// health). Ties go to the earlier field. Words marked in `skip` (by word index) are left out.
std::optional<Field> field_of(Span tokens, const std::vector<bool>& skip) {
    std::vector<const Token*> words;
    for (const Token& t : tokens) {
        if (t.word) words.push_back(&t);
    }
    std::array<int, field_count> score{};
    auto add = [&](FieldSet set, int weight) {
        for (std::size_t f = 0; f < field_count; ++f) {
            if (set & bit(static_cast<Field>(f))) score[f] += weight;
        }
    };
    const std::size_t longest = longest_entry();
    for (std::size_t i = 0; i < words.size();) {
        if (i < skip.size() && skip[i]) {
            ++i;
            continue;
        }
        std::size_t taken = 0;
        for (std::size_t n = std::min(longest, words.size() - i); n >= 2 && taken == 0; --n) {
            std::string phrase = words[i]->norm;
            for (std::size_t k = 1; k < n; ++k) phrase += " " + words[i + k]->norm;
            if (FieldSet set = fields_of(phrase)) {
                add(set, 2);
                taken = n;
            }
        }
        if (taken > 0) {
            i += taken;
            continue;
        }
        const Token& t = *words[i++];
        if (t.text == "IR" || t.text == "IRPF") {
            add(bit(Field::money), 3);  // the income tax, not the verb "ir"
        } else if (!is_function_word(t.norm)) {
            add(fields_of_word(t), is_any_verb(t) ? 1 : 2);
        }
    }
    std::optional<Field> best;
    for (std::size_t f = 0; f < field_count; ++f) {
        if (score[f] > 0 && (!best || score[f] > score[static_cast<std::size_t>(*best)])) {
            best = static_cast<Field>(f);
        }
    }
    return best;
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
                          const std::vector<std::string>& user_categories,
                          const LearnedCategories& learned) {
    if (!header_group.empty()) return std::string(header_group);
    std::vector<bool> other_sense;
    if (auto named = user_category_in(tokens, user_categories, &other_sense)) {
        return named->category;
    }
    if (auto taught = taught_category(tokens, learned)) return *taught;
    if (auto field = field_of(tokens, other_sense)) return category_for(*field, user_categories);
    return std::string(fallback_category);
}

std::optional<std::string> taught_category(std::span<const Token> tokens,
                                           const LearnedCategories& learned) {
    if (learned.empty()) return std::nullopt;
    std::vector<std::pair<std::string, int>> score;
    for (const Token& t : tokens) {
        if (!t.word || is_function_word(t.norm)) continue;
        auto found = learned.end();
        for (const std::string& lemma : lemmas_of(t)) {
            found = learned.find(lemma);
            if (found != learned.end()) break;
        }
        if (found == learned.end()) continue;
        const int weight = is_any_verb(t) ? 1 : 2;
        auto same = std::find_if(score.begin(), score.end(),
                                 [&](const auto& s) { return s.first == found->second; });
        if (same == score.end()) {
            score.emplace_back(found->second, weight);
        } else {
            same->second += weight;
        }
    }
    const std::pair<std::string, int>* best = nullptr;
    for (const auto& s : score) {
        if (best == nullptr || s.second > best->second) best = &s;
    }
    if (best == nullptr) return std::nullopt;
    return best->first;
}

std::optional<std::string> taught_category(std::span<const Token> tokens,
                                           std::string_view header_group,
                                           const std::vector<std::string>& user_categories,
                                           const LearnedCategories& learned) {
    if (!header_group.empty() || learned.empty()) return std::nullopt;
    if (user_category_in(tokens, user_categories)) return std::nullopt;
    return taught_category(tokens, learned);
}

std::vector<std::string> teaching_lemmas(std::string_view title) {
    std::vector<std::string> out;
    for (const Token& t : tokenize(title)) {
        if (!t.word || t.norm.size() < 3 || is_function_word(t.norm)) continue;
        if (std::all_of(t.norm.begin(), t.norm.end(),
                        [](char c) { return (c >= '0' && c <= '9') || c == ':' || c == ','; })) {
            continue;
        }
        std::string lemma = lemma_of(t);
        if (is_any_verb(t) && is_light_verb(lemma)) continue;
        if (std::find(out.begin(), out.end(), lemma) == out.end()) out.push_back(std::move(lemma));
    }
    return out;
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
        // The user's own spelling of the name, singular or plural ("Estudo" for "Estudos").
        for (const std::string& c : user_categories) {
            const std::string mine = fold(c);
            if (mine + "s" == line || line + "s" == mine) return c;
        }
        return std::string(name);
    }
    return std::nullopt;
}

}  // namespace velmirano::assistant

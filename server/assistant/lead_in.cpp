// What opens a task clause without being the task: "preciso", "tenho que", "vou", "queria",
// "não posso esquecer de", "a gente devia", "tô precisando", "preciso que vc me lembre de",
// "minha mãe pediu pra eu".
// Read by the role of the words (a modal or wish verb, in any person and tense, leading to the
// task's own verb), with the dictionary naming each verb form's infinitive.
#include <vector>

#include "assistant/lexicon.hpp"
#include "assistant/morphology.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

// How a verb leads into the task's verb.
struct Modal {
    std::string_view infinitive;
    std::string_view complements;  ///< words that may follow it: "tenho que", "lembrar de"
    bool complement_required;      ///< "pensar em fazer", never "pensar fazer"
    bool needs_verb;               ///< "vou ligar" leads in, "vou no banco" does not
};

constexpr Modal modals[] = {
    {"precisar", "de que q", false, false},  // "preciso de pão": the list is the task
    {"necessitar", "de que q", false, false},
    {"ter", "que q de k ki", false, false},  // "tenho reunião" too
    {"dever", "", false, true},
    {"querer", "", false, true},
    {"ir", "", false, true},
    {"poder", "", false, true},
    {"pretender", "", false, true},
    {"planejar", "", false, true},
    {"lembrar", "de que q", false, true},
    {"esquecer", "de", false, true},
    {"pensar", "em", true, true},
    {"gostar", "de", true, true},
    {"achar", "que q", true, true},  // "acho que preciso ir": a hedge before the task
    {"carecer", "de", true, true},   // "carece de trocar": need, in the speech of Minas
};

// "tenho obrigação de", "temos necessidade de": a duty said with a noun between "ter" and its
// "de".
constexpr std::string_view duty_nouns[] = {"obrigacao", "necessidade", "intencao", "urgencia"};

// "seria bom", "é melhor", "era importante": a judgement on doing, before the verb it judges.
constexpr std::string_view judgements[] = {
    "bom", "melhor", "importante", "legal", "bacana", "necessario", "essencial", "otimo", "bem"};

// "fui trabalhar", "tive que sair", "precisei ligar": what the lead-in led to was done.
constexpr std::string_view done_modals[] = {"fui",      "foi",       "fomos",   "foram", "tive",
                                            "teve",     "tivemos",   "quis",    "pude",  "precisei",
                                            "consegui", "conseguiu", "resolvi", "decidi"};

// Spellings of the commonest lead-ins that no dictionary holds: phone shorthand and typos.
struct Shorthand {
    std::string_view typed;
    std::string_view infinitive;
    bool with_complement;  ///< "tenq" already holds its "que"
};
constexpr Shorthand shorthands[] = {
    {"tenhu", "ter", false},        {"tenq", "ter", true},           {"tenhoq", "ter", true},
    {"presiso", "precisar", false}, {"presciso", "precisar", false}, {"precizo", "precisar", false},
    {"presizo", "precisar", false}, {"priciso", "precisar", false},  {"precisu", "precisar", false},
    {"bora", "ir", false},          {"vamo", "ir", false},           {"vambora", "ir", false},
    {"partiu", "ir", false},        {"axo", "achar", false},
};

bool is_word(const Token& t, std::string_view w) {
    return t.word && t.norm == w;
}

// The verb a token is a form of, with the dictionary.
std::string infinitive_of(const Token& t) {
    if (!t.word || t.norm.size() < 2) return {};
    for (const Shorthand& s : shorthands) {
        if (same_squeezed(t.norm, s.typed)) return std::string(s.infinitive);
    }
    if (t.norm == "vo") return "ir";  // "vo ligar": "vou" as it is said
    if (auto infinitive = shared_morphology().infinitive(t.text)) return *infinitive;
    // "presiso", "presisa", "precizo", "prescisamos": "precisar" as people spell it by ear.
    std::string heard;
    for (std::size_t k = 0; k < t.norm.size(); ++k) {
        const char c = t.norm[k];
        if (c == 's' && k + 1 < t.norm.size() && t.norm[k + 1] == 'c') continue;
        heard += c == 's' || c == 'z' ? 'c' : c;
    }
    if (heard.starts_with("pri")) heard[2] = 'e';
    if (heard.starts_with("precic")) heard[5] = 's';
    if (heard.starts_with("precis") && heard.size() <= 11) return "precisar";
    return {};
}

const Modal* modal_of(const std::string& infinitive) {
    for (const Modal& m : modals) {
        if (m.infinitive == infinitive) return &m;
    }
    return nullptr;
}

template <class List>
bool in_list(std::string_view word, const List& list) {
    for (std::string_view entry : list) {
        if (entry == word) return true;
    }
    return false;
}

bool in_words(std::string_view word, std::string_view list) {
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find(' ', at);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(at, end - at) == word) return true;
        at = end + 1;
    }
    return false;
}

// "eu", "a gente", "nós", "você": who does the task, said before its verb.
std::size_t subject_at(Span t, std::size_t i) {
    if (i >= t.size()) return 0;
    if (is_word(t[i], "a") && i + 1 < t.size() && is_word(t[i + 1], "gente")) return 2;
    return is_one_of(t[i], {"eu", "nos", "vc", "voce", "ce", "vcs", "voces"}) ? 1 : 0;
}

// A verb at `k`: an infinitive, a participle ("ter ligado"), or one typed without its final r
// where only a verb can stand, after "que" or before its object ("tenho q compra o pão"), so
// "ia pra academia" keeps its noun.
bool is_infinitive_at(Span t, std::size_t k) {
    if (k >= t.size()) return false;
    if (is_verb(t[k]) || is_participle_of_verb(t[k])) return true;
    if (!heard_infinitive(t[k])) return false;
    const bool after_que = k > 0 && is_one_of(t[k - 1], {"que", "q", "de"});
    const bool object_next =
        k + 1 < t.size() && is_one_of(t[k + 1], {"o", "a", "os", "as", "um", "uma", "meu", "minha",
                                                 "seu", "sua", "uns", "umas"});
    return after_que || object_next;
}

bool is_duty(std::string_view verb) {
    return verb == "precisar" || verb == "ter" || verb == "dever" || verb == "necessitar";
}

// One link of a lead-in at `i`: [não] [me] MODAL [complement] [muito]; its length, and whether
// what follows must be a verb.
struct Link {
    std::size_t length = 0;
    bool needs_verb = false;
    std::string_view verb;
};

Link link_at(Span t, std::size_t i, bool first) {
    const std::size_t from = i;
    // "só lembrar de", "não posso esquecer de", "naum esquecer".
    if (i < t.size() && is_one_of(t[i], {"so", "somente", "apenas"})) ++i;
    if (i < t.size() && is_one_of(t[i], {"nao", "n", "naum", "nunca"})) ++i;
    if (i < t.size() && is_one_of(t[i], {"me", "te", "se"})) ++i;
    if (i >= t.size() || !t[i].word) return {};
    // "dá pra me lembrar de": asking leads in like a modal does.
    if (is_one_of(t[i], {"da", "daria"}) && i + 1 < t.size() &&
        is_one_of(t[i + 1], {"pra", "para"})) {
        return {i + 2 - from, true, "dar"};
    }
    if (in_list(t[i].norm, done_modals)) return {};
    // "seria bom eu revisar": the judgement leads to the verb, maybe through who does it.
    if (is_one_of(t[i], {"seria", "e", "era", "eh", "fosse"}) && t[i].text != "e" &&
        i + 1 < t.size() && in_list(t[i + 1].norm, judgements)) {
        return {i + 2 - from, true, "ser"};
    }
    // "era pra eu ligar", "tava pra consertar": what was meant to be done and still is.
    if (is_one_of(t[i], {"era", "tava", "estava"}) && i + 1 < t.size() &&
        is_one_of(t[i + 1], {"pra", "para"})) {
        return {i + 2 - from, true, "ser"};
    }
    std::string verb = infinitive_of(t[i]);
    bool complemented = false;
    for (const Shorthand& s : shorthands) {
        if (same_squeezed(t[i].norm, s.typed)) complemented = s.with_complement;
    }
    // "tô precisando", "tava pensando em": being in the middle of wanting.
    if ((verb == "estar" || is_one_of(t[i], {"to", "tou", "ta", "tava"})) && i + 1 < t.size() &&
        t[i + 1].norm.ends_with("ndo")) {
        ++i;
        verb = infinitive_of(t[i]);
    }
    const Modal* modal = modal_of(verb);
    if (!modal) return {};
    // The infinitive itself leads in only when bound ("lembrar de", "ter que") or chained
    // ("vou precisar ligar"): "ir comprar" is an errand, "poder" a word.
    const bool bare_infinitive = t[i].norm == fold(verb);
    ++i;
    if (!complemented && modal->infinitive == "ter" && i + 1 < t.size() &&
        in_list(t[i].norm, duty_nouns) && is_word(t[i + 1], "de")) {
        ++i;
    }
    if (!complemented && i < t.size() && in_words(t[i].norm, modal->complements)) {
        complemented = true;
        ++i;
    }
    if (modal->complement_required && !complemented) return {};
    if (bare_infinitive && first && !complemented) return {};
    // "preciso muito", "tenho que urgentemente": how much is no part of the task.
    while (i < t.size() && (is_one_of(t[i], {"muito", "mt", "mto", "mesmo", "msm", "total"}) ||
                            (t[i].norm.size() > 6 && t[i].norm.ends_with("mente")))) {
        ++i;
    }
    const bool loose =
        !modal->needs_verb || (complemented && modal->infinitive != "achar" &&
                               modal->infinitive != "pensar" && modal->infinitive != "gostar");
    return {i - from, !loose, modal->infinitive};
}

// "Dr. Ramires pediu pra eu", "minha mãe me pediu pra", "o chefe mandou eu": someone else
// asking for the task, told before its verb. Its length up to that verb, or 0.
std::size_t request_at(Span t, std::size_t at) {
    // Only from where who asked begins: "minha mãe", never "mãe" alone.
    if (at > 0 &&
        is_one_of(t[at - 1], {"o", "a", "os", "as", "um", "uma", "meu", "minha", "meus", "minhas",
                              "seu", "sua", "nosso", "nossa", "do", "da", "dos", "das", "de"})) {
        return 0;
    }
    // Who asked: a few words, none of them a verb ("Dr. Ramires", "a professora").
    for (std::size_t k = at + 1; k < t.size() && k <= at + 4; ++k) {
        const Token& w = t[k - 1];
        if ((!w.word && w.text != ".") || (w.word && is_verb(w))) return 0;
        std::size_t i = k;
        const bool to_me = is_word(t[i], "me");
        if (to_me) ++i;
        if (i >= t.size() || !t[i].word) continue;
        const std::string verb = infinitive_of(t[i]);
        if ((verb != "pedir" && verb != "mandar") || t[i].norm == fold(verb)) continue;
        ++i;
        if (i < t.size() && is_one_of(t[i], {"pra", "para", "que", "q"})) ++i;
        const std::size_t subject = subject_at(t, i);
        const bool mine = subject > 0 || (i < t.size() && is_one_of(t[i], {"mim", "gente"}));
        i += mine ? std::max<std::size_t>(subject, 1) : 0;
        if (!mine && !to_me) return 0;
        return is_infinitive_at(t, i) ? i - at : 0;
    }
    return 0;
}

}  // namespace

bool is_participle_of_verb(const Token& t) {
    if (!t.word || !(t.norm.ends_with("ado") || t.norm.ends_with("ido"))) return false;
    const std::optional<std::string> infinitive = shared_morphology().infinitive(t.text);
    return infinitive && t.norm.starts_with(fold(infinitive->substr(0, infinitive->size() - 2)));
}

std::optional<std::string> heard_infinitive(const Token& t) {
    // Lower case and unaccented but for the accent standing for the r ("lavá"), as typed by
    // ear; "para" is the preposition far more often.
    const std::string_view text = t.text;
    const bool accented_end =
        text.size() > 2 && static_cast<unsigned char>(text[text.size() - 2]) == 0xC3;
    if (!t.word || (text != t.norm && !accented_end) ||
        is_one_of(t, {"para", "pra", "pela", "sobre", "cada"})) {
        return std::nullopt;
    }
    return shared_morphology().heard_infinitive(t.text);
}

std::size_t filler_at(std::span<const Token> t, std::size_t at) {
    if (at >= t.size() || !t[at].word) return 0;
    if (const std::size_t n = request_at(t, at)) return n;
    if (is_one_of(t[at], {"lembrete", "lembretes"})) {
        return at + 1 < t.size() && is_one_of(t[at + 1], {"de", "pra", "para"}) ? 2 : 1;
    }
    std::vector<std::pair<std::size_t, Link>> chain;  // where each link ends
    std::size_t i = at + subject_at(t, at);
    for (;;) {
        Link link = link_at(t, i, chain.empty());
        std::size_t subject = 0;
        // "preciso que vc me lembre de": the person asked may be named between links.
        if (link.length == 0 && !chain.empty() && (subject = subject_at(t, i)) > 0) {
            link = link_at(t, i + subject, false);
        }
        if (link.length == 0) break;
        // "acho que preciso ...": a hedge leads in only to a need or a duty, never to a
        // guess about the world ("acho que vai chover").
        if (!chain.empty() && chain.back().second.verb == "achar" && !is_duty(link.verb)) {
            // "acho que vou ter que ...": going to have to is a duty too.
            const Link next = link.verb == "ir" ? link_at(t, i + link.length, false) : Link{};
            if (!is_duty(next.verb)) break;
        }
        i += subject + link.length;
        chain.emplace_back(i, link);
    }
    // "carece de eu trocar", "seria bom a gente ir": who does it, between the lead-in and
    // its verb.
    if (!chain.empty()) {
        const std::size_t end = chain.back().first;
        const std::size_t subject = subject_at(t, end);
        if (subject > 0 && is_infinitive_at(t, end + subject)) {
            chain.back().first += subject;
        }
    }
    // "era pra eu ter ligado": the task is the participle's verb.
    if (!chain.empty()) {
        const std::size_t end = chain.back().first;
        if (end + 1 < t.size() && is_word(t[end], "ter") && is_participle_of_verb(t[end + 1])) {
            chain.back().first += 1;
        }
    }
    // A link that wants a verb and meets none was the task's own verb: "tem que ir no banco".
    while (!chain.empty() && chain.back().second.needs_verb &&
           !is_infinitive_at(t, chain.back().first)) {
        chain.pop_back();
    }
    if (chain.empty()) return 0;
    if (chain.front().second.verb == "achar" && chain.size() == 1) return 0;
    return chain.back().first - at;
}

std::size_t subject_before_verb(std::span<const Token> t, std::size_t at) {
    const std::size_t n = subject_at(t, at);
    if (n == 0 || at + n >= t.size()) return 0;
    const Token& verb = t[at + n];
    return verb.word && shared_morphology().infinitive(verb.text) ? n : 0;
}

}  // namespace velmirano::assistant

#include "assistant/spelling.hpp"

#include <algorithm>

#include "assistant/fields.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/morphology.hpp"
#include "assistant/when.hpp"

namespace velmirano::assistant {
namespace {

bool capitalised(const Token& t) {
    const auto c = static_cast<unsigned char>(t.text.front());
    // ASCII capitals, and the two-byte capitals of Latin-1 ("É", "Á").
    return (c >= 'A' && c <= 'Z') ||
           (c == 0xC3 && t.text.size() > 1 && static_cast<unsigned char>(t.text[1]) < 0x9F);
}

bool lower_case_word(const Token& t) {
    if (!t.word || capitalised(t)) return false;
    for (char c : t.text) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '\'' || c == '#' || c == '@') return false;
    }
    return true;
}

// Words that open a new clause of the sentence.
bool breaks_clause(const Token& t) {
    return t.text == "," || t.text == ";" || t.text == ":" || t.text == "+" || t.text == "&" ||
           is_and(t) ||
           is_one_of(t, {"depois", "dps", "ai", "entao", "mas", "tambem", "tb", "tbm"});
}

// What a conjugated verb has after it and a noun does not: its object's article, possessive
// or pronoun ("despacho o pacote").
bool object_follows(const Tokens& s, std::size_t i) {
    return i + 1 < s.size() &&
           is_one_of(s[i + 1], {"o",    "a",      "os",     "as",    "um",     "uma",  "uns",
                                "umas", "meu",    "minha",  "meus",  "minhas", "seu",  "sua",
                                "seus", "suas",   "nosso",  "nossa", "esse",   "essa", "este",
                                "esta", "aquele", "aquela", "isso",  "isto",   "lhe"});
}

// "vou no banco", "vo na feira": going somewhere is the task itself.
bool goes_somewhere(const Tokens& s, std::size_t i, const std::string& infinitive) {
    return infinitive == "ir" && i + 1 < s.size() &&
           is_one_of(s[i + 1], {"no", "na", "nos", "nas", "ao", "aos", "pro", "pra", "em", "la"});
}

// First-person past tenses tell what was done ("comprei as tintas", "fui na academia"); only
// the present names a task ("compro as tintas", "a gente poda").
bool tells_the_past(const Token& t) {
    const std::string& w = t.norm;
    if (is_one_of(t,
                  {"fiz",   "fez",   "tive",   "teve",  "estive", "esteve", "pus", "pos",  "vim",
                   "veio",  "disse", "trouxe", "soube", "quis",   "pude",   "fui", "foi",  "fomos",
                   "foram", "dei",   "deu",    "vi",    "viu",    "li",     "leu", "houve"})) {
        return true;
    }
    if (is_one_of(t, {"vou", "dou", "estou", "sou"})) return false;
    return w.ends_with("ei") || w.ends_with("ou") || (w.ends_with("i") && !w.ends_with("ai")) ||
           w.ends_with("iu") || (w.size() > 3 && w.ends_with("eu")) || w.ends_with("aram") ||
           w.ends_with("eram") || w.ends_with("iram");
}

void make_infinitive(Token& t, const std::string& infinitive) {
    t.text = capitalised(t) ? capitalize(infinitive) : infinitive;
    t.norm = fold(infinitive);
}

bool object_follows_word(const Token& t) {
    return is_one_of(t, {"o", "a", "os", "as", "meu", "minha", "meus", "minhas", "seu", "sua",
                         "nosso", "nossa", "esse", "essa", "este", "esta", "aquele", "aquela"});
}

}  // namespace

void respell(Tokens& line) {
    const Morphology& dictionary = shared_morphology();
    for (Token& t : line) {
        // "para", "pela": a linking word is never a verb typed without its accent ("pára").
        if (!lower_case_word(t) || is_function_word(t.norm)) continue;
        if (auto spelled = dictionary.correction(t.text)) {
            t.text = *spelled;
            t.norm = fold(t.text);
        }
    }
}

void to_infinitives(Tokens& s) {
    const Morphology& dictionary = shared_morphology();
    const WhenFound when = find_when(s);
    bool clause_start = true;
    bool after_subject = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        Token& t = s[i];
        if (!t.word || breaks_clause(t)) {
            clause_start = clause_start || breaks_clause(t) || t.text == "." || t.text == "!";
            continue;
        }
        if (!clause_start || when.used[i]) continue;
        if (const std::size_t n = subject_before_verb(s, i); n > 0 && filler_at(s, i) == 0) {
            i += n - 1;
            after_subject = true;
            continue;
        }
        if (is_connector(t)) continue;
        if (const std::size_t n = filler_at(s, i); n > 0) {
            // The lead-in's own verb is the infinitive: "vou ligar", "tenho q limpa".
            i += n - 1;
            clause_start = false;
            // Only where a verb must stand: "tenho prova" keeps its noun.
            const bool verb_slot = is_one_of(s[i], {"que", "q", "de"}) ||
                                   object_follows(s, i + 1) ||
                                   (i + 1 < s.size() && s[i + 1].text != s[i + 1].norm);
            if (i + 1 < s.size() && !is_verb(s[i + 1]) && verb_slot) {
                if (auto heard = heard_infinitive(s[i + 1])) make_infinitive(s[i + 1], *heard);
            }
            // "era pra eu ter ligado": the participle's verb is the task's.
            if (i + 1 < s.size() && is_participle_of_verb(s[i + 1]) && is_one_of(s[i], {"ter"})) {
                make_infinitive(s[i + 1], dictionary.infinitive(s[i + 1].text).value_or(""));
            }
            continue;
        }
        clause_start = false;
        // "Ester", "Oscar": a capital inside the sentence is a name.
        if (capitalised(t) && i > 0) {
            after_subject = false;
            continue;
        }
        const std::string infinitive =
            t.norm == "vo" ? "ir" : dictionary.infinitive(t.text).value_or("");
        const bool verb = !infinitive.empty() && fold(infinitive) != t.norm && !tells_the_past(t) &&
                          (after_subject || goes_somewhere(s, i, infinitive) ||
                           (object_follows(s, i) && dictionary.is_finite_verb(t.text)));
        after_subject = false;
        if (verb) make_infinitive(t, infinitive);
    }
}

namespace {

// "sentindo", "reclamando": the gerund of the verb the dictionary names.
bool is_gerund(const Token& t, const Morphology& dictionary) {
    if (!t.word || !t.norm.ends_with("ndo")) return false;
    const std::optional<std::string> infinitive = dictionary.infinitive(t.text);
    // "reclamando" may come back as "clamar" with a prefix: the ending is what tells.
    return infinitive &&
           t.norm.ends_with(fold(infinitive->substr(0, infinitive->size() - 1)) + "ndo");
}

// "a Luana chega", "minha filha tem prova", "o síndico vem": someone or something, then what
// it does now. A task opens with its verb, or names a thing without one.
bool subject_then_verb(std::span<const Token> words, const Morphology& dictionary) {
    if (words.size() < 3 || !object_follows_word(words[0])) return false;
    for (std::size_t k = 2; k < words.size() && k <= 3; ++k) {
        const Token& t = words[k];
        if (is_one_of(t, {"de", "do", "da", "dos", "das"})) return false;
        // "o carro precisa de revisão" names a need: a task, though said of a thing.
        if (is_one_of(t, {"precisa", "precisam", "necessita"})) return false;
        if (dictionary.is_finite_verb(t.text) || is_one_of(t, {"tem", "vai", "vem", "chega"})) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool reads_as_statement(std::span<const Token> content) {
    const Morphology& dictionary = shared_morphology();
    Tokens words;
    for (const Token& t : content) {
        if (t.word && !is_connector(t)) words.push_back(t);
    }
    if (subject_then_verb(words, dictionary)) return true;
    // "cansaço total hoje", "medo da prova", "ansiosa com a entrevista": a feeling without a
    // verb to act on it is told, not asked for ("que raiva", "muita saudade" too).
    std::size_t head = 0;
    while (head + 1 < words.size() &&
           is_one_of(words[head], {"que", "q", "muita", "muito", "tanta", "tanto", "mo", "mó"})) {
        ++head;
    }
    if (head < words.size() && is_feeling(words[head].norm) &&
        std::none_of(words.begin(), words.end(), [](const Token& t) { return is_verb(t); })) {
        return true;
    }
    // "me sentindo meio perdido", "três clientes reclamando": a state in the making, no task.
    if (!words.empty() && !is_verb(words[0])) {
        for (std::size_t k = 0; k < words.size() && k <= 3; ++k) {
            if (is_gerund(words[k], dictionary)) return true;
        }
    }
    const Token* last_word = nullptr;
    for (const Token& t : content) last_word = t.word ? &t : last_word;
    bool first = true;
    for (const Token& t : content) {
        if (!t.word || is_connector(t)) continue;
        // "é", "tá", "está", "era": how things are.
        // "a reunião de condomínio é quinta às 20h": "é" whose whole predicate was the day or
        // time read before names an appointment, not a state.
        if (t.text == "\xC3\xA9" && &t == last_word && !first) continue;
        if (t.text == "\xC3\xA9" || t.text == "t\xC3\xA1" || t.text == "est\xC3\xA1" ||
            (t.text == t.norm && is_one_of(t, {"ta", "eh"})) ||
            is_one_of(t, {"era", "estava", "tava", "ficou", "parece", "estou"})) {
            return true;
        }
        const bool past = tells_the_past(t) && (first || !capitalised(t)) &&
                          dictionary.infinitive(t.text) &&
                          fold(*dictionary.infinitive(t.text)) != t.norm;
        // Later in the sentence only a form that can be nothing but a verb ("entupiu").
        if (past && (first || dictionary.is_finite_verb(t.text))) return true;
        first = false;
    }
    return false;
}

}  // namespace velmirano::assistant

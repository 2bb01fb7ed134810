#include "assistant/lexicon.hpp"

#include <string_view>

#include "assistant/morphology.hpp"

namespace velmirano::assistant {
namespace {

constexpr std::string_view short_verbs[] = {"ir", "ver", "dar", "ler", "ter", "ser", "rir", "vir"};

constexpr std::string_view compound_por[] = {"compor", "repor", "propor", "expor",   "dispor",
                                             "supor",  "impor", "depor",  "transpor"};

// Nouns and adjectives that end like infinitives.
constexpr std::string_view not_verbs[] = {
    "lugar",    "colher",    "mulher",     "qualquer", "prazer",     "lazer",      "acucar",
    "celular",  "familiar",  "particular", "popular",  "militar",    "similar",    "escolar",
    "regular",  "dolar",     "hangar",     "altar",    "radar",      "solar",      "polar",
    "pilar",    "titular",   "talher",     "dever",    "poder",      "nuclear",    "linear",
    "circular", "muscular",  "vulgar",     "lunar",    "super",      "poster",     "hamburguer",
    "cancer",   "laser",     "player",     "power",    "server",     "driver",     "folder",
    "trailer",  "container", "banner",     "paper",    "newsletter", "freelancer", "designer",
    "elixir",   "emir",      "bazar",      "luar",     "milhar",     "pomar",      "lagar",
    "sonar",    "bilhar",    "exemplar",   "mister",   "computer",   "flyer",      "scanner"};

constexpr std::string_view clitics[] = {"lo", "la", "los", "las", "lhe", "lhes", "me", "te", "se"};

// Besides the links between tasks, the discourse markers that open a clause ("agora",
// "primeiro", "enfim").
constexpr std::string_view connectors[] = {
    "e",     "mas",  "depois", "dps", "tambem", "tb", "tbm",   "ai",       "dai",   "entao",
    "ainda", "logo", "ah",     "eu",  "+",      "&",  "agora", "primeiro", "enfim", "finalmente"};

constexpr std::string_view chatter_openers[] = {
    "foi",   "estou", "to",     "ta",    "tava", "estava",  "era",    "acho",  "sei",
    "sinto", "tive",  "fiquei", "nossa", "ufa",  "kkk",     "kkkk",   "haha",  "hahaha",
    "rs",    "vc",    "voce",   "tudo",  "como", "porque",  "qual",   "quais", "quando",
    "onde",  "quem",  "sera",   "nao",   "sim",  "cansado", "cansada"};

// Interjections that never carry a task's meaning, wherever they stand ("aff", "putz", "kkk").
constexpr std::string_view interjections[] = {
    "af",    "afs", "afe", "putz", "poxa",     "puxa",  "eita",         "vixe",      "vish",
    "ufa",   "uai", "oxe", "oxi",  "oxente",   "mds",   "hm",           "hum",       "hmm",
    "ah",    "eh",  "oh",  "aham", "pfv",      "pfvr",  "plmds",        "pqp",       "lol",
    "enfim", "ih",  "ops", "oops", "nossinha", "credo", "misericordia", "socorrinho"};

// Words that are interjections only around a pause ("gente, ...", "..., né", "nossa!") or at
// the start of a sentence; elsewhere they are ordinary words ("a gente", "nossa casa").
constexpr std::string_view pause_words[] = {"gente", "nossa", "cara", "mano", "mana", "tipo",
                                            "olha",  "serio", "po",   "ne",   "vei",  "veio",
                                            "amiga", "amigo", "miga", "migo"};

// Before these, "gente", "tipo", "cara" are nouns ("a gente", "esse tipo", "a cara").
constexpr std::string_view noun_markers[] = {
    "a",  "o",  "as", "os",    "um",    "uma",   "esse", "essa", "este", "esta",  "que",   "qual",
    "da", "do", "de", "muita", "pouca", "minha", "meu",  "sua",  "seu",  "nossa", "tanta", "toda"};

// `w` is squeezed ("nosa" for "nossa", "af" for "affff"); so are the words of the list.
template <class List>
bool in_squeezed(std::string_view w, const List& list) {
    for (std::string_view entry : list) {
        if (same_squeezed(entry, w)) return true;
    }
    return false;
}

bool is_laughter(std::string_view w) {
    if (w.empty() || (w[0] != 'k' && w[0] != 'h' && w[0] != 'r' && w[0] != 'a')) return false;
    if (w.size() >= 3 && w.find_first_not_of('k') == std::string_view::npos) return true;
    const std::string s = squeeze(w);
    for (std::string_view unit : {"ha", "he", "hi", "rs", "ks", "ah"}) {
        if (s.size() < 4 || s.size() % 2 != 0) continue;
        bool all = true;
        for (std::size_t i = 0; i < s.size() && all; i += 2) all = s.substr(i, 2) == unit;
        if (all) return true;
    }
    return w == "rs" || w == "rsrs" || w == "kk";
}

bool ends_with(std::string_view w, std::string_view tail) {
    return w.size() >= tail.size() && w.substr(w.size() - tail.size()) == tail;
}

}  // namespace

bool is_verb(const Token& t) {
    if (!t.word) return false;
    std::string_view w = t.norm;
    if (const auto dash = w.find('-'); dash != std::string_view::npos) {
        // An infinitive with an attached pronoun: "levá-lo", "entregar-lhe".
        return dash >= 2 && in(w.substr(dash + 1), clitics);
    }
    if (w == "por") {
        // "pôr" is a verb, "por" a preposition.
        return t.text.find("\xC3\xB4") != std::string::npos ||
               t.text.find("\xC3\x94") != std::string::npos;
    }
    if (in(w, short_verbs)) return true;
    if (w.size() < 4 || in(w, not_verbs)) return false;
    if (ends_with(w, "or")) return in(w, compound_por);
    if (!ends_with(w, "ar") && !ends_with(w, "er") && !ends_with(w, "ir")) return false;
    // The dictionary knows most words; the endings decide for the rest ("whatsappar").
    const Morphology& dictionary = shared_morphology();
    if (!dictionary.loaded() || !dictionary.is_word(t.norm)) return true;
    const auto infinitive = dictionary.infinitive(t.norm);
    return infinitive && fold(*infinitive) == w;
}

bool is_and(const Token& t) {
    return t.norm == "e" && t.text != "\xC3\xA9" && t.text != "\xC3\x89";
}

bool is_connector(const Token& t) {
    if (t.norm == "e") return is_and(t);
    return in(t.norm, connectors);
}

bool is_chatter_opener(const Token& t) {
    return in(t.norm, chatter_openers);
}

}  // namespace velmirano::assistant

namespace velmirano::assistant {

namespace {

// Whether a task opens at `k`, past any interjections and pauses: "... kkk tenho que lavar".
bool task_follows(std::span<const Token> t, std::size_t k) {
    while (k < t.size() && (!t[k].word || interjection_at(t, k) > 0)) {
        k += t[k].word ? interjection_at(t, k) : 1;
    }
    if (k >= t.size()) return false;
    return is_verb(t[k]) || filler_at(t, k) > 0 ||
           is_one_of(t[k], {"eu", "hoje", "hj", "amanha", "amnh", "amanh"});
}

// Asking for help or saying please before the tasks themselves ("socorro, preciso ...",
// "me ajuda kkk tenho que ..."); alone they are talk and stay.
constexpr std::string_view pleas[] = {"me ajuda", "me ajude", "socorro", "por favor", "pf"};

// Vocatives and pause words that never begin a task at the start of a sentence.
constexpr std::string_view vocatives[] = {"gente", "mano", "mana", "cara", "miga", "amiga",
                                          "amigo", "vei",  "olha", "tipo", "serio"};

}  // namespace

std::size_t interjection_at(std::span<const Token> t, std::size_t at) {
    if (at >= t.size() || !t[at].word) return 0;
    const std::string_view w = t[at].norm;
    if (is_laughter(w)) return 1;
    for (std::string_view phrase :
         {"meu deus", "nossa senhora", "pelo amor de deus", "sem falta", "de qualquer jeito"}) {
        if (starts_phrase_loose(t, at, phrase)) return phrase_length(phrase);
    }
    if (in_squeezed(w, interjections)) return 1;
    const bool pause_before = at == 0 || !t[at - 1].word;
    for (std::string_view plea : pleas) {
        if (pause_before && starts_phrase_loose(t, at, plea) &&
            task_follows(t, at + phrase_length(plea))) {
            return phrase_length(plea);
        }
    }
    if (!in_squeezed(w, pause_words)) return 0;
    if (w == "po" && t[at].text != "p\xC3\xB4" && t[at].text != "P\xC3\xB4" &&
        (at + 1 >= t.size() || t[at + 1].word)) {
        return 0;  // "sabão em pó" folds to the same letters
    }
    if (at > 0 && t[at - 1].word && in(t[at - 1].norm, noun_markers)) return 0;
    // Laughter and sighs are pauses too: "..., né kkkk".
    const bool pause_after = at + 1 >= t.size() || !t[at + 1].word || is_laughter(t[at + 1].norm) ||
                             in_squeezed(t[at + 1].norm, interjections);
    if (pause_after) return 1;
    if (!pause_before) {
        // "preciso, tipo, lavar" is a pause; "preciso tipo lavar" reads the same.
        return w == "tipo" && (is_verb(t[at + 1]) || filler_at(t, at + 1) > 0) ? 1 : 0;
    }
    if (w == "po" || w == "ne") return 0;
    // At the start of a sentence: "gente me ajuda ...", "mano preciso ...", but "tipo de
    // exame" and "nossa casa" are words of the task.
    if (in_squeezed(w, vocatives)) {
        return is_one_of(t[at + 1], {"de", "do", "da", "dos", "das"}) ? 0 : 1;
    }
    return task_follows(t, at + 1) ? 1 : 0;
}

}  // namespace velmirano::assistant

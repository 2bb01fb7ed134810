#include "assistant/lexicon.hpp"

#include <string_view>

namespace velmirano::assistant {
namespace {

struct Filler {
    std::string_view phrase;
    bool needs_verb;
};

// Longest phrases first: the first match wins.
constexpr Filler fillers[] = {
    {"nao posso me esquecer de", false},
    {"nao posso esquecer de", false},
    {"nao pode esquecer de", false},
    {"nao posso esquecer", false},
    {"nao esquecer de", false},
    {"nao esquece de", false},
    {"nao esqueca de", false},
    {"nao esquecer", false},
    {"eu tenho que", false},
    {"eu tenho q", false},
    {"eu preciso de", false},
    {"vou ter que", false},
    {"vou precisar", false},
    {"eu estou precisando", false},
    {"estou precisando", false},
    {"eu to precisando", false},
    {"to precisando", false},
    {"me lembra de", false},
    {"me lembre de", false},
    {"me lembrar de", false},
    {"lembrete de", false},
    {"lembrar de", false},
    {"lembra de", false},
    {"lembre de", false},
    {"eu preciso", false},
    {"preciso de", false},
    {"tenho que", false},
    {"tenho q", false},
    {"tenho de", false},
    {"temos que", false},
    {"tem que", false},
    {"tem q", false},
    {"eu devo", false},
    {"eu tenho", false},
    {"vou ter", false},
    {"eu vou", true},
    {"eu quero", true},
    {"preciso", false},
    {"presiso", false},
    {"precisava", false},
    {"precisamos", false},
    {"lembrete", false},
    {"devo", false},
    {"tenho", false},
    {"tem", false},
    {"vou", true},
    {"quero", true},
    {"queria", true},
    {"bora", true},
};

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

constexpr std::string_view connectors[] = {"e",   "mas", "depois", "dps",   "tambem", "tb",
                                           "tbm", "ai",  "dai",    "entao", "ainda",  "logo",
                                           "ah",  "eu",  "+",      "&"};

constexpr std::string_view chatter_openers[] = {
    "foi",   "estou", "to",     "ta",    "tava", "estava",  "era",    "acho",  "sei",
    "sinto", "tive",  "fiquei", "nossa", "ufa",  "kkk",     "kkkk",   "haha",  "hahaha",
    "rs",    "vc",    "voce",   "tudo",  "como", "porque",  "qual",   "quais", "quando",
    "onde",  "quem",  "sera",   "nao",   "sim",  "cansado", "cansada"};

bool ends_with(std::string_view w, std::string_view tail) {
    return w.size() >= tail.size() && w.substr(w.size() - tail.size()) == tail;
}

}  // namespace

std::size_t filler_at(std::span<const Token> tokens, std::size_t at) {
    for (const Filler& f : fillers) {
        if (!starts_phrase(tokens, at, f.phrase)) continue;
        const std::size_t n = phrase_length(f.phrase);
        if (f.needs_verb && (at + n >= tokens.size() || !is_verb(tokens[at + n]))) return 0;
        return n;
    }
    return 0;
}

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
    return ends_with(w, "ar") || ends_with(w, "er") || ends_with(w, "ir");
}

bool is_connector(const Token& t) {
    return in(t.norm, connectors);
}

bool is_chatter_opener(const Token& t) {
    return in(t.norm, chatter_openers);
}

}  // namespace velmirano::assistant

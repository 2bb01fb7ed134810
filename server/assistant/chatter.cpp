/*
 * Recognises talk by looking for fixed phrases in a sentence. leading_greeting works on the tokens
 * and reports how many to drop; classify_talk expects what is left and flattens it with `padded`
 * into one string, which the phrase helpers search. Its checks overlap and the first hit decides,
 * so their order is part of the result. A sentence that fits none of them ends as Talk::none and
 * may hold tasks.
 */
#include "assistant/chatter.hpp"

#include <array>
#include <string>
#include <string_view>

#include "assistant/lexicon.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

struct GreetingWord {
    std::string_view phrase;
    Greeting kind;
};

constexpr std::array<GreetingWord, 18> greetings = {{
    {"bom dia", Greeting::good_morning},
    {"boa tarde", Greeting::good_afternoon},
    {"boa noite", Greeting::good_evening},
    {"e ai", Greeting::hello},
    {"oi", Greeting::hello},
    {"oie", Greeting::hello},
    {"oii", Greeting::hello},
    {"oiii", Greeting::hello},
    {"ola", Greeting::hello},
    {"hey", Greeting::hello},
    {"ei", Greeting::hello},
    {"eai", Greeting::hello},
    {"opa", Greeting::hello},
    {"salve", Greeting::hello},
    {"hello", Greeting::hello},
    {"hi", Greeting::hello},
    {"bomdia", Greeting::good_morning},
    {"boa", Greeting::none},
}};

// The words of a sentence, folded, between single spaces and with one at each end, so that
// " phrase " finds whole words.
std::string padded(Span s) {
    // Punctuation is left out, so a phrase matches across it: "Tudo, bem?" becomes " tudo bem ".
    // With no word at all the result is a single space.
    std::string out = " ";
    for (const Token& t : s) {
        if (!t.word) continue;
        out += squeeze(t.norm);
        out += ' ';
    }
    return out;
}

// `text` comes from `padded`, with stretched words squeezed ("obrigadaaa"); so is the phrase.
bool has(const std::string& text, std::string_view phrase) {
    std::string needle = " ";
    needle += squeeze(phrase);
    needle += ' ';
    return text.find(needle) != std::string::npos;
}

template <std::size_t N>
bool has_any(const std::string& text, const std::array<std::string_view, N>& phrases) {
    for (std::string_view p : phrases) {
        if (has(text, p)) return true;
    }
    return false;
}

template <std::size_t N>
bool is_exactly(const std::string& text, const std::array<std::string_view, N>& phrases) {
    for (std::string_view p : phrases) {
        // The 2 stands for the padding spaces: " ok valeu " has 10 characters against 4 for "ok",
        // so "ok, valeu" is not exactly "ok".
        if (text.size() == squeeze(p).size() + 2 && has(text, p)) return true;
    }
    return false;
}

std::size_t word_count(Span s) {
    std::size_t n = 0;
    for (const Token& t : s) n += t.word ? 1 : 0;
    return n;
}

constexpr std::array<std::string_view, 11> thanks_words = {
    "obrigado", "obrigada", "obg",     "obgd",   "obrigadao", "vlw",
    "valeu",    "brigado",  "brigada", "thanks", "agradeco"};
constexpr std::array<std::string_view, 8> farewells = {"tchau", "ate mais",   "ate logo",   "flw",
                                                       "falou", "ate depois", "tchauzinho", "bye"};
constexpr std::array<std::string_view, 22> acks = {
    "ok",       "okay",  "blz",    "beleza", "certo",   "combinado", "legal", "show",
    "perfeito", "otimo", "top",    "massa",  "entendi", "sim",       "claro", "pode ser",
    "bacana",   "joia",  "ok blz", "ta bom", "ta",      "fechado"};
constexpr std::array<std::string_view, 8> small_talk = {"tudo bem",   "tudo bom", "td bem",
                                                        "tudo certo", "como vai", "como voce esta",
                                                        "como vc ta", "tudo joia"};
constexpr std::array<std::string_view, 11> help_phrases = {
    "como voce funciona", "como funciona",    "o que voce faz", "o que voce sabe fazer",
    "quem e voce",        "como te uso",      "como usar",      "o que voce pode fazer",
    "o que vc faz",       "como vc funciona", "quem e vc"};
constexpr std::array<std::string_view, 6> plan_verbs = {"organizar", "planejar", "organiza",
                                                        "planeja",   "organize", "planeje"};
// What "organizar" is about when the user asks for planning rather than naming a chore.
constexpr std::array<std::string_view, 16> own_things = {
    "meu dia",    "minha semana", "minha rotina",    "minha agenda", "minhas tarefas", "meus dias",
    "minha vida", "meu tempo",    "minha manha",     "minha tarde",  "o dia",          "a semana",
    "a rotina",   "as tarefas",   "meu dia de hoje", "meu amanha"};
constexpr std::array<std::string_view, 6> asking_help = {"me ajuda", "me ajude", "ajuda",
                                                         "socorro",  "help",     "me ajudar"};
constexpr std::array<std::string_view, 9> schedule_words = {
    "agenda",  "compromisso", "compromissos", "programacao", "tarefas",
    "meu dia", "marcado",     "planos",       "reunioes"};
constexpr std::array<std::string_view, 8> question_openers = {
    "o que", "oq", "que", "quais", "qual", "como", "me mostra", "mostra"};
constexpr std::array<std::string_view, 5> having = {"tenho", "tem", "temos", "ha", "rola"};

bool starts_with_filler(Span s) {
    std::size_t i = 0;
    while (i < s.size() && (!s[i].word || is_connector(s[i]))) ++i;
    return filler_at(s, i) > 0;
}

// The test for a space after the opener keeps "que" from matching "quero"; the size test before it
// keeps that index inside the string.
bool opens_question(std::string_view text) {
    for (std::string_view q : question_openers) {
        // `text` is padded: " q ..."
        if (text.size() > q.size() + 1 && text.substr(1, q.size()) == q &&
            text[q.size() + 1] == ' ') {
            return true;
        }
    }
    return false;
}

}  // namespace

// Greetings may follow one another. For "oi, bom dia nivo!! academia" the matching rounds end
// after 1, 4 and 5 tokens, and the punctuation that follows brings the length to 7.
GreetingFound leading_greeting(std::span<const Token> s) {
    GreetingFound found;
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && !s[i].word) ++i;
        bool matched = false;
        for (const GreetingWord& g : greetings) {
            if (g.kind == Greeting::none || !starts_phrase_loose(s, i, g.phrase)) continue;
            // A time of day replaces a plain hello, but the first time of day stays: "bom dia, boa
            // noite" is good_morning.
            if (found.kind == Greeting::none || found.kind == Greeting::hello) found.kind = g.kind;
            i += phrase_length(g.phrase);
            matched = true;
            break;
        }
        // "nivo" counts only after a greeting, so "nivo, comprar pão" keeps all its tokens.
        if (!matched && found.kind != Greeting::none && i < s.size() &&
            squeeze(s[i].norm) == "nivo") {
            ++i;
            matched = true;
        }
        if (!matched) break;
        found.length = i;
    }
    // Take the punctuation after the greeting too ("Oi, ...", "Bom dia! ...").
    while (found.length > 0 && found.length < s.size() && !s[found.length].word) ++found.length;
    return found;
}

Talk classify_talk(std::span<const Token> s) {
    const std::string text = padded(s);
    const std::size_t words = word_count(s);
    if (words == 0) return Talk::ack;
    const bool asks = !s.empty() && s.back().text == "?";

    // Both parts are needed: "organizar" with "meu dia" is planning, while "preciso organizar a
    // gaveta" goes on and ends as none. This has to come before the filler check, which would
    // answer none for a request that opens with a filler.
    if (has_any(text, plan_verbs) && has_any(text, own_things)) {
        return Talk::organize;
    }
    if (has_any(text, help_phrases)) return Talk::help;
    // A filler at the start announces a task and ends the search here; further down, a schedule
    // word beside "hoje" would turn the same sentence into Talk::today.
    if (starts_with_filler(s)) return Talk::none;

    // "hoje" with a schedule word is enough ("qual minha agenda de hoje"); without one it takes a
    // question opener and a verb of having, as in "o que tenho hoje?".
    if ((has(text, "hoje") || has(text, "hj")) &&
        (has_any(text, schedule_words) || (opens_question(text) && has_any(text, having)))) {
        return Talk::today;
    }
    // A longer sentence can hold a task beside the thanks, so only up to 6 words are judged by
    // these phrases. Thanks has to come before the plea for help below, or "muito obrigado pela
    // ajuda" would become organize through "ajuda".
    if (words <= 6) {
        if (has_any(text, thanks_words)) return Talk::thanks;
        if (is_exactly(text, farewells)) return Talk::farewell;
        if (has_any(text, small_talk)) return Talk::small_talk;
    }
    if (is_exactly(text, acks)) return Talk::ack;
    if (words <= 6 && has_any(text, asking_help)) return Talk::organize;
    if (asks) {
        for (const Token& t : s) {
            // The first word decides: "comprar pão?" opens with a verb and may still be a task,
            // "Qual a capital da França?" is a question.
            if (t.word) return is_verb(t) ? Talk::none : Talk::question;
        }
    }
    return Talk::none;
}

}  // namespace velmirano::assistant

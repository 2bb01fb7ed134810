#include "assistant/lexicon.hpp"
#include "assistant/segments_detail.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant::detail {
namespace {

// Words after which an infinitive completes the phrase rather than opening a task: "ir
// comprar", "antes de dormir", "ajudar a limpar", "me ligar".
bool binds_a_verb(const Token& t) {
    const bool name = t.text[0] >= 'A' && t.text[0] <= 'Z';
    return (is_verb(t) && !name) ||
           is_one_of(t,
                     {"a",    "o",     "de",     "do",      "da",     "pra",     "para",    "pro",
                      "por",  "que",   "q",      "sem",     "ao",     "antes",   "apos",    "como",
                      "me",   "te",    "se",     "lhe",     "nao",    "vou",     "vai",     "vamos",
                      "pode", "posso", "quero",  "consigo", "tentar", "ate",     "pelo",    "pela",
                      "em",   "no",    "na",     "deve",    "devo",   "preciso", "precisa", "tenho",
                      "tem",  "ja",    "so",     "nem",     "mais",   "e",       "ou",      "quer",
                      "vem",  "bora",  "queria", "melhor",  "hora"});
}

constexpr std::string_view motion_verbs[] = {"ir", "passar", "voltar", "dar", "sair", "correr"};
// What one goes somewhere to do: "ir no banco pagar o boleto" is one errand, "ir no mercado
// lavar a louça" two tasks.
constexpr std::string_view errand_purposes[] = {
    "comprar",  "buscar",   "pegar", "pagar",  "sacar",   "depositar", "retirar",  "trocar",
    "devolver", "resolver", "tirar", "deixar", "assinar", "comer",     "tomar",    "ver",
    "falar",    "entregar", "levar", "cortar", "fazer",   "renovar",   "imprimir", "consertar"};
constexpr std::string_view place_words[] = {"no", "na",  "nos", "nas",  "ao",   "a",
                                            "em", "pro", "pra", "pela", "pelo", "la"};

}  // namespace

// Whether the run-on sentence opens a new task at `i`, in the piece `current` so far: a verb
// (or a filler before one) after a task that already has its verb and a word after it. "ir
// no mercado comprar pão" stays one errand.
bool runs_on_at(Span t, std::size_t i, const Tokens& current) {
    if (i == 0 || !t[i - 1].word) return false;
    // "fazer o jantar limpar a cozinha": after an article, "jantar" is a noun.
    const bool noun = i >= 2 && is_verb(t[i - 1]) &&
                      is_one_of(t[i - 2], {"o", "a", "os", "as", "um", "uma", "do", "da", "no",
                                           "na", "meu", "minha", "seu", "sua", "pro", "pra"});
    if (!noun && binds_a_verb(t[i - 1])) return false;
    bool triggered = false;
    // "o que a gente vai levar", "que vc me lembre de": the lead-in began with its subject.
    if (is_one_of(t[i - 1], {"eu", "gente", "nos", "vc", "voce", "ele", "ela", "eles", "elas"})) {
        return false;
    }
    if (filler_at(t, i) > 0) {
        // "tô atrasada preciso terminar o tcc": a filler and its verb open a task after any
        // words, even talk.
        const std::size_t k = skip_fillers(t, i, triggered);
        if (k >= t.size() || !is_verb(t[k])) return false;
        const Timing timing = timing_of(current);
        for (std::size_t c = 0; c < current.size(); ++c) {
            if (current[c].word && !timing.used[c] && !is_connector(current[c])) return true;
        }
        return false;
    }
    // "Ester", "Oscar": a capitalized word inside the sentence is a name.
    const unsigned char first = static_cast<unsigned char>(t[i].text.front());
    if (!is_verb(t[i]) || (first >= 'A' && first <= 'Z')) return false;
    const Timing timing = timing_of(current);
    const std::size_t v = skip_fillers(current, skip_when(current, timing.used, 0), triggered);
    if (v >= current.size() || !is_verb(current[v])) return false;
    std::size_t words_after = 0;
    for (std::size_t k = v + 1; k < current.size(); ++k) {
        words_after += current[k].word && !timing.used[k] ? 1 : 0;
    }
    if (words_after == 0) return false;
    const bool errand = in(current[v].norm, motion_verbs) && v + 1 < current.size() &&
                        in(current[v + 1].norm, place_words) && words_after <= 3;
    return !(errand && in(t[i].norm, errand_purposes));
}

// "amanhã 8h reunião 10h dentista": a clock time after an item that already has its own
// time and a word after it opens the next item. "reunião das 14h às 16h" is one range.
bool next_timed_item_at(Span t, std::size_t i, const Tokens& current) {
    // Only where a time phrase begins: "às 16h" is cut before "às", never inside.
    if (!t[i].word || !detail::match_time(t, i) || (i > 0 && detail::match_time(t, i - 1))) {
        return false;
    }
    const WhenFound when = find_when(current);
    if (!when.time) return false;
    std::size_t last_time = 0;
    for (std::size_t k = 0; k < current.size(); ++k) {
        if (when.used[k]) last_time = k;
    }
    for (std::size_t k = last_time + 1; k < current.size(); ++k) {
        if (current[k].word && !when.used[k] && !is_connector(current[k])) return true;
    }
    return false;
}

}  // namespace velmirano::assistant::detail

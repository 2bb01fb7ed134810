// A sentence cut into its tasks: at separators when what follows opens a task of its own, and
// in run-on phone typing where a verb follows a finished task.
#include "assistant/adjuncts.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/segments.hpp"
#include "assistant/segments_detail.hpp"
#include "assistant/size.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant {
namespace {

using namespace detail;

// The kind of word that opens a complement: a determiner ("o", "minha"), or the preposition
// of a place, a person or a part ("no", "pro", "ao", "da", "com"). 0 for anything else.
int opener_kind(const Token& t) {
    if (!t.word) return 0;
    if (is_one_of(t, {"o",    "a",     "os",    "as",    "um",     "uma",    "uns",
                      "umas", "meu",   "minha", "meus",  "minhas", "seu",    "sua",
                      "seus", "suas",  "nosso", "nossa", "nossos", "nossas", "esse",
                      "essa", "esses", "essas", "este",  "esta",   "estes",  "estas"})) {
        return 1;
    }
    if (is_one_of(t, {"no", "na", "nos", "nas", "em", "num", "numa"})) return 2;
    if (is_one_of(t, {"pro", "pra", "pros", "pras", "para"})) return 3;
    if (is_one_of(t, {"ao", "aos"})) return 4;
    if (is_one_of(t, {"do", "da", "dos", "das", "de"})) return 5;
    if (is_one_of(t, {"com"})) return 6;
    return 0;
}

// Whether a piece after a separator opens a task of its own: it begins with a verb or a
// filler ("e ligar pro João"), or with a day or time of its own ("e às 16h call").
bool opens_task(Span piece) {
    const std::size_t i = skip_when(piece, timing_of(piece).used, 0);
    if (i >= piece.size()) return false;
    const bool own_when = skip_connectors(piece, 0) < i;
    return own_when || filler_at(piece, i) > 0 || is_verb(piece[i]);
}

// "limpar a geladeira, sexta o forno", "lavar a louça hoje e amanhã a roupa": a piece with a
// day or time of its own, then a complement whose verb is left out (gapping). Where that
// complement begins, or 0.
std::size_t gap_at(Span piece) {
    const std::size_t i = skip_when(piece, timing_of(piece).used, 0);
    if (i == 0 || i >= piece.size() || skip_connectors(piece, 0) == i) return 0;
    const int kind = opener_kind(piece[i]);
    return kind >= 1 && kind <= 4 && filler_at(piece, i) == 0 ? i : 0;
}

// Whether a piece begins (after connectors, a day and a filler) with a verb.
bool opens_with_verb(Span piece) {
    bool triggered = false;
    const std::size_t i =
        skip_fillers(piece, skip_when(piece, timing_of(piece).used, 0), triggered);
    return i < piece.size() && is_verb(piece[i]);
}

// "comprar", "preciso ligar para": a verb with at most one word after it.
bool is_bare_verb(Span preface) {
    const WhenFound when = find_when(preface);
    bool triggered = false;
    const std::size_t i = skip_fillers(preface, skip_when(preface, when.used, 0), triggered);
    if (i >= preface.size() || !is_verb(preface[i])) return false;
    std::size_t words_after = 0;
    for (std::size_t k = i + 1; k < preface.size(); ++k) {
        words_after += preface[k].word && !when.used[k] ? 1 : 0;
    }
    return words_after <= 1;
}

// Whether the piece names its own day, time, deadline or size.
bool timed_or_sized(Span piece) {
    const Timing timing = timing_of(piece);
    const SizeFound size = find_size(piece, timing.used);
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (timing.used[i] || size.used[i]) return true;
    }
    return false;
}

// Whether the piece names nothing but a day, a time, a size or a hedge ("e 2h no domingo",
// ", deve levar umas 2h").
bool only_extras(Span piece) {
    const Timing timing = timing_of(piece);
    const SizeFound size = find_size(piece, timing.used);
    std::vector<bool> read(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) read[i] = timing.used[i] || size.used[i];
    const std::vector<bool> adjuncts = find_adjuncts(piece, read);
    bool any = false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const bool extra = read[i] || adjuncts[i];
        if (piece[i].word && !extra && !is_connector(piece[i]) && opener_kind(piece[i]) == 0) {
            return false;
        }
        any = any || extra;
    }
    return any;
}

bool names_a_day_or_time(Span piece) {
    return timing_of(piece).when.any();
}

// A piece that names a thing of its own ("mercado"), not the rest of a phrase ("com a Ana",
// "Pedro", "de manhã").
bool names_a_thing(Span piece) {
    const std::size_t i = skip_when(piece, timing_of(piece).used, 0);
    if (i >= piece.size()) return false;
    const Token& head = piece[i];
    const bool proper_name =
        head.text != head.norm && head.text.front() >= 'A' && head.text.front() <= 'Z';
    return !proper_name &&
           !is_one_of(head, {"de",  "do",   "da",  "dos", "das", "com", "no",  "na",
                             "nos", "nas",  "o",   "a",   "os",  "as",  "um",  "uma",
                             "pra", "para", "pro", "por", "em",  "ao",  "sem", "sobre"});
}

Tokens copy(Span t, std::size_t from, std::size_t to) {
    return Tokens(t.begin() + from, t.begin() + to);
}

bool ends_in_preposition(const Tokens& t) {
    return !t.empty() && opener_kind(t.back()) > 1;
}

// What of `before` a coordinated `piece` shares: the verb and the words up to the complement
// the piece stands beside, when the piece opens the same way (each with its own article or
// preposition) or carries its own time or size; nothing for one compound object ("comprar pão
// e leite") or companions of one act ("jantar com meus pais e meus sogros"). With `verb_only`,
// just the verb, for a piece that names only a time or a size.
std::optional<Tokens> shared_verb_phrase(const Tokens& before, const Tokens& piece,
                                         bool verb_only = false) {
    const Timing timing = timing_of(before);
    bool triggered = false;
    const std::size_t v = skip_fillers(before, skip_when(before, timing.used, 0), triggered);
    if (v >= before.size() || !is_verb(before[v])) return std::nullopt;
    if (verb_only) return Tokens{before[v]};
    // ", coisa de 40 min", ", uns 15 minutinhos": a size or a hedge alone is no complement.
    if (only_extras(piece)) return std::nullopt;
    std::size_t k = skip_connectors(piece, 0);
    if (k >= piece.size()) return std::nullopt;
    const int kind = opener_kind(piece[k]);
    if (kind == 0) {
        // "estudar anatomia 1h e histologia 40 min": each with its own size.
        if (!timed_or_sized(piece) || !timed_or_sized(before)) return std::nullopt;
        return Tokens{before[v]};
    }
    for (std::size_t p = v + 1; p < before.size(); ++p) {
        if (timing.used[p] || opener_kind(before[p]) != kind) continue;
        Tokens shared;
        for (std::size_t i = v; i < p; ++i) {
            if (!timing.used[i]) shared.push_back(before[i]);
        }
        if (ends_in_preposition(shared)) return std::nullopt;
        // "tirar o pó da estante e da TV" are two; "pagar conta de luz e de água" names one
        // bill of two kinds: a "de" splits only after a determined thing.
        if (kind == 5) {
            bool determined = false;
            for (const Token& w : shared) determined = determined || opener_kind(w) == 1;
            if (!determined) return std::nullopt;
        }
        return shared;
    }
    return std::nullopt;
}

// "dedetizar tanto a cozinha quanto a despensa", "tanto pro João como pra Ana": the pair is
// two complements joined by "e".
Tokens without_correlatives(Span sentence) {
    Tokens out(sentence.begin(), sentence.end());
    for (std::size_t i = 0; i + 3 < out.size(); ++i) {
        if (!is_one_of(out[i], {"tanto"}) || (i > 0 && is_one_of(out[i - 1], {"de", "por"})) ||
            opener_kind(out[i + 1]) == 0) {
            continue;
        }
        for (std::size_t j = i + 2; j + 1 < out.size(); ++j) {
            if (!is_one_of(out[j], {"quanto", "como"}) || opener_kind(out[j + 1]) == 0) continue;
            out[j].text = out[j].norm = "e";
            out.erase(out.begin() + static_cast<long>(i));
            return out;
        }
    }
    return out;
}

}  // namespace

Pieces split_sentence(std::span<const Token> sentence_in, bool listing) {
    const Tokens paired = without_correlatives(sentence_in);
    const Span sentence(paired);
    // "preciso fazer muita coisa hoje: lavar louça, estender roupa": what comes before the
    // colon of a list only sets the scene.
    for (std::size_t c = 1; c + 1 < sentence.size(); ++c) {
        if (sentence[c].text != ":") continue;
        const Span preface = sentence.first(c);
        // "comprar: pão, leite": the list is what the verb acts on, so it stays one task.
        if (is_bare_verb(preface)) break;
        Pieces list = split_list(sentence.subspan(c + 1), true);
        if (list.tasks.size() < 2) break;
        list.colon_list = true;
        const WhenFound when = find_when(preface);
        Tokens lead;
        bool triggered = false;
        for (std::size_t i = 0; i < preface.size(); ++i) {
            if (when.used[i]) lead.push_back(preface[i]);
            triggered = triggered || filler_at(preface, i) > 0;
        }
        lead.insert(lead.end(), list.lead.begin(), list.lead.end());
        list.lead = std::move(lead);
        if (triggered) list.triggered.assign(list.tasks.size(), true);
        return list;
    }
    return split_list(sentence, listing);
}

Pieces split_list(std::span<const Token> sentence, bool listing) {
    // Cut before every separator, then glue back what does not open a task.
    std::vector<Tokens> raw(1);
    bool has_content = false;  // separators in a row ("e depois") open one piece
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const Token& t = sentence[i];
        // "quinta, 24 de dezembro", "toda segunda e quinta", "às 4 ou 5 da tarde": one day or
        // time, not two tasks.
        const bool inside = inside_when_phrase(sentence, i);
        const bool separator = is_separator(t) && !inside;
        if (has_content && !inside &&
            (separator || runs_on_at(sentence, i, raw.back()) ||
             next_timed_item_at(sentence, i, raw.back()))) {
            raw.emplace_back();
            has_content = false;
        }
        raw.back().push_back(t);
        has_content = has_content || !separator;
    }
    std::vector<Tokens> glued;
    bool noun_list = listing;  // "academia, mercado e farmácia": one task per noun
    const bool verb_first = opens_with_verb(raw.front());
    for (Tokens& piece : raw) {
        bool own = false;
        if (!glued.empty()) {
            const Tokens& before = glued.back();
            const bool by_comma = piece.front().text == "," || piece.front().text == ";";
            // "dentista 14h e depois academia": what comes after "depois" or "aí" is next.
            bool sequenced = false;
            for (const Token& t : piece) {
                if (t.word && !is_connector(t)) break;
                sequenced = sequenced || is_one_of(t, {"depois", "dps", "ai", "entao", "tambem",
                                                       "tb", "tbm", "+"});
            }
            // "ler e resumir o capítulo": two verbs sharing one object.
            const bool lone_verb =
                !by_comma && words_in(before) == 1 && is_verb(before[skip_connectors(before, 0)]);
            const bool opens = opens_task(piece);
            // One verb over several complements: "regar a horta, o jardim e os vasos", "ligar
            // pro eletricista e pro encanador", "estudar anatomia 1h e histologia 40 min".
            const std::size_t gap = opens ? gap_at(piece) : 0;
            const std::optional<Tokens> shared =
                gap > 0              ? shared_verb_phrase(before, copy(piece, gap, piece.size()))
                : opens || sequenced ? std::nullopt
                                     : shared_verb_phrase(before, piece);
            own = opens ? !lone_verb
                        : shared || ((sequenced || ((by_comma || noun_list) && !verb_first)) &&
                                     names_a_thing(piece));
            // "pedalar 1h no sábado e 2h no domingo": a day or time of its own repeats the
            // verb before it; a size or a hedge alone belongs to it (", coisa de 20 min").
            std::optional<Tokens> repeated = shared;
            if (!shared && only_extras(piece)) {
                // After a comma only a day of its own makes it another time of the same act
                // ("treinar 45 min, na quinta 1h"); ", à tarde" still belongs to it.
                own = (!by_comma || timing_of(piece).when.day.has_value()) &&
                      names_a_day_or_time(piece) && names_a_day_or_time(before);
                if (own) repeated = shared_verb_phrase(before, piece, true);
            }
            if (repeated && !repeated->empty()) {
                std::size_t at = gap;
                while (at < piece.size() && (!piece[at].word || is_connector(piece[at]))) ++at;
                (*repeated)[0].space_before = true;
                piece.insert(piece.begin() + static_cast<long>(at), repeated->begin(),
                             repeated->end());
            }
            noun_list = noun_list || (own && by_comma && !opens);
        }
        if (glued.empty() || own) {
            glued.push_back(std::move(piece));
        } else {
            glued.back().insert(glued.back().end(), piece.begin(), piece.end());
        }
    }

    Pieces out;
    std::optional<DaySpec> last_day;
    for (std::size_t p = 0; p < glued.size(); ++p) {
        const Tokens& piece = glued[p];
        const Timing timing = timing_of(piece);
        // "depois de amanhã ...": a connector may be the first word of a day.
        std::size_t start = 0;
        while (start < piece.size() && !timing.used[start] &&
               (!piece[start].word || is_connector(piece[start]))) {
            ++start;
        }
        const std::size_t after_when = skip_when(piece, timing.used, start);
        bool triggered = false;
        std::size_t body = skip_fillers(piece, after_when, triggered);
        Tokens task;
        if (p == 0 && after_when > start &&
            (triggered || (body < piece.size() && is_verb(piece[body])))) {
            // "Amanhã preciso ...": the opening day belongs to the whole sentence; an opening
            // deadline ("até sexta preciso ...") stays with the task.
            for (std::size_t k = start; k < after_when; ++k) {
                (timing.deadline[k] ? task : out.lead).push_back(piece[k]);
                if (timing.deadline[k]) out.lead_deadline.push_back(piece[k]);
            }
            task.insert(task.end(), piece.begin() + body, piece.end());
        } else if (triggered || body > after_when) {
            // "a gente pinta o portão": who does it is no part of the task either.
            task = copy(piece, start, after_when);
            task.insert(task.end(), piece.begin() + body, piece.end());
        } else {
            task = copy(piece, start, piece.size());
        }
        if (words_in(task) == 0) continue;
        // "amanhã 7h corrida e 18h dentista": a day named once holds for the tasks after it.
        out.carried_day.push_back(last_day);
        if (timing.when.day) last_day = timing.when.day;
        out.tasks.push_back(std::move(task));
        out.triggered.push_back(triggered);
    }
    // "preciso de pão, leite e ovos": the filler of the first task opens the whole list.
    if (!out.triggered.empty() && out.triggered.front()) {
        out.triggered.assign(out.triggered.size(), true);
    }
    return out;
}

}  // namespace velmirano::assistant

#include "assistant/segments.hpp"

#include "assistant/deadline.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/lines.hpp"
#include "assistant/numbers.hpp"
#include "assistant/when.hpp"
#include "assistant/when_detail.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

bool is_separator(const Token& t) {
    return t.text == "," || t.text == ";" || t.text == "+" || t.text == "&" ||
           is_one_of(t, {"e", "mas", "depois", "dps", "ai", "entao", "tambem", "tb", "tbm"});
}

bool ends_sentence(const Token& t) {
    return t.text == "." || t.text == "!" || t.text == "?" || t.text == ";" || t.text == "\u2026";
}

std::vector<Tokens> sentences_of(Span tokens) {
    std::vector<Tokens> out(1);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        out.back().push_back(tokens[i]);
        if (ends_sentence(tokens[i]) && !detail::weekday_dot(tokens, i)) out.emplace_back();
    }
    return out;
}

// Per token: part of a day, a time or a deadline.
struct Timing {
    WhenFound when;
    std::vector<bool> deadline;
    std::vector<bool> used;
};

Timing timing_of(Span t) {
    Timing out;
    out.deadline = find_deadline(t).used;
    out.when = find_when(t, out.deadline);
    out.used = out.when.used;
    for (std::size_t i = 0; i < t.size(); ++i) out.used[i] = out.used[i] || out.deadline[i];
    return out;
}

std::size_t skip_connectors(Span t, std::size_t i) {
    while (i < t.size() && (!t[i].word || is_connector(t[i]))) ++i;
    return i;
}

std::size_t skip_when(Span t, const std::vector<bool>& used, std::size_t i) {
    while (i < t.size() && (used[i] || !t[i].word || is_connector(t[i]))) ++i;
    return i;
}

// Drops the fillers at `i`, chained ("tenho que lembrar de"); returns where the task begins.
std::size_t skip_fillers(Span t, std::size_t i, bool& triggered) {
    const std::size_t from = i;
    for (;;) {
        const std::size_t n = filler_at(t, i);
        if (n == 0) break;
        triggered = true;
        i = skip_connectors(t, i + n);
    }
    // "tenho uma reunião": the article only followed the filler.
    if (i > from && i + 1 < t.size() && is_one_of(t[i], {"um", "uma"}) && t[i + 1].word &&
        !is_hour_unit(t[i + 1].norm) && !is_minute_unit(t[i + 1].norm)) {
        ++i;
    }
    return i;
}

// Whether a piece after a separator opens a task of its own: it begins with a verb or a
// filler ("e ligar pro João"), or with a day or time of its own ("e às 16h call").
bool opens_task(Span piece) {
    const std::size_t i = skip_when(piece, timing_of(piece).used, 0);
    if (i >= piece.size()) return false;
    const bool own_when = skip_connectors(piece, 0) < i;
    return own_when || filler_at(piece, i) > 0 || is_verb(piece[i]);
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

std::size_t words_in(Span t) {
    std::size_t n = 0;
    for (const Token& x : t) n += x.word ? 1 : 0;
    return n;
}

Tokens copy(Span t, std::size_t from, std::size_t to) {
    return Tokens(t.begin() + from, t.begin() + to);
}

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

}  // namespace

Pieces split_sentence(std::span<const Token> sentence, bool listing) {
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
        // "quinta, 24 de dezembro", "toda segunda e quinta": one day, not two tasks.
        const bool separator = is_separator(t) && !detail::inside_day_phrase(sentence, i);
        if ((separator && has_content) ||
            (has_content && (runs_on_at(sentence, i, raw.back()) ||
                             next_timed_item_at(sentence, i, raw.back())))) {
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
            // "pagar o cartão até dia 10, o aluguel até dia 5": an item with a deadline or a
            // day of its own is a task of its own, done with the list's verb.
            bool shares_verb = by_comma && verb_first && !opens;
            if (shares_verb) {
                const Timing own_timing = timing_of(piece);
                bool timed = false;
                for (std::size_t k = 0; k < piece.size(); ++k) timed = timed || own_timing.used[k];
                shares_verb = timed;
            }
            own = opens ? !lone_verb
                        : shares_verb || ((sequenced || ((by_comma || noun_list) && !verb_first)) &&
                                          names_a_thing(piece));
            if (shares_verb) {
                const Tokens& head = glued.front();
                bool triggered = false;
                const std::size_t v =
                    skip_fillers(head, skip_when(head, timing_of(head).used, 0), triggered);
                std::size_t at = 0;
                while (at < piece.size() && (!piece[at].word || is_connector(piece[at]))) ++at;
                if (v < head.size()) {
                    Token verb = head[v];
                    verb.space_before = true;
                    piece.insert(piece.begin() + static_cast<long>(at), verb);
                }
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
        } else if (triggered) {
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

namespace {

// "hoje: 1) lavar roupa 2) ir no correio 3) estudar": numbers counting up and followed by
// ")", "." or "-" inside a line are bullets: from 1 with at least two of them, or from 2 on a
// line that opened with a numbered bullet. One alone is a number ("versão 2.").
std::vector<std::size_t> counted_marks(const Tokens& t, int from) {
    std::vector<std::size_t> marks;
    int expected = from;
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].norm != std::to_string(expected)) continue;
        const bool closer = t[i + 1].text == ")" || t[i + 1].text == "." || t[i + 1].text == "-";
        if (!closer || !t[i + 2].word || i == 0 || t[i - 1].norm == "as") continue;
        marks.push_back(i);
        ++expected;
    }
    return marks;
}

// "tarefas: - lavar o carro - cortar a grama": dashes standing apart between words are
// bullets when there are two of them, or one on a line that opened with a dash.
void mark_inline_dashes(Tokens& t, bool bulleted) {
    std::vector<std::size_t> dashes;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        const bool dash = t[i].text == "-" || t[i].text == "\u2013" || t[i].text == "\u2014";
        if (dash && t[i].space_before && t[i + 1].space_before && t[i + 1].word &&
            !detail::match_time(t, i + 1)) {
            dashes.push_back(i);
        }
    }
    if (dashes.size() < 2 && !(bulleted && dashes.size() == 1)) return;
    for (std::size_t i : dashes) t[i].text = t[i].norm = "\u2022";
}

void mark_inline_numbers(Tokens& t, bool bulleted) {
    std::vector<std::size_t> marks = counted_marks(t, 1);
    if (marks.size() < 2) marks = bulleted ? counted_marks(t, 2) : std::vector<std::size_t>{};
    for (std::size_t m = marks.size(); m-- > 0;) {
        t[marks[m]].text = t[marks[m]].norm = "\u2022";
        t[marks[m]].word = false;
        t.erase(t.begin() + static_cast<long>(marks[m]) + 1);
    }
}

}  // namespace

Tokens without_interjections(std::span<const Token> tokens) {
    // Removing one can put the next at the start of the sentence ("gente, me ajuda kkk tenho
    // que ..."), so each is judged on what is left.
    Tokens out(tokens.begin(), tokens.end());
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = interjection_at(out, i);
        if (n == 0) {
            ++i;
            continue;
        }
        std::size_t end = i + n;
        // The pause that followed it goes too: "gente, ..." and "aff!!! ...".
        while (end < out.size() && !out[end].word && out[end].text != "\u2022" &&
               out[end].text != ":" && out[end].text != "?") {
            ++end;
        }
        out.erase(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(end));
        if (i < out.size() && out[i].word && i > 0) out[i].space_before = true;
    }
    return out;
}

SplitMessage split_message(std::string_view message, const std::vector<std::string>& categories) {
    std::vector<Line> lines;
    for (std::string_view text : split_lines(message)) {
        Line line = read_line(text);
        line.tokens = without_interjections(line.tokens);
        mark_inline_numbers(line.tokens, line.bulleted);
        mark_inline_dashes(line.tokens, line.bulleted);
        // "✅ pagar conta ✅ ligar pro banco": emoji bullets inside a line start new lines.
        Line part{{}, line.bulleted};
        for (Token& t : line.tokens) {
            if (t.text != "\u2022") {
                part.tokens.push_back(std::move(t));
                continue;
            }
            if (words_in(part.tokens) > 0) lines.push_back(std::move(part));
            part = Line{{}, true};
        }
        if (words_in(part.tokens) > 0) lines.push_back(std::move(part));
    }

    SplitMessage out;
    std::vector<std::optional<Header>> headers(lines.size());
    std::size_t content_lines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        headers[i] = read_header(lines[i], categories, i + 1 < lines.size());
        const bool greeting_only =
            leading_greeting(lines[i].tokens).length >= lines[i].tokens.size();
        if ((!headers[i] || headers[i]->inline_items) && !greeting_only) ++content_lines;
    }

    Header scope;  // the header that rules the lines below it
    bool under_header = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        Header local = scope;
        bool headed = under_header;
        if (headers[i] && !headers[i]->inline_items) {
            if (const GreetingFound g = leading_greeting(line.tokens);
                g.kind != Greeting::none && out.greeting == Greeting::none) {
                out.greeting = g.kind;
            }
            scope = *headers[i];
            under_header = true;
            continue;
        }
        if (headers[i]) {
            local = *headers[i];
            headed = true;
            line.tokens = local.rest;
            if (words_in(line.tokens) == 0) continue;
        }
        const std::vector<Tokens> sentences = sentences_of(line.tokens);
        std::size_t sentence_count = 0;
        for (const Tokens& s : sentences) sentence_count += words_in(s) > 0 ? 1 : 0;
        const bool list_line = content_lines >= 2 && sentence_count == 1 &&
                               words_in(line.tokens) <= 8 && line.tokens.back().text != "?";

        for (const Tokens& sentence : sentences) {
            const GreetingFound greeting = leading_greeting(sentence);
            if (greeting.kind != Greeting::none && out.greeting == Greeting::none) {
                out.greeting = greeting.kind;
            }
            const Span rest = Span(sentence).subspan(greeting.length);
            if (words_in(rest) == 0) continue;
            if (const Talk talk = classify_talk(rest); talk != Talk::none) {
                out.talk.push_back(talk);
                continue;
            }
            Pieces pieces = split_sentence(rest, headers[i].has_value());
            for (std::size_t p = 0; p < pieces.tasks.size(); ++p) {
                Item item;
                item.tokens = std::move(pieces.tasks[p]);
                item.lead = pieces.lead;
                item.header_when = local.when;
                item.header_group = local.group;
                item.bulleted = line.bulleted || headed;
                item.listed = item.bulleted || list_line || pieces.colon_list;
                item.trigger = pieces.triggered[p];
                item.carried_day = pieces.carried_day[p];
                item.header_quick = local.quick;
                item.opens_sentence = p == 0;
                if (p > 0) item.lead_deadline = pieces.lead_deadline;
                out.items.push_back(std::move(item));
            }
        }
    }
    return out;
}

}  // namespace velmirano::assistant

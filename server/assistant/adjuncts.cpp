#include "assistant/adjuncts.hpp"

#include "assistant/lexicon.hpp"
#include "assistant/morphology.hpp"
#include "assistant/numbers.hpp"
#include "assistant/spelling.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

bool is_number(const Token& t) {
    return t.word && !t.norm.empty() && t.norm.front() >= '0' && t.norm.front() <= '9';
}

bool finite_verb(const Token& t) {
    // "Pedro", "Carla": a capital is a name, whatever verb its letters spell.
    if (!t.word || t.norm.size() < 2 || (t.text.front() >= 'A' && t.text.front() <= 'Z')) {
        return false;
    }
    if (is_one_of(t, {"ta", "to", "tava", "eh", "e"})) return t.norm != "e";
    const auto infinitive = shared_morphology().infinitive(t.text);
    return infinitive && fold(*infinitive) != t.norm;
}

// Where the clause of the adjunct at `i` ends: at the next comma or semicolon, or the end.
std::size_t clause_end(Span t, std::size_t i) {
    while (i < t.size() && t[i].text != "," && t[i].text != ";") ++i;
    return i;
}

bool has_content_before(Span t, const std::vector<bool>& marks, const std::vector<bool>& taken,
                        std::size_t i) {
    for (std::size_t k = 0; k < i; ++k) {
        if (t[k].word && !marks[k] && !taken[k] && !is_connector(t[k])) return true;
    }
    return false;
}

// "porque caiu ontem", "pq pediram", "…, que ela cobrou", "que tá chateada comigo": why the
// task is there. A "que" opens one only before a verb of its own (a relative clause), and
// never as "o que" ("ver o que falta").
std::size_t reason_at(Span t, std::size_t i) {
    if (is_one_of(t[i], {"porque", "pq", "pois", "porq"})) return 1;
    if (starts_phrase(t, i, "ja que") || starts_phrase(t, i, "visto que")) return 2;
    if (!is_one_of(t[i], {"que", "q"}) || i == 0 || is_one_of(t[i - 1], {"o", "do", "no", "pro"})) {
        return 0;
    }
    for (std::size_t k = i + 1; k < t.size() && k <= i + 3; ++k) {
        if (!t[k].word) return 0;
        if (finite_verb(t[k])) return 1;
    }
    return 0;
}

// "se der tempo", "se não chover", "caso dê", "se possível": what the task waits on.
bool condition_at(Span t, std::size_t i) {
    if (!is_one_of(t[i], {"se", "caso"})) return false;
    // "se" as a pronoun belongs to the verb before it ("inscrever-se", "se inscrever").
    if (i + 1 >= t.size() || !t[i + 1].word) return false;
    const Token& next = t[i + 1];
    return finite_verb(next) || is_one_of(next, {"nao", "n", "eu", "possivel", "puder", "der",
                                                 "sobrar", "ele", "ela", "a", "o"});
}

// Hedges on a size ("coisa de 20 min", "uns 90 minutos mais ou menos", "deve levar 2h") and on
// the whole task ("acho", "ainda", "talvez", "faz tempo", "sei lá").
std::size_t hedge_at(Span t, std::size_t i, const std::vector<bool>& taken) {
    auto sized_after = [&](std::size_t k) {
        for (;;) {
            if (k < t.size() && is_one_of(t[k], {"uns", "umas", "um", "uma", "de", "tipo"})) {
                ++k;
            } else if (starts_phrase(t, k, "no maximo") || starts_phrase(t, k, "no minimo") ||
                       starts_phrase(t, k, "pelo menos") || starts_phrase(t, k, "cerca de")) {
                k += 2;
            } else if (starts_phrase(t, k, "mais ou menos")) {
                k += 3;
            } else {
                break;
            }
        }
        return k < t.size() && (taken[k] || ((t[k - 1].norm == "uns" || t[k - 1].norm == "umas") &&
                                             is_number(t[k])));
    };
    for (std::string_view p : {"mais ou menos", "por volta de", "em torno de", "cerca de",
                               "coisa de", "no maximo", "no minimo", "pelo menos", "umas", "uns"}) {
        const std::size_t n = phrase_length(p);
        if (!starts_phrase(t, i, p)) continue;
        // "mais ou menos" also after the size ("1h mais ou menos").
        // "mais ou menos", "no máximo" also after the size ("1h mais ou menos").
        if (sized_after(i + n) || (n >= 2 && i > 0 && taken[i - 1])) return n;
        if (p == "mais ou menos" && (i + n >= t.size() || !t[i + n].word)) return n;
    }
    // "deve levar 2h", "vai demorar uns 40 min", "leva 1h".
    for (std::size_t k = i; k < t.size() && k <= i + 2; ++k) {
        if (!is_one_of(t[k], {"levar", "leva", "levo", "demorar", "demora", "dar", "da"})) continue;
        const bool ok = k == i || (k == i + 1 && is_one_of(t[i], {"deve", "vai", "devo", "vou"}));
        if (ok && sized_after(k + 1)) return k + 1 - i;
    }
    if (starts_phrase(t, i, "faz tempo") || starts_phrase(t, i, "sei la") ||
        starts_phrase(t, i, "quem sabe") || starts_phrase(t, i, "se possivel") ||
        starts_phrase(t, i, "de preferencia")) {
        return 2;
    }
    if (is_one_of(t[i], {"talvez", "acho", "ainda", "tbm", "tb", "tambem"})) return 1;
    // "estudar mt pra prova": how hard is no part of what.
    if (i > 0 && is_verb(t[i - 1]) && is_one_of(t[i], {"mt", "mto", "muito", "bastante"})) return 1;
    return 0;
}

bool period_word(const Token& t) {
    return is_one_of(
        t, {"dia",     "dias",     "semana",  "semanas", "mes",     "meses",    "ano",    "anos",
            "hora",    "horas",    "manha",   "manhas",  "tarde",   "tardes",   "noite",  "noites",
            "segunda", "segundas", "terca",   "tercas",  "quarta",  "quartas",  "quinta", "quintas",
            "sexta",   "sextas",   "sabado",  "sabados", "domingo", "domingos", "fim",    "fins",
            "vez",     "vezes",    "minutos", "min"});
}

// "todo dia", "todos os dias", "toda segunda", "todo dia 10", "de 15 em 15 dias", "a cada 3
// dias", "2 vezes por semana", "semanalmente".
std::size_t recurrence_at(Span t, std::size_t i, const std::vector<bool>& taken) {
    if (is_one_of(t[i],
                  {"diariamente", "semanalmente", "mensalmente", "quinzenalmente", "anualmente"})) {
        return 1;
    }
    auto period_run = [&](std::size_t k) {
        std::size_t end = k;
        // "feira" belongs to the weekday before it, never to "sábado": "todo sábado feira".
        auto weekday_feira = [&](std::size_t at) {
            return is_one_of(t[at], {"feira", "feiras"}) && at > k &&
                   is_one_of(t[at - 1], {"segunda", "segundas", "terca", "tercas", "quarta",
                                         "quartas", "quinta", "quintas", "sexta", "sextas", "-"});
        };
        while (end < t.size() &&
               (period_word(t[end]) || (taken[end] && !is_one_of(t[end], {"feira"})) ||
                weekday_feira(end) || is_one_of(t[end], {"de", "da", "-", "semana"}) ||
                (end > k && is_number(t[end])))) {
            ++end;
        }
        return end;
    };
    if (is_one_of(t[i], {"todo", "toda", "todos", "todas"})) {
        std::size_t k = i + 1;
        if (k < t.size() && is_one_of(t[k], {"o", "a", "os", "as"})) ++k;
        if (k < t.size() && (period_word(t[k]) || taken[k])) return period_run(k) - i;
        return 0;
    }
    if (is_one_of(t[i], {"de"}) && i + 3 < t.size() && is_number(t[i + 1]) &&
        is_one_of(t[i + 2], {"em"}) && is_number(t[i + 3])) {
        return period_run(i + 4) - i;
    }
    if (starts_phrase(t, i, "a cada") && i + 2 < t.size()) {
        const std::size_t end = period_run(i + 2);
        return end > i + 2 ? end - i : 0;
    }
    if (is_number(t[i]) || is_one_of(t[i], {"uma", "duas", "tres"})) {
        if (i + 3 < t.size() && is_one_of(t[i + 1], {"vez", "vezes", "x"}) &&
            is_one_of(t[i + 2], {"por", "ao", "na", "no"}) && period_word(t[i + 3])) {
            return 4;
        }
    }
    return 0;
}

}  // namespace

std::vector<bool> find_adjuncts(std::span<const Token> t, const std::vector<bool>& taken) {
    std::vector<bool> marks(t.size(), false);
    auto mark = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < t.size(); ++k) marks[k] = true;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A day or a time read before holds its words: "segunda que vem" opens no clause.
        if (!t[i].word || marks[i] || taken[i]) continue;
        if (const std::size_t n = recurrence_at(t, i, taken)) {
            mark(i, i + n);
            i += n - 1;
            continue;
        }
        // A reason or a condition runs to the end of its clause; at the start, to its comma.
        if (condition_at(t, i)) {
            const std::size_t end =
                has_content_before(t, marks, taken, i) ? t.size() : clause_end(t, i);
            mark(i, end);
            i = end;
            continue;
        }
        if (has_content_before(t, marks, taken, i)) {
            if (reason_at(t, i) > 0) {
                mark(i, t.size());
                break;
            }
            // "…, acho que vence essa semana", "…, tá vencido": a hedge or a remark after a
            // comma takes its clause.
            const bool after_comma = i > 0 && t[i - 1].text == ",";
            if (after_comma && (is_one_of(t[i], {"acho", "ja", "pois"}) ||
                                reads_as_statement(t.subspan(i, clause_end(t, i) - i)))) {
                const std::size_t end = clause_end(t, i);
                mark(i, end);
                i = end;
                continue;
            }
        }
        if (const std::size_t n = hedge_at(t, i, taken)) {
            // "ainda", "acho", "talvez" hedge only at an edge of the task, not inside it
            // ("ainda" in "ainda dá tempo de ...").
            const bool single = n == 1 && !is_one_of(t[i], {"umas", "uns"});
            std::size_t after = i + n;
            while (after < t.size() && (!t[after].word || taken[after])) ++after;
            const bool at_edge = !has_content_before(t, marks, taken, i) || after >= t.size();
            if (!single || at_edge) {
                mark(i, i + n);
                i += n - 1;
            }
        }
    }
    return marks;
}

}  // namespace velmirano::assistant

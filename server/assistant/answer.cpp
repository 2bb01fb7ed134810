/*
 * Turns facts already gathered about a message into the pt-BR reply. write_answer collects
 * sentences in a fixed order: greeting, today's schedule, then either the task count or one canned
 * talk answer. It joins them, then appends the deadline, unsure and unclear lines. Suggested
 * replies are chosen in the same branches as the sentences, so the two stay in step.
 */
#include "assistant/answer.hpp"

#include <date/tz.h>

#include <algorithm>
#include <array>

#include "assistant/when_resolve.hpp"

namespace velmirano::assistant {
namespace {

constexpr std::string_view organize_reply = "Quero organizar meu dia";
constexpr std::string_view today_reply = "O que tenho hoje?";
constexpr std::string_view help_reply = "Como você funciona?";

// The empty string for `none` matters: write_answer tests it to decide whether there is a greeting
// to join and whether to introduce itself.
std::string greeting_text(Greeting g) {
    switch (g) {
        case Greeting::good_morning:
            return "Bom dia!";
        case Greeting::good_afternoon:
            return "Boa tarde!";
        case Greeting::good_evening:
            return "Boa noite!";
        case Greeting::hello:
            return "Oi!";
        case Greeting::none:
            break;
    }
    return "";
}

// `one` is a whole phrase with its article, `many` only the noun: 1 gives "uma tarefa", 3 gives "3
// tarefas". Zero takes the plural form.
std::string count_text(std::size_t n, std::string_view one, std::string_view many) {
    return n == 1 ? std::string(one) : std::to_string(n) + " " + std::string(many);
}

std::string tasks_text(const AnswerFacts& f) {
    if (f.mode == Mode::preview) {
        return "Separei " + count_text(f.tasks, "uma tarefa", "tarefas") + " para você revisar.";
    }
    std::string text = "Criei " + count_text(f.tasks, "uma tarefa", "tarefas") + " para você";
    // The order of these checks carries the grammar. A single task must be caught before the "all
    // of them" case, or 1 of 1 would read "todas". Then 2 of 2 gives "todas", 1 of 3 "uma delas"
    // and 2 of 4 "2 delas".
    if (f.with_start == 0) return text + ".";
    if (f.tasks == 1) return text + ", já com dia marcado.";
    if (f.with_start == f.tasks) return text + ", todas já com dia marcado.";
    if (f.with_start == 1) return text + "; uma delas já tem dia marcado.";
    return text + "; " + std::to_string(f.with_start) + " delas já têm dia marcado.";
}

// Formats a UTC instant as local HH:MM, dropping seconds. 12:00 UTC in a zone three hours behind
// is 540 minutes into the day, so h = 9, m = 0 and the text is "09:00".
std::string clock(std::chrono::sys_seconds at, const date::time_zone* zone) {
    const auto local = zone->to_local(at);
    // Subtracting the local midnight leaves 0 to 1439 minutes, so hours and minutes both fit the
    // two digits built by hand below.
    const auto minutes_of_day = std::chrono::duration_cast<std::chrono::minutes>(
                                    local - std::chrono::floor<date::days>(local))
                                    .count();
    const auto h = minutes_of_day / 60;
    const auto m = minutes_of_day % 60;
    std::string out;
    out += static_cast<char>('0' + h / 10);
    out += static_cast<char>('0' + h % 10);
    out += ':';
    out += static_cast<char>('0' + m / 10);
    out += static_cast<char>('0' + m % 10);
    return out;
}

// Talk answered on its own when the message held nothing else, most telling first.
struct TalkAnswer {
    Talk talk;
    std::string_view text;
    // Unused slots hold empty strings, which add_replies skips.
    std::array<std::string_view, 3> replies;
};

// Row order is the priority: write_answer walks this table, not the message, so talk of {thanks,
// help} gets the help text. Talk::today has no row because the schedule answers it. Keep the array
// size equal to the number of rows; a larger one compiles but leaves blank entries at the end.
constexpr std::array<TalkAnswer, 7> talk_answers = {{
    {Talk::help,
     "Eu transformo o que você me conta em tarefas. Escreva uma por linha ou tudo numa frase, "
     "como “preciso comprar pão, ligar pro João e revisar o relatório”. Se disser quanto tempo "
     "leva (“30 min”, “1h30”), eu anoto; no modo direto, também entendo dia e horário "
     "(“amanhã às 15h”).",
     {organize_reply, today_reply, ""}},
    {Talk::organize,
     "Vamos lá! Me conta tudo o que você precisa fazer: pode ser uma tarefa por linha ou tudo "
     "numa frase só. Se souber quanto tempo cada uma leva, melhor ainda.",
     {today_reply, help_reply, ""}},
    {Talk::thanks,
     "De nada! Se lembrar de mais alguma coisa, é só me contar.",
     {organize_reply, today_reply, ""}},
    {Talk::farewell,
     "Até mais! Quando precisar organizar alguma coisa, é só chamar.",
     {"", "", ""}},
    {Talk::small_talk,
     "Tudo ótimo por aqui, obrigado por perguntar! Me conta o que você precisa "
     "fazer hoje.",
     {organize_reply, today_reply, help_reply}},
    {Talk::ack,
     "Combinado! Se precisar de mais alguma coisa, é só me contar.",
     {organize_reply, today_reply, ""}},
    {Talk::question,
     "Ainda não sei responder isso, mas posso transformar o que você precisa fazer em tarefas. "
     "É só me contar!",
     {organize_reply, today_reply, help_reply}},
}};

constexpr std::string_view introduction =
    "Eu sou o Nivo e estou aqui para ajudar você a organizar suas tarefas. Me conta o que você "
    "precisa fazer!";
constexpr std::string_view nothing_found =
    "Não encontrei nenhuma tarefa na sua mensagem. Me conta o que você precisa fazer, uma tarefa "
    "por linha ou tudo numa frase só.";

// The limit of three counts replies already in the answer, so it holds across calls. Repeats are
// not filtered out.
void add_replies(Answer& a, const std::array<std::string_view, 3>& replies) {
    for (std::string_view r : replies) {
        if (!r.empty() && a.suggested_replies.size() < 3) a.suggested_replies.emplace_back(r);
    }
}

}  // namespace

// Takes the entries by value because it sorts them; the caller's list keeps its order.
std::string describe_today(std::vector<ScheduleEntry> entries, const date::time_zone* zone) {
    if (entries.empty())
        return "Sua agenda de hoje está livre. Quer aproveitar para organizar o dia?";
    // Stable, so entries with the same start stay in the order given.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const ScheduleEntry& a, const ScheduleEntry& b) { return a.start < b.start; });
    std::string text =
        "Hoje você tem " + count_text(entries.size(), "um compromisso", "compromissos") + ":";
    for (const ScheduleEntry& e : entries) {
        text += "\n• " + clock(e.start, zone);
        // An end that is absent, equal to the start or before it is left out, and only the start
        // is shown.
        if (e.end && *e.end > e.start) text += "–" + clock(*e.end, zone);
        text += " " + (e.title.empty() ? std::string("Sem título") : e.title);
    }
    return text;
}

Answer write_answer(const AnswerFacts& f) {
    Answer a;
    std::vector<std::string> parts;
    const std::string greeting = greeting_text(f.greeting);
    if (!greeting.empty()) parts.push_back(greeting);

    const bool asked_today = std::find(f.talk.begin(), f.talk.end(), Talk::today) != f.talk.end();
    if (asked_today) {
        static const std::vector<ScheduleEntry> none;
        // A null schedule is answered like an empty one, as a free day. The zone needs a fallback
        // because clock() dereferences it.
        parts.push_back(
            describe_today(f.today ? *f.today : none, f.zone ? f.zone : zone_or_utc("")));
        // These replies are offered only for a free day. When the schedule has entries, no replies
        // are added, even if tasks were found too.
        if (f.today == nullptr || f.today->empty())
            add_replies(a, {organize_reply, help_reply, ""});
    }
    if (f.tasks > 0) {
        parts.push_back(tasks_text(f));
        if (!asked_today) add_replies(a, {today_reply, "", ""});
    } else if (!asked_today) {
        // Reached only with no tasks and no question about today, so a "thanks" sent along with a
        // task gets no sentence of its own.
        const TalkAnswer* chosen = nullptr;
        for (const TalkAnswer& t : talk_answers) {
            if (std::find(f.talk.begin(), f.talk.end(), t.talk) != f.talk.end()) {
                chosen = &t;
                break;
            }
        }
        if (chosen != nullptr) {
            parts.emplace_back(chosen->text);
            add_replies(a, chosen->replies);
        } else {
            // With no talk recognised, a bare "Bom dia!" is followed by the introduction; without
            // a greeting, the user is told that no task was found.
            parts.emplace_back(greeting.empty() ? nothing_found : introduction);
            add_replies(a, {organize_reply, today_reply, help_reply});
        }
    }
    // The schedule is a list: keep it apart from the sentences around it.
    const std::string_view glue = asked_today ? "\n\n" : " ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The joint after a greeting stays a space even with a schedule: "Oi! Hoje você tem…",
        // then a blank line before "Separei…". Without a greeting, joint 1 lies between schedule
        // and tasks and gets the blank line.
        if (i > 0) a.text += (i == 1 && !greeting.empty() && asked_today) ? " " : std::string(glue);
        a.text += parts[i];
    }
    // Each of these lines brings its own newline. One of the branches above has added a sentence
    // by now, so the text never starts with a line break.
    for (const std::string& d : f.deadlines) a.text += "\n• " + d;
    for (const std::string& u : f.unsure) a.text += "\n• " + u;
    for (const std::string& u : f.unclear) a.text += "\nNão entendi: " + u;
    return a;
}

}  // namespace velmirano::assistant

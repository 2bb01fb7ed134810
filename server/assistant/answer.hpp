#pragma once
// The last stage: the short, warm pt-BR answer and the replies offered with it.

#include <string>
#include <vector>

#include "assistant/assistant.hpp"
#include "assistant/chatter.hpp"

namespace date {
class time_zone;
}

namespace velmirano::assistant {

/// What the answer is about.
struct AnswerFacts {
    Mode mode = Mode::preview;
    std::size_t tasks = 0;       ///< tasks found
    std::size_t with_start = 0;  ///< of those, tasks with a start (direct mode)
    Greeting greeting = Greeting::none;
    std::vector<Talk> talk;
    const std::vector<ScheduleEntry>* today = nullptr;  ///< shown for Talk::today
    const date::time_zone* zone = nullptr;              ///< for the times of `today`
    std::vector<std::string> deadlines;  ///< "Renovar a CNH — prazo: fim do mês", one per task
    std::vector<std::string> unclear;    ///< parts of the message that gave no task
    /// "Ir ao dentista — sem data: …": tasks left unscheduled because their day or time
    /// contradicted itself, one per task.
    std::vector<std::string> unsure;
};

struct Answer {
    std::string text;
    std::vector<std::string> suggested_replies;  ///< at most three
};

Answer write_answer(const AnswerFacts& facts);

/// "Hoje você tem 2 compromissos:" and one line per entry, in start order, times in `zone`.
std::string describe_today(std::vector<ScheduleEntry> entries, const date::time_zone* zone);

}  // namespace velmirano::assistant

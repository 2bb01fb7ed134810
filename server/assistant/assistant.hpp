#pragma once
// Nivo's offline pt-BR engine: the entry points the assistant's endpoints call.
//
// The engine is deterministic and pure: the same message and context always give the same
// reply, and nothing is read from the clock, the environment or the network.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmirano::assistant {

/// Whether the assistant proposes tasks for approval or creates them at once.
enum class Mode { preview, direct };

/// One item of the user's calendar for today, as the caller knows it.
struct ScheduleEntry {
    std::string title;
    std::chrono::sys_seconds start;
    std::optional<std::chrono::sys_seconds> end;
};

/// A break in the person's day ("Almoço" from 12:00 to 13:00), in minutes after midnight.
struct DayPause {
    std::string name;
    int start = 0;
    int end = 0;
    bool operator==(const DayPause&) const = default;
};

/// The person's own day: when it starts and ends and the pauses inside it, in minutes after
/// midnight. An end at or before the start runs past midnight.
struct DayRoutine {
    int start = 8 * 60;
    int end = 22 * 60;
    std::vector<DayPause> pauses;
    bool operator==(const DayRoutine&) const = default;
};

/// What a person taught by filing tasks: folded lemma ("podar") -> their category name ("Casa").
using LearnedCategories = std::unordered_map<std::string, std::string>;

/// What the engine knows about the user besides the message itself.
struct AssistantContext {
    std::vector<std::string> categories;  ///< the user's category names, as stored
    std::chrono::sys_seconds now{};       ///< the current instant
    std::string time_zone = "UTC";        ///< IANA name; an unknown name counts as "UTC"
    Mode mode = Mode::preview;
    std::vector<ScheduleEntry> today;      ///< today's calendar, for "o que tenho hoje?"
    LearnedCategories learned_categories;  ///< wins over the lexicon for the words it knows
    /// The person's day window and pauses; without them the parts of the day keep their usual
    /// starts (manhã 09:00, tarde 14:00, noite 19:00).
    std::optional<DayRoutine> routine;
};

/// A proposed task, in the shape of the `TaskDraft` record.
struct TaskDraft {
    std::string title;
    std::string group;              ///< category name
    std::string type = "standard";  ///< "standard" or "quick"
    std::optional<int> estimate;    ///< minutes; empty when the text gives no size
    bool operator==(const TaskDraft&) const = default;
};

/// How much of a start the user named: only the day ("amanhã"), a part of the day ("à tarde")
/// or a clock time ("às 15h").
enum class StartPrecision { day, day_part, exact };

/// When a task should start. For a bare day the instant is the local midnight of that day (or
/// now, for today); for a part of the day it is the part's usual start (09:00, 14:00, 19:00),
/// never earlier than now. Callers place `day` and `day_part` starts with the day planner from
/// this instant, and `exact` starts at the instant itself.
struct TaskStart {
    std::chrono::sys_seconds at;
    StartPrecision precision = StartPrecision::exact;
    bool operator==(const TaskStart&) const = default;
};

/// How often a task repeats, as the message said it ("toda segunda e quinta", "de 15 em 15
/// dias", "toda última sexta do mês"). Kept for the recurring tasks; a repeating task gets no
/// single start.
struct Recurrence {
    enum class Unit { day, week, month, year };
    Unit unit = Unit::day;
    int interval = 1;           ///< every `interval` units
    std::vector<int> weekdays;  ///< for weeks and months: 0 = domingo ... 6 = sábado
    int month_day = 0;          ///< "todo dia 10": 10
    int week_of_month = 0;      ///< "toda primeira segunda do mês": 1; "toda última": -1
    std::string text;           ///< the user's words ("toda segunda e quinta")
    bool operator==(const Recurrence&) const = default;
};

struct PlannedTask {
    TaskDraft draft;
    /// Only in direct mode: when the text names a day or time, or from now on when it names
    /// only a deadline, so that the day planner places the task before it.
    std::optional<TaskStart> start;
    std::string deadline;  ///< the deadline in the user's words ("fim do mês"), or empty
    std::optional<Recurrence> recurrence{};  ///< set when the message says it repeats
    /// The day or time words the engine could not be sure of ("quinta, 24 de dezembro" when the
    /// 24th is no Thursday); such a task gets no start and the answer asks about it.
    std::string unsure_when{};
};

/// Where a reply came from; the model client reports `model` only for answers it validated.
enum class ReplySource { offline, model };

struct AssistantReply {
    /// The answer shown to the user, in pt-BR: each deadline on a line of its own beside its
    /// task ("Renovar a CNH — prazo: fim do mês"), and what could not be read as a task on a
    /// "Não entendi: …" line rather than silently left out.
    std::string text;
    std::vector<PlannedTask> tasks;
    std::vector<std::string> suggested_replies;  ///< at most three
    ReplySource source = ReplySource::offline;
};

/// Reads the message and answers it: task drafts for what the user needs to do, today's
/// schedule for "o que tenho hoje?", a friendly word otherwise.
AssistantReply analyze(std::string_view message, const AssistantContext& ctx);

/// A short title for a conversation, made from its first message ("Comprar pão e mais 2
/// tarefas", "Agenda de hoje"). Never empty.
std::string make_conversation_title(std::string_view first_message);

}  // namespace velmirano::assistant

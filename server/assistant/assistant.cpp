/*
 * Turns a chat message into a reply with planned tasks, and a first message into a conversation
 * title. Both paths split the text into items and try to draft a task from each; the reply path
 * then settles category, repetition, start and deadline. It collects facts about the finished
 * tasks along the way and hands them over in one go at the end, so the wording of the answer
 * follows from the tasks. The title path resolves no dates and uses the drafts' titles and count.
 */
#include "assistant/assistant.hpp"

#include <algorithm>

#include "assistant/answer.hpp"
#include "assistant/category.hpp"
#include "assistant/drafts.hpp"
#include "assistant/segments.hpp"
#include "assistant/when_resolve.hpp"

namespace velmirano::assistant {
namespace {

constexpr std::size_t title_limit = 60;  // characters, before the ellipsis

std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "pão" is 4 bytes but
    // 3 characters.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Whole tokens up to the limit, then an ellipsis.
std::string shorten(const Tokens& tokens) {
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string next = out;
        if (!next.empty() && tokens[i].space_before) next += ' ';
        next += tokens[i].text;
        // The token that would pass the limit is left out whole: 39 characters plus a space and a
        // 40-letter word make 80, so the text ends at 39.
        if (characters(next) > title_limit) {
            while (!out.empty() && (out.back() == ',' || out.back() == ' ' || out.back() == ':')) {
                out.pop_back();
            }
            return out.empty() ? out : out + "…";
        }
        out = std::move(next);
    }
    return out;
}

std::string shorten(std::string_view text) {
    return shorten(tokenize(text));
}

}  // namespace

AssistantReply analyze(std::string_view message, const AssistantContext& ctx) {
    const SplitMessage split = split_message(message, ctx.categories);
    const date::time_zone* zone = zone_or_utc(ctx.time_zone);

    AssistantReply reply;
    AnswerFacts facts;
    // Kept apart from the facts because whether these texts are shown depends on there being at
    // least one task, known only after the loop.
    std::vector<std::string> unclear;
    for (const Item& item : split.items) {
        auto drafted = draft_item(item, ctx.categories);
        if (!drafted) {
            if (std::string text = unclear_text(item); !text.empty()) {
                unclear.push_back(std::move(text));
            }
            continue;
        }
        // Moves out just the draft and the deadline; the day, time and when_text of drafted are
        // still read below.
        PlannedTask task{std::move(drafted->draft), std::nullopt, std::move(drafted->deadline)};
        // The draft was made without the learned words, so they are applied here. The call gives
        // nothing when the item has a header group or the title names one of the user's
        // categories, and those keep their priority.
        if (auto taught = taught_category(tokenize(task.draft.title), item.header_group,
                                          ctx.categories, ctx.learned_categories)) {
            task.draft.group = std::move(*taught);
        }
        task.recurrence = std::move(drafted->recurrence);
        if (drafted->unsure) task.unsure_when = drafted->when_text;
        const DayRoutine* routine = ctx.routine ? &*ctx.routine : nullptr;
        if (ctx.mode == Mode::direct && task.unsure_when.empty()) {
            // A repeating task starts at its first occurrence; the rule stays on the task.
            task.start =
                task.recurrence
                    ? resolve_first(*task.recurrence, drafted->time, ctx.now, zone, routine)
                    : resolve_start(drafted->day, drafted->time, ctx.now, zone, routine);
            if (!task.start && (drafted->day || drafted->time)) {
                // Named, yet no such day ("quinta, 25/12" on a Friday): ask, never guess.
                task.unsure_when = drafted->when_text;
            }
            // Has to follow the check above: a named day that failed has set unsure_when by now,
            // and that task must stay without a start even if it has a deadline.
            if (!task.start && task.unsure_when.empty() && !task.deadline.empty()) {
                // Only a deadline: the day planner places it from now on, so before it.
                task.start = resolve_start(DaySpec{DayKind::today}, std::nullopt, ctx.now, zone);
            }
            if (task.start) ++facts.with_start;
        }
        reply.tasks.push_back(std::move(task));
    }
    for (const PlannedTask& t : reply.tasks) {
        if (!t.deadline.empty())
            facts.deadlines.push_back(t.draft.title + " — prazo: " + t.deadline);
        if (!t.unsure_when.empty() && ctx.mode == Mode::direct)
            facts.unsure.push_back(t.draft.title + " — sem data: não tenho certeza de “" +
                                   t.unsure_when + "”. Quando é?");
    }
    // Talk around tasks is answered by the tasks; anything else left over is said aloud.
    if (!reply.tasks.empty()) facts.unclear = std::move(unclear);
    facts.mode = ctx.mode;
    facts.tasks = reply.tasks.size();
    facts.greeting = split.greeting;
    facts.talk = split.talk;
    // Borrowed, not copied: facts is used up before this function returns, while ctx is still
    // alive.
    facts.today = &ctx.today;
    facts.zone = zone;
    Answer answer = write_answer(facts);
    reply.text = std::move(answer.text);
    reply.suggested_replies = std::move(answer.suggested_replies);
    return reply;
}

std::string make_conversation_title(std::string_view first_message) {
    const SplitMessage split = split_message(first_message, {});
    std::vector<TaskDraft> drafts;
    for (const Item& item : split.items) {
        if (auto d = draft_item(item, {})) drafts.push_back(std::move(d->draft));
    }
    if (!drafts.empty()) {
        // Only the first title is shortened, so the suffix may run past the limit. Three drafts
        // give " e mais 2 tarefas".
        std::string title = shorten(drafts.front().title);
        const std::size_t more = drafts.size() - 1;
        if (more == 1) title += " e mais 1 tarefa";
        if (more > 1) title += " e mais " + std::to_string(more) + " tarefas";
        return title;
    }
    auto said = [&](Talk t) {
        return std::find(split.talk.begin(), split.talk.end(), t) != split.talk.end();
    };
    // The order is a priority: a message with several kinds of talk takes the first title that
    // fits.
    if (said(Talk::today)) return "Agenda de hoje";
    if (said(Talk::organize)) return "Organizar as tarefas";
    if (said(Talk::help)) return "Como o Nivo funciona";

    // Otherwise the first words the user wrote, without greetings or decoration.
    for (std::string_view line : split_lines(first_message)) {
        const Tokens tokens = tokenize(line);
        const GreetingFound greeting = leading_greeting(tokens);
        const Tokens rest(tokens.begin() + static_cast<long>(greeting.length), tokens.end());
        bool has_word = false;
        for (const Token& t : rest) has_word = has_word || t.word;
        if (has_word) return capitalize(shorten(rest));
    }
    return "Nova conversa";
}

}  // namespace velmirano::assistant

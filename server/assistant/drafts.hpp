#pragma once
// The middle of the pipeline: one candidate task read for its size, day, time and category,
// and its title cleaned of them.

#include <optional>
#include <string>
#include <vector>

#include "assistant/assistant.hpp"
#include "assistant/segments.hpp"
#include "assistant/when.hpp"

namespace velmirano::assistant {

struct DraftedItem {
    TaskDraft draft;
    std::optional<DaySpec> day;    ///< the item's own, else its sentence's, else its header's
    std::optional<TimeSpec> time;  ///< likewise
    std::string deadline;          ///< "sexta", "fim do mês"; empty without one
    std::optional<Recurrence> recurrence;  ///< "toda segunda": the item's own, else its lead's
    std::string when_text;  ///< the day and time words as written ("quinta, 24 de dezembro")
    bool unsure = false;    ///< those words contradict each other ("13h da manhã")
};

/// The draft for one candidate, or nothing when the candidate is not a task after all: prose
/// without a filler, a verb, a list, a size, a day, a time or a category word ("Hoje foi
/// corrido"), or nothing left for a title once the size and day words are gone.
std::optional<DraftedItem> draft_item(const Item& item, const std::vector<std::string>& categories);

/// For a candidate that gave no draft: its words when they read as neither talk nor nothing
/// ("coisa da Ana"), so the answer can say it did not understand them; empty otherwise.
std::string unclear_text(const Item& item);

/// The words left for a title: tokens not `used`, without dangling connectors, prepositions
/// and punctuation at either end or empty brackets, the first letter in upper case.
std::string clean_title(std::span<const Token> tokens, const std::vector<bool>& used);

}  // namespace velmirano::assistant

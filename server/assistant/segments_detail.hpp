#pragma once
// Inside the first stage (segments.cpp): the pieces that cut a message into sentences, a
// sentence into clauses, and clauses into tasks, each in a file of its own.

#include <cstddef>
#include <span>
#include <vector>

#include "assistant/segments.hpp"
#include "assistant/when.hpp"

namespace velmirano::assistant::detail {

using Span = std::span<const Token>;

// ---- sentences.cpp ----

/// The line cut into sentences at ".", "!", "?", ";" and "…"; a full stop after an
/// abbreviation ("dr.", "av.", "etc.") or a weekday's short name before more of its phrase
/// ("ter. às 10h") ends nothing.
std::vector<Tokens> sentences_of(Span tokens);

// ---- inline_bullets.cpp ----

/// "1) lavar roupa 2) ir no correio", "- lavar o carro - cortar a grama": numbers counting up
/// and dashes standing apart inside a line become "•" bullets.
void mark_inline_bullets(Tokens& line, bool bulleted);

// ---- clause_parts.cpp ----

/// Separators between the pieces of a sentence: ",", ";", "e", "depois", "aí"...
bool is_separator(const Token& t);

/// Per token: part of a day, a time or a deadline.
struct Timing {
    WhenFound when;
    std::vector<bool> deadline;
    std::vector<bool> used;
};
Timing timing_of(Span t);

std::size_t skip_connectors(Span t, std::size_t i);
std::size_t skip_when(Span t, const std::vector<bool>& used, std::size_t i);

/// Drops the lead-ins and the subject at `i`, chained ("eu tenho que lembrar de"); returns where
/// the task begins and sets `triggered` when a lead-in was dropped.
std::size_t skip_fillers(Span t, std::size_t i, bool& triggered);

std::size_t words_in(Span t);

// ---- run_on.cpp ----

/// Whether the run-on sentence opens a new task at `i`, in the piece `current` so far.
bool runs_on_at(Span t, std::size_t i, const Tokens& current);

/// "amanhã 8h reunião 10h dentista": a clock time after an item with its own time opens the
/// next item.
bool next_timed_item_at(Span t, std::size_t i, const Tokens& current);

}  // namespace velmirano::assistant::detail

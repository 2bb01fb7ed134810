#pragma once
// Finds a deadline: "até sexta", "até o fim do mês", "pra amanhã cedo", "prazo: dia 20",
// "antes das 18h", "vence dia 10". The deadline is no part of the title and no start: the
// answer names it beside the task, and direct mode plans the task from now on.

#include <span>
#include <string>
#include <vector>

#include "assistant/text.hpp"

namespace velmirano::assistant {

struct DeadlineFound {
    std::string text;        ///< the user's words for it, without the opener ("fim do mês")
    std::vector<bool> used;  ///< per token: the opener and the day or time it names

    bool any() const { return !text.empty(); }
};

/// Reads the first deadline in the tokens.
DeadlineFound find_deadline(std::span<const Token> tokens);

}  // namespace velmirano::assistant

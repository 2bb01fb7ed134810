#pragma once
// What qualifies a task without being part of it, so no title keeps it: a reason ("porque a Ana
// pediu", "pq", "…, que ela cobrou"), a hedge ("mais ou menos", "coisa de", "acho", "deve
// levar", "ainda", "talvez", "faz tempo"), a condition ("se der tempo", "se não chover", "caso
// dê") and how often it comes back ("todo dia", "toda segunda", "de 15 em 15 dias", "a cada 3
// dias", "semanalmente"; the recurring tasks give this a meaning of its own).

#include <span>
#include <vector>

#include "assistant/text.hpp"

namespace velmirano::assistant {

/// Per token: part of an adjunct. `taken` marks what an earlier reader read (a day, a time, a
/// size), which a hedge or a recurrence may lean on ("coisa de 20 min", "toda segunda").
std::vector<bool> find_adjuncts(std::span<const Token> tokens, const std::vector<bool>& taken);

}  // namespace velmirano::assistant

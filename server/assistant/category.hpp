#pragma once
// Picks a task's category: a header line above it, one of the user's categories named in the
// text, a keyword ("reunião" -> Trabalho), or "Geral".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/text.hpp"

namespace velmirano::assistant {

/// The category used when nothing else fits.
inline constexpr std::string_view fallback_category = "Geral";

/// The task's category. `header_group`, when not empty, wins; then the user's categories,
/// matched as whole words ignoring case and accents (the longest name first) or as a "#tag";
/// then keywords, each category's weights summed, ties going to Trabalho, Estudo, Saúde,
/// Pessoal in that order. A keyword's category is given in the user's spelling when the user
/// has it ("Saude", "estudos").
std::string find_category(std::span<const Token> tokens, std::string_view header_group,
                          const std::vector<std::string>& user_categories);

/// The category a whole header line names ("Trabalho", "pessoal", "#casa"): one of the user's,
/// else a well-known name in its usual spelling ("saude" -> "Saúde"). Empty when it names none.
std::optional<std::string> category_named(std::span<const Token> tokens,
                                          const std::vector<std::string>& user_categories);

/// True when `a` and `b` are the same word apart from one typo (an insertion, a deletion, a
/// substitution or two swapped letters).
bool one_typo_apart(std::string_view a, std::string_view b);

}  // namespace velmirano::assistant

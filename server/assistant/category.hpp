#pragma once
// Picks a task's category: a header line above it, one of the user's categories named in the
// text, what the person taught before, the field of its words in the lexicon ("louça" ->
// household -> "Casa"), or "Geral".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/assistant.hpp"
#include "assistant/text.hpp"

namespace velmirano::assistant {

/// The category used when nothing else fits.
inline constexpr std::string_view fallback_category = "Geral";

/// The task's category. `header_group`, when not empty, wins; then the user's categories,
/// matched as whole words ignoring case and accents (the longest name first) or as a "#tag";
/// then `taught_category`; then the lexicon's field of the words (nouns weigh twice a verb,
/// ties going to work, study, health, money, exercise, household, shopping, family and friends,
/// personal care, leisure), given as the user's category for that field (by its name or a
/// synonym: "Casa", "Lar", "Faculdade"...), else the built-in group ("Trabalho", "Estudo",
/// "Saúde", "Finanças", "Pessoal"), in the user's spelling when they have it.
std::string find_category(std::span<const Token> tokens, std::string_view header_group,
                          const std::vector<std::string>& user_categories,
                          const LearnedCategories& learned = {});

/// The category this person chose before for the words' lemmas: a noun taught counts 2, a verb
/// 1 (a verb says less about a task's place than its object), the highest sum wins.
std::optional<std::string> taught_category(std::span<const Token> tokens,
                                           const LearnedCategories& learned);

/// `taught_category`, unless a header or a category named in the words decides.
std::optional<std::string> taught_category(std::span<const Token> tokens,
                                           std::string_view header_group,
                                           const std::vector<std::string>& user_categories,
                                           const LearnedCategories& learned);

/// The folded lemmas a person's choice of category for a task of this title teaches: its nouns,
/// and its verbs unless they serve any field ("fazer", "comprar", "ligar").
std::vector<std::string> teaching_lemmas(std::string_view title);

/// The category a whole header line names ("Trabalho", "pessoal", "#casa"): one of the user's,
/// else a well-known name in its usual spelling ("saude" -> "Saúde"). Empty when it names none.
std::optional<std::string> category_named(std::span<const Token> tokens,
                                          const std::vector<std::string>& user_categories);

/// True when `a` and `b` are the same word apart from one typo (an insertion, a deletion, a
/// substitution or two swapped letters).
bool one_typo_apart(std::string_view a, std::string_view b);

}  // namespace velmirano::assistant

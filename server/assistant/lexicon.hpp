#pragma once
// Small word lists shared by the stages: fillers that open a task ("preciso", "tenho que"),
// connectors between tasks ("e", "depois"), verbs in the infinitive, and chatter openers.

#include <cstddef>
#include <span>

#include "assistant/text.hpp"

namespace velmirano::assistant {

/// Length in tokens of the filler phrase starting at `at` ("não esquecer de" -> 3), or 0.
/// "vou", "quero" and "bora" count only when a verb follows ("vou comprar", not "vou ao médico").
std::size_t filler_at(std::span<const Token> tokens, std::size_t at);

/// Length in tokens of an interjection or filler word at `at` that means nothing for a task:
/// "aff", "putz", "kkkk", "meu deus" anywhere; "gente", "nossa", "tipo", "cara" only around a
/// pause or at the start of a sentence ("gente, ...", "nossa preciso ...", "..., né").
std::size_t interjection_at(std::span<const Token> tokens, std::size_t at);

/// True for a word that looks like a verb in the infinitive ("comprar", "ler", "pôr", "levá-lo"),
/// so it can open a task of its own. Nouns with the same endings ("lugar", "mulher") are not.
bool is_verb(const Token& t);

/// Words that link tasks or open a clause without adding meaning ("e", "depois", "também", "eu").
bool is_connector(const Token& t);

/// Words that open talk rather than a task ("foi", "estou", "acho", "você", "como").
bool is_chatter_opener(const Token& t);

}  // namespace velmirano::assistant

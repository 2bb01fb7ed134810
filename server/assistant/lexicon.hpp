#pragma once
// Small word lists shared by the stages: fillers that open a task ("preciso", "tenho que"),
// connectors between tasks ("e", "depois"), verbs in the infinitive, and chatter openers.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "assistant/text.hpp"

namespace velmirano::assistant {

/// Length in tokens of the lead-in starting at `at`, or 0: a modal or wish verb in any person
/// and tense on its way to the task's verb ("preciso", "tenho que", "vou", "queria", "não posso
/// esquecer de", "a gente devia", "tô precisando", "preciso que vc me lembre de"). Those that
/// want a verb lead in only before one ("vou comprar", not "vou ao médico"); needing and having
/// lead in before anything ("preciso de pão", "tenho reunião").
std::size_t filler_at(std::span<const Token> tokens, std::size_t at);

/// The infinitive of a word typed as said, without its final r ("limpa", "compra"), for the
/// place right after a lead-in, where only a verb stands ("tenho q limpa o forno").
std::optional<std::string> heard_infinitive(const Token& t);

/// True for a past participle of a verb ("ligado", "vendido"), which after "era pra eu ter"
/// names the task's verb.
bool is_participle_of_verb(const Token& t);

/// Length of a subject pronoun at `at` ("eu", "a gente", "nós") followed by a verb form, or 0.
std::size_t subject_before_verb(std::span<const Token> tokens, std::size_t at);

/// Length in tokens of an interjection or filler word at `at` that means nothing for a task:
/// "aff", "putz", "kkkk", "meu deus" anywhere; "gente", "nossa", "tipo", "cara" only around a
/// pause or at the start of a sentence ("gente, ...", "nossa preciso ...", "..., né").
std::size_t interjection_at(std::span<const Token> tokens, std::size_t at);

/// True for a word that looks like a verb in the infinitive ("comprar", "ler", "pôr", "levá-lo"),
/// so it can open a task of its own. Nouns with the same endings ("lugar", "mulher") are not.
bool is_verb(const Token& t);

/// "e" (and), never "é" (is), which folds to the same letters.
bool is_and(const Token& t);

/// Words that link tasks or open a clause without adding meaning ("e", "depois", "também", "eu").
bool is_connector(const Token& t);

/// Words that open talk rather than a task ("foi", "estou", "acho", "você", "como").
bool is_chatter_opener(const Token& t);

}  // namespace velmirano::assistant

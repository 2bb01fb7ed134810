#pragma once
// Words put as the dictionary writes them before the message is read: accents restored,
// stretched letters and one-slip typos corrected, and the verb that opens a clause in the
// infinitive a title needs ("amanhã eu lavo o carro" -> "... lavar o carro").

#include <span>

#include "assistant/text.hpp"

namespace velmirano::assistant {

/// Respells the lower-case words of a line the dictionary corrects unambiguously ("farmacia"
/// -> "farmácia", "limparrr" -> "limpar"). Capitalised words are names, or sentence openers the
/// user chose to write so, and stay as typed.
void respell(Tokens& line);

/// Puts in the infinitive each conjugated verb that opens a clause of the sentence: after a
/// subject ("eu lavo", "a gente poda"), or before its object ("despacho o pacote"). A word that
/// may be a noun is left alone where nothing shows it is a verb ("consulta no dentista").
void to_infinitives(Tokens& sentence);

/// Whether words left for a title say what happened or how things are rather than what to do:
/// a past tense first ("dormi mal", "fui na academia"), a state ("meu chefe é impossível", "o
/// Bento tá com febre") or a past event ("a pia entupiu").
bool reads_as_statement(std::span<const Token> content);

}  // namespace velmirano::assistant

#pragma once
// The semantic lexicon: which field of life a word belongs to ("louça" -> household, "boleto" ->
// money), read from the word lists in lexicon/*.txt, and the lemma words are looked up by.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/text.hpp"

namespace velmirano::assistant {

/// Fields of life, in the order that breaks a tie between them.
enum class Field : std::uint8_t {
    work,
    study,
    health,
    money,
    exercise,
    household,
    shopping,
    social,
    care,
    leisure,
};
inline constexpr std::size_t field_count = 10;

/// A set of fields, one bit each.
using FieldSet = std::uint16_t;

constexpr FieldSet bit(Field f) {
    return static_cast<FieldSet>(1u << static_cast<unsigned>(f));
}

/// The folded lemma of a word as typed: a verb's infinitive ("podei" -> "podar"), a noun's
/// singular ("roseiras" -> "roseira"), from the dictionary, else by the regular plural endings.
/// What a person taught is stored and looked up by this.
std::string lemma_of(const Token& t);

/// Every folded base form the word may have, the word itself first ("compras" -> "compras",
/// "compra", "comprar"), for lookups in the lexicon.
std::vector<std::string> lemmas_of(const Token& t);

/// True for a verb in any form: an infinitive ("podar") or a conjugated one ("podei").
bool is_any_verb(const Token& t);

/// The fields of a folded lemma or of a folded phrase of words ("caixa de areia"); 0 for none.
FieldSet fields_of(std::string_view folded);

/// The fields of a word as typed: those of the first of its base forms the lexicon has, else
/// those of the one entry it is a typo of (only for words of five letters or more, never
/// changing the first letter).
FieldSet fields_of_word(const Token& t);

/// The most words an entry of the lexicon has.
std::size_t longest_entry();

/// True for a verb that serves any field ("fazer", "comprar", "ligar"): it teaches nothing
/// about where the person files a task.
bool is_light_verb(std::string_view folded_lemma);

/// True for a feeling or a mood ("cansaço", "medo", "ansiosa"), from `lexicon/feelings.txt`.
bool is_feeling(std::string_view folded);

/// True for a word that only links the others ("de", "pra", "coisa").
bool is_function_word(std::string_view folded);

}  // namespace velmirano::assistant

#pragma once
// Words as the engine sees them: UTF-8 text cut into tokens that remember how the user wrote
// them and carry a folded form (lower case, no accents) for comparison.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmirano::assistant {

/// One word, number or punctuation mark.
struct Token {
    std::string text;  ///< as written (always valid UTF-8; emojis are never tokens)
    std::string norm;  ///< folded form: lower case, accents removed ("Amanhã" -> "amanha")
    bool space_before = false;
    bool word = false;  ///< letters or digits; false for a punctuation mark
    bool tick = false;  ///< a "•" typed as a check mark ("✔", "✓", "☑")
};

using Tokens = std::vector<Token>;

/// Lower case with accents removed, emojis dropped; other characters kept.
std::string fold(std::string_view text);

/// Cuts one line into tokens. A word keeps inner hyphens and apostrophes ("e-mail", "d'água"),
/// a number keeps inner ":", ".", "," and "/" ("15:30", "1,5h", "15/03"), and "#" opens a tag.
/// Emojis typed as bullets ("✅", "👉", "▪️", "1️⃣") become one "•" mark; others are
/// dropped. Invalid UTF-8 becomes U+FFFD, so titles built from tokens are always valid.
Tokens tokenize(std::string_view line);

/// The message's lines, without their line breaks ("\n", "\r\n" or "\r").
std::vector<std::string_view> split_lines(std::string_view text);

/// Rebuilds text from tokens with the spacing the user wrote between them.
std::string join(std::span<const Token> tokens);

/// Upper-cases the first letter (ASCII and accented Latin letters); the rest is untouched.
std::string capitalize(std::string text);

/// True when `word` is one of the words of `list` (any range of string views).
template <class List>
bool in(std::string_view word, const List& list) {
    for (std::string_view w : list) {
        if (w == word) return true;
    }
    return false;
}

/// True for a token whose folded form is one of `words`.
bool is_one_of(const Token& t, std::initializer_list<std::string_view> words);

/// True when the folded tokens from `at` spell `phrase` (words separated by single spaces).
bool starts_phrase(std::span<const Token> tokens, std::size_t at, std::string_view phrase);

/// The word with every run of one letter cut to a single letter ("diaaa" -> "dia", "oiii" ->
/// "oi"), for words people stretch.
std::string squeeze(std::string_view word);

/// True when the words are the same once squeezed ("diaaa" and "dia"), without copying them.
bool same_squeezed(std::string_view a, std::string_view b);

/// `starts_phrase` that also accepts stretched words ("bom diaaa" for "bom dia").
bool starts_phrase_loose(std::span<const Token> tokens, std::size_t at, std::string_view phrase);

/// Number of tokens in a phrase of words separated by single spaces.
std::size_t phrase_length(std::string_view phrase);

}  // namespace velmirano::assistant

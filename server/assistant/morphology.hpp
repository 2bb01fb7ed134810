#pragma once
// Word knowledge from a real Brazilian Portuguese dictionary (Hunspell's pt_BR): whether a word
// exists, the infinitive of a conjugated verb, the singular of a plural, and the dictionary's
// spelling of a word typed without accents, stretched ("limparrr") or with one slip.
//
// Loading the dictionary takes about a second, so a process loads it once (`load_dictionary`
// at server start, or on first use) and shares it; lookups are cached and safe from any thread.
// Without the dictionary files every word is taken as typed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmirano::assistant {

/// Debian's pt-BR Hunspell dictionary, without the ".aff"/".dic" extension.
inline constexpr std::string_view default_dictionary = "/usr/share/hunspell/pt_BR";

class Morphology {
  public:
    /// Reads `<path>.aff` and `<path>.dic` (UTF-8 or any encoding the .aff names).
    explicit Morphology(std::string_view path = default_dictionary);
    ~Morphology();
    Morphology(const Morphology&) = delete;
    Morphology& operator=(const Morphology&) = delete;

    /// False when the dictionary files could not be read.
    bool loaded() const;

    /// True for a word of the dictionary in any inflection ("lavei", "farmácias"). Case matters
    /// as the dictionary has it: "brasil" is not a word, "Brasil" is.
    bool is_word(std::string_view word) const;

    /// The infinitive of a verb form ("lavei" -> "lavar", "fiz" -> "fazer", "vou" -> "ir",
    /// "despacho" -> "despachar", "ligar" -> "ligar"), lower case; empty when the word cannot
    /// be a verb. A word that is also a noun ("mercado") still gives its verb: the caller
    /// decides from the sentence which one it is.
    std::optional<std::string> infinitive(std::string_view word) const;

    /// The infinitive a word says when typed as spoken, without its final r ("limpa" ->
    /// "limpar", "arrumá" -> "arrumar", "fazê" -> "fazer"); empty when the word plus r is no
    /// infinitive. Whether the word is one (after "tenho que", not in "a limpa") is the caller's.
    std::optional<std::string> heard_infinitive(std::string_view word) const;
    /// True when the word reads as a verb form other than the infinitive and no other way
    /// ("lavo", "lavei", "despacho" but not "mercado", which is also a noun, or "comprar").
    bool is_finite_verb(std::string_view word) const;

    /// The singular of a plural noun or adjective ("pães" -> "pão", "ovos" -> "ovo"), or the
    /// word itself, lower case.
    std::string singular(std::string_view word) const;

    /// One lemma for the word: the infinitive for a verb form that is no noun ("lavei" ->
    /// "lavar"), else the singular ("carros" -> "carro"). Lower case.
    std::string lemma(std::string_view word) const;

    /// Every base form the word may have, the word itself (lower case) first, then its singular
    /// and its infinitive when they differ: "compras" -> {"compras", "compra", "comprar"},
    /// "mercado" -> {"mercado", "mercar"}. For matching words against lists of lemmas.
    std::vector<std::string> lemmas(std::string_view word) const;

    /// The dictionary's spelling of a word the dictionary does not know as typed, when exactly
    /// one spelling fits: accents restored ("farmacia" -> "farmácia", "fogao" -> "fogão"),
    /// stretched letters collapsed ("limparrr" -> "limpar", "fogãooo" -> "fogão"), or one
    /// letter missing, extra, swapped or wrong ("comprra" -> "comprar"). Empty when the word is
    /// already a word, is not a lower-case word of letters, or no single spelling fits. The
    /// caller keeps proper names out (a capitalised word never comes here).
    std::optional<std::string> correction(std::string_view word) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Loads the shared dictionary from `path` (see `Morphology`), replacing none: the first call,
/// or the first `shared_morphology()`, decides. Returns the time it took in milliseconds, 0 when
/// it was already loaded.
double load_dictionary(std::string_view path = default_dictionary);

/// The process's dictionary, loaded from the default path on first use.
const Morphology& shared_morphology();

}  // namespace velmirano::assistant

#include "assistant/segments_detail.hpp"

namespace velmirano::assistant::detail {
namespace {

// Abbreviations written with a full stop that never ends a sentence: titles before a name
// ("dr. Paulo", "sra. Ivone"), places before theirs ("av. Brasil"), "cap. 3" and "etc.".
constexpr std::string_view abbreviations[] = {
    "dr",    "dra",   "drs", "dras", "sr",   "sra",  "srta", "srs",  "sras", "prof", "profa",
    "profs", "av",    "etc", "exmo", "exma", "ilmo", "ilma", "eng",  "arq",  "adv",  "dep",
    "apto",  "aprox", "obs", "tel",  "pag",  "cap",  "pca",  "trav", "rod",  "sto",  "sta"};

// Letters and short words that abbreviate only before a name or a number ("r. Augusta",
// "d. Maria", "n. 12"); elsewhere their full stop ends the sentence.
constexpr std::string_view initials[] = {"r", "d", "s", "n", "al", "ap", "bl", "ex", "ref"};

// Short names of the weekdays and months, which end a sentence only where nothing of their
// phrase follows ("reunião ter. às 10h" is one sentence, "ligar pra ela na sex. Depois..." two).
constexpr std::string_view short_names[] = {"seg", "ter", "qua", "qui", "sex", "sab", "dom",
                                            "jan", "fev", "mar", "abr", "mai", "jun", "jul",
                                            "ago", "set", "out", "nov", "dez"};

bool ends_sentence(const Token& t) {
    return t.text == "." || t.text == "!" || t.text == "?" || t.text == ";" || t.text == "\u2026";
}

bool starts_in_upper_case(const Token& t) {
    const auto c = static_cast<unsigned char>(t.text.front());
    return (c >= 'A' && c <= 'Z') ||
           (c == 0xC3 && t.text.size() > 1 && static_cast<unsigned char>(t.text[1]) < 0x9F);
}

// Whether the full stop at `i` closes an abbreviation rather than the sentence.
bool abbreviation_stop(Span t, std::size_t i) {
    if (t[i].text != "." || i == 0 || !t[i - 1].word || t[i].space_before) return false;
    const std::string& word = t[i - 1].norm;
    const bool more = i + 1 < t.size();
    if (!more) return false;
    if (in(word, abbreviations)) return true;
    const Token& next = t[i + 1];
    const bool number = next.word && next.norm.front() >= '0' && next.norm.front() <= '9';
    if (in(word, initials)) return next.word && (starts_in_upper_case(next) || number);
    if (in(word, short_names)) return next.word && !starts_in_upper_case(next);
    return false;
}

}  // namespace

std::vector<Tokens> sentences_of(Span tokens) {
    std::vector<Tokens> out(1);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        out.back().push_back(tokens[i]);
        if (ends_sentence(tokens[i]) && !abbreviation_stop(tokens, i)) out.emplace_back();
    }
    return out;
}

}  // namespace velmirano::assistant::detail

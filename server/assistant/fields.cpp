#include "assistant/fields.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assistant/category.hpp"
#include "assistant/lexicon.hpp"
#include "assistant/lexicon_files.hpp"
#include "assistant/morphology.hpp"
#include "assistant/text.hpp"

namespace velmirano::assistant {
namespace {

constexpr std::array<std::string_view, field_count> field_files = {
    "work",      "study",    "health", "money", "exercise",
    "household", "shopping", "social", "care",  "leisure"};

struct Lexicon {
    std::unordered_map<std::string, FieldSet> fields;
    // Single words by first letter, for the typo pass.
    std::array<std::vector<std::pair<std::string, FieldSet>>, 256> by_initial;
    std::unordered_set<std::string> light_verbs;
    std::unordered_set<std::string> function_words;
    std::unordered_set<std::string> feelings;
    std::size_t longest = 1;
};

template <class Each>
void each_entry(std::string_view text, Each&& each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        each(fold(line));
    }
}

Lexicon load() {
    Lexicon lex;
    for (const LexiconFile& file : lexicon_files()) {
        if (file.name == "light_verbs") {
            each_entry(file.text, [&](std::string w) { lex.light_verbs.insert(std::move(w)); });
            continue;
        }
        if (file.name == "feelings") {
            each_entry(file.text, [&](std::string w) { lex.feelings.insert(std::move(w)); });
            continue;
        }
        if (file.name == "function_words") {
            each_entry(file.text, [&](std::string w) { lex.function_words.insert(std::move(w)); });
            continue;
        }
        for (std::size_t f = 0; f < field_count; ++f) {
            if (file.name != field_files[f]) continue;
            each_entry(file.text, [&](std::string entry) {
                std::size_t words = 1;
                for (char c : entry) words += c == ' ' ? 1 : 0;
                if (words > lex.longest) lex.longest = words;
                lex.fields[std::move(entry)] |= bit(static_cast<Field>(f));
            });
        }
    }
    for (const auto& [entry, set] : lex.fields) {
        if (entry.find(' ') == std::string::npos && entry.size() >= 6) {
            lex.by_initial[static_cast<unsigned char>(entry[0])].emplace_back(entry, set);
        }
    }
    return lex;
}

const Lexicon& lexicon() {
    static const Lexicon lex = load();
    return lex;
}

bool ends_with(std::string_view w, std::string_view end) {
    return w.size() > end.size() + 1 && w.ends_with(end);
}

std::string replace_end(std::string_view w, std::size_t cut, std::string_view with) {
    return std::string(w.substr(0, w.size() - cut)) + std::string(with);
}

// The singular by the regular endings of Portuguese plurals, for words the dictionary lacks.
std::string regular_singular(std::string_view w) {
    if (ends_with(w, "oes") || ends_with(w, "aes")) return replace_end(w, 3, "ao");
    if (ends_with(w, "ais") || ends_with(w, "eis") || ends_with(w, "ois")) {
        return replace_end(w, 2, "l");
    }
    if (ends_with(w, "ns")) return replace_end(w, 2, "m");
    if (ends_with(w, "res") || ends_with(w, "zes")) return replace_end(w, 2, "");
    if (w.size() > 3 && w.ends_with('s') && !w.ends_with("ss")) {
        const char before = w[w.size() - 2];
        if (before == 'a' || before == 'e' || before == 'o') return replace_end(w, 1, "");
    }
    return std::string(w);
}

// Lower case, accents kept: how the dictionary spells a common word.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::string lemma_of(const Token& t) {
    // The dictionary gives a conjugated verb its infinitive ("podei" -> "podar"); nouns get the
    // regular plural endings cut, which keeps "roseira" apart from "roseiro". A capitalised word
    // may be a name ("Paulo"), never a verb form.
    const Morphology& dictionary = shared_morphology();
    const bool capital = !t.text.empty() && t.text[0] >= 'A' && t.text[0] <= 'Z';
    if (!capital && dictionary.loaded() && dictionary.is_finite_verb(lower(t.text))) {
        if (auto infinitive = dictionary.infinitive(lower(t.text))) return fold(*infinitive);
    }
    return regular_singular(t.norm);
}

std::vector<std::string> lemmas_of(const Token& t) {
    std::vector<std::string> out{t.norm};
    auto add = [&](std::string lemma) {
        if (std::find(out.begin(), out.end(), lemma) == out.end()) out.push_back(std::move(lemma));
    };
    const Morphology& dictionary = shared_morphology();
    if (dictionary.loaded()) {
        for (const std::string& lemma : dictionary.lemmas(t.text)) add(fold(lemma));
    }
    add(regular_singular(t.norm));
    return out;
}

bool is_any_verb(const Token& t) {
    if (is_verb(t)) return true;
    // The lexicon lists verbs by their infinitive: a word it lists as typed is a noun there
    // ("planilha"), whatever verb the dictionary also reads in it.
    if (fields_of(t.norm) != 0) return false;
    const Morphology& dictionary = shared_morphology();
    return t.word && dictionary.loaded() && dictionary.is_finite_verb(lower(t.text));
}

FieldSet fields_of(std::string_view folded) {
    const auto& fields = lexicon().fields;
    const auto found = fields.find(std::string(folded));
    return found == fields.end() ? 0 : found->second;
}

FieldSet fields_of_word(const Token& t) {
    if (FieldSet set = fields_of(t.norm)) return set;
    for (const std::string& lemma : lemmas_of(t)) {
        if (FieldSet set = fields_of(lemma)) return set;
    }
    // A typo only in a word the dictionary does not know, and only near a longer entry, where
    // one slip cannot turn one word into another ("ligar" is no typo of "lixar").
    const std::string_view folded = t.norm;
    if (folded.size() < 5) return 0;
    const Morphology& dictionary = shared_morphology();
    if (dictionary.loaded() && dictionary.is_word(lower(t.text))) return 0;
    for (const auto& [entry, set] : lexicon().by_initial[static_cast<unsigned char>(folded[0])]) {
        if (entry.size() + 1 >= folded.size() && entry.size() <= folded.size() + 1 &&
            one_typo_apart(entry, folded)) {
            return set;
        }
    }
    return 0;
}

std::size_t longest_entry() {
    return lexicon().longest;
}

bool is_light_verb(std::string_view folded_lemma) {
    return lexicon().light_verbs.contains(std::string(folded_lemma));
}

bool is_function_word(std::string_view folded) {
    return lexicon().function_words.contains(std::string(folded));
}

bool is_feeling(std::string_view folded) {
    return lexicon().feelings.contains(std::string(folded));
}

}  // namespace velmirano::assistant

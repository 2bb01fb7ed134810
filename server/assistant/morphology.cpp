#include "assistant/morphology.hpp"

#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <hunspell.hxx>
#include <mutex>
#include <set>
#include <unordered_map>

namespace velmirano::assistant {
namespace {

// ---- UTF-8 and the Latin letters Portuguese uses ----------------------------------------------

std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        if (i + len > s.size()) return {};
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool is_lower_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

char32_t to_lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

char32_t to_upper(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    return c;
}

std::string lower(std::string_view word) {
    std::u32string w = decode(word);
    for (char32_t& c : w) c = to_lower(c);
    return encode(w);
}

bool ends_with(std::string_view w, std::string_view tail) {
    return w.size() >= tail.size() && w.substr(w.size() - tail.size()) == tail;
}

// The accented letters a plain letter may stand for when typed without its accent.
std::u32string_view accented(char32_t c) {
    switch (c) {
        case 'a':
            return U"áâãà";
        case 'e':
            return U"éê";
        case 'i':
            return U"í";
        case 'o':
            return U"óôõ";
        case 'u':
            return U"úü";
        case 'c':
            return U"ç";
        default:
            return U"";
    }
}

// A wrong letter is a slip of the finger to a neighbouring key (or a missing accent);
// any other substitution turns foreign words into Portuguese ones ("report" -> "resort").
bool neighbours(char32_t typed, char32_t meant) {
    static constexpr std::u32string_view rows[] = {U"qwertyuiop", U"asdfghjkl", U"zxcvbnm"};
    auto find = [](char32_t c, int& row, int& col) {
        for (int r = 0; r < 3; ++r) {
            if (const std::size_t at = rows[r].find(c); at != std::u32string_view::npos) {
                row = r;
                col = static_cast<int>(at);
                return true;
            }
        }
        return false;
    };
    if (accented(typed).find(meant) != std::u32string_view::npos) return true;
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!find(typed, r1, c1) || !find(meant, r2, c2)) return false;
    // Rows are staggered: a key touches the one above it and the one up and to the right.
    const int dc = c2 - c1;
    if (r1 == r2) return dc == 1 || dc == -1;
    if (r2 == r1 - 1) return dc == 0 || dc == 1;
    if (r2 == r1 + 1) return dc == 0 || dc == -1;
    return false;
}

constexpr std::u32string_view alphabet = U"abcdefghijklmnopqrstuvwxyzáâãàéêíóôõúç";

// ---- The dictionary's own encoding --------------------------------------------------------------

// Converts between UTF-8 and the encoding the .aff declares (Debian ships UTF-8, older
// dictionaries ISO-8859-1). Unconvertible text comes back empty.
class Recoder {
  public:
    Recoder(const std::string& from, const std::string& to) {
        if (from != to) cd_ = iconv_open(to.c_str(), from.c_str());
    }
    ~Recoder() {
        if (cd_ != invalid()) iconv_close(cd_);
    }
    Recoder(const Recoder&) = delete;
    Recoder& operator=(const Recoder&) = delete;

    std::string operator()(std::string_view in) const {
        if (cd_ == invalid()) return std::string(in);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 4 + 4, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t src_left = in.size();
        char* dst = out.data();
        std::size_t dst_left = out.size();
        if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) return {};
        out.resize(out.size() - dst_left);
        return out;
    }

  private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_ = invalid();
};

std::string normalized_encoding(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "UTF8") return "UTF-8";
    if (name == "ISO8859-1") return "ISO-8859-1";
    if (name == "ISO8859-15") return "ISO-8859-15";
    return name;
}

// ---- What the dictionary says about one word ----------------------------------------------------

// Hunspell's pt_BR names verb conjugations with lower-case flags (a, c, e, f, h, i... and their
// enclitic rules k-s), 'j' being nouns in -dor; plurals and derivations use upper case and digits.
bool is_verb_flag(std::string_view flag) {
    return flag.size() == 1 && flag[0] >= 'a' && flag[0] <= 'w' && flag[0] != 'j' && flag[0] != 'l';
}

// Plain conjugations ("lavei", "pago") of verbs whose forms may collide with rarer verbs'
// irregular forms ("posso" of poder and of possar): the irregular reading is the common one.
bool is_regular_flag(std::string_view flag) {
    return flag == "a" || flag == "c";
}

bool is_plural_flag(std::string_view flag) {
    return flag.size() == 1 && flag[0] >= 'A' && flag[0] <= 'G';
}

struct Reading {
    std::string stem;
    std::string flag;
    bool prefixed = false;  ///< a prefix was cut off ("des" + "pacho")
};

std::vector<Reading> parse(const std::vector<std::string>& analyses) {
    std::vector<Reading> out;
    for (const std::string& a : analyses) {
        Reading r;
        const std::size_t st = a.find("st:");
        if (st == std::string::npos) continue;
        r.prefixed = a.find_first_not_of(' ') < st;
        const std::size_t stem_end = a.find(' ', st);
        r.stem =
            a.substr(st + 3, stem_end == std::string::npos ? std::string::npos : stem_end - st - 3);
        if (const std::size_t fl = a.rfind("fl:"); fl != std::string::npos && fl > st) {
            const std::size_t fl_end = a.find(' ', fl);
            r.flag =
                a.substr(fl + 3, fl_end == std::string::npos ? std::string::npos : fl_end - fl - 3);
        }
        out.push_back(std::move(r));
    }
    return out;
}

bool looks_infinitive(std::string_view w) {
    return ends_with(w, "ar") || ends_with(w, "er") || ends_with(w, "ir") || ends_with(w, "or") ||
           ends_with(w, "\xC3\xB4r");  // "pôr"
}

// The dictionary files forms of "ir" and "ser" under "vá" and "for", and "pôr" without its
// accent; these name the verbs as people say them.
std::string infinitive_name(const std::string& stem) {
    if (stem == "v\xC3\xA1" || stem == "for") return "ir";
    if (stem == "por") return "p\xC3\xB4r";
    return stem;
}

bool is_participle(std::string_view w) {
    for (std::string_view tail : {"ado", "ada", "ados", "adas", "ido", "ida", "idos", "idas"}) {
        if (ends_with(w, tail)) return true;
    }
    return false;
}

struct Entry {
    bool word = false;
    std::optional<std::string> infinitive;
    bool finite = false;
    std::string singular;
};

struct Corrected {
    std::optional<std::string> spelling;
};

}  // namespace

struct Morphology::Impl {
    std::unique_ptr<Hunspell> hunspell;
    std::unique_ptr<Recoder> to_dict;
    std::unique_ptr<Recoder> from_dict;
    mutable std::mutex mutex;  // Hunspell keeps working buffers: one lookup at a time
    mutable std::unordered_map<std::string, Entry> entries;
    mutable std::unordered_map<std::string, Corrected> corrections;
    mutable std::unordered_map<std::string, std::optional<std::string>> heard_forms;

    bool spell(const std::string& word) const {
        if (!hunspell) return false;
        const std::string w = (*to_dict)(word);
        return !w.empty() && hunspell->spell(w);
    }

    std::vector<Reading> analyze(const std::string& word) const {
        if (!hunspell) return {};
        std::vector<std::string> analyses = hunspell->analyze((*to_dict)(word));
        for (std::string& a : analyses) a = (*from_dict)(a);
        return parse(analyses);
    }

    // The irregular verbs of everyday speech, whose forms other, rarer verbs of the dictionary
    // share ("posso": "poder" and "possar").
    static bool is_common_irregular(std::string_view infinitive) {
        for (std::string_view v :
             {"ser",    "estar", "ir",     "ter",    "haver", "poder",  "fazer", "dizer",
              "querer", "saber", "ver",    "vir",    "dar",   "trazer", "caber", "valer",
              "pôr",    "ler",   "crer",   "perder", "medir", "pedir",  "ouvir", "sair",
              "cair",   "rir",   "dormir", "subir",  "seguir"}) {
            if (v == infinitive) return true;
        }
        return false;
    }

    // A verb of the dictionary: its gerund is a word too ("lavar" -> "lavando"), which no noun
    // ending in -r has ("lugar", "mulher").
    bool is_infinitive(const std::string& w) const {
        // "por" is the preposition; the verb is written "pôr".
        if (!looks_infinitive(w) || w == "por") return false;
        std::string gerund = w.substr(0, w.size() - 1);
        if (ends_with(gerund, "\xC3\xB4")) gerund = gerund.substr(0, gerund.size() - 2) + "o";
        return spell(gerund + "ndo");
    }

    const Entry& entry(const std::string& w) const {
        if (auto it = entries.find(w); it != entries.end()) return it->second;
        Entry e;
        e.word = spell(w);
        e.singular = w;
        if (e.word) {
            const std::vector<Reading> readings = analyze(w);
            const Reading* verb = nullptr;
            bool other = false;  // a noun or adjective reading, or a word in its own right
            bool everyday_irregular = false;
            for (const Reading& r : readings) {
                everyday_irregular =
                    everyday_irregular ||
                    (is_verb_flag(r.flag) && is_common_irregular(infinitive_name(r.stem)));
            }
            for (const Reading& r : readings) {
                if (is_verb_flag(r.flag) && looks_infinitive(infinitive_name(r.stem))) {
                    // "começo" is "começar" before the rare "comedir": the first person of a
                    // verb in -ar is its stem and an o; the everyday irregular verbs still come
                    // first ("posso" is "poder", not "possar").
                    auto keeps_stem = [&](const Reading& x) {
                        const std::string name = infinitive_name(x.stem);
                        return name.size() > 4 && ends_with(name, "ar") &&
                               w == name.substr(0, name.size() - 2) + "o" && !everyday_irregular;
                    };
                    const bool better =
                        !verb || (keeps_stem(r) && !keeps_stem(*verb)) ||
                        (keeps_stem(r) == keeps_stem(*verb) &&
                         ((verb->prefixed && !r.prefixed) ||
                          (verb->prefixed == r.prefixed && is_regular_flag(verb->flag) &&
                           !is_regular_flag(r.flag))));
                    if (better) verb = &r;
                } else if (!r.prefixed) {
                    other = true;
                    if (is_plural_flag(r.flag) && r.stem != w) e.singular = r.stem;
                }
            }
            if (is_infinitive(w)) {
                e.infinitive = infinitive_name(w);
            } else if (verb) {
                e.infinitive = infinitive_name(verb->stem);
                e.finite = !other && !is_participle(w);
            }
            if (e.singular == w && !e.finite) e.singular = singular_by_ending(w);
        }
        return entries.emplace(w, std::move(e)).first->second;
    }

    // Plurals the dictionary lists as words of their own ("ovos").
    std::string singular_by_ending(const std::string& w) const {
        static constexpr std::pair<std::string_view, std::string_view> rules[] = {
            {"\xC3\xB5"
             "es",
             "\xC3\xA3o"},  // ões -> ão
            {"\xC3\xA3"
             "es",
             "\xC3\xA3o"},  // ães -> ão
            {"ns", "m"},
            {"\xC3\xA9is", "el"},  // éis -> el
            {"res", "r"},
            {"zes", "z"},
            {"s", ""},
        };
        for (const auto& [tail, replacement] : rules) {
            if (!ends_with(w, tail) || w.size() <= tail.size() + 1) continue;
            std::string base = w.substr(0, w.size() - tail.size()) + std::string(replacement);
            if (spell(base)) return base;
        }
        return w;
    }

    // ---- Spellings --------------------------------------------------------------------------

    // Words with up to `changes` plain letters given their accent ("farmacia" -> "farmácia").
    void accent_variants(std::u32string& w, std::size_t from, int changes,
                         std::set<std::string>& found) const {
        for (std::size_t i = from; i < w.size(); ++i) {
            const char32_t plain = w[i];
            for (char32_t a : accented(plain)) {
                w[i] = a;
                if (changes == 1) {
                    if (const std::string s = encode(w); spell(s)) found.insert(s);
                } else {
                    accent_variants(w, i + 1, changes - 1, found);
                }
            }
            w[i] = plain;
        }
    }

    std::set<std::string> with_accents(std::u32string w) const {
        std::set<std::string> found;
        // A final "-ao", "-oes", "-ae(s)" is never written without its tilde ("feijao", "limoes"),
        // so that change is made first ("pao" is "pão", not the rarer "paó").
        for (std::u32string_view tail : {U"ao", U"aos", U"oes", U"aes", U"ae"}) {
            if (w.size() > tail.size() && std::u32string_view(w).ends_with(tail)) {
                w[w.size() - tail.size()] = tail[0] == 'a' ? U'ã' : U'õ';
                if (const std::string s = encode(w); spell(s)) return {s};
                break;
            }
        }
        // Three letters give too many words ("qua", the weekday, is not "quá").
        if (w.size() < 4) return found;
        for (int changes = 1; changes <= 2 && found.empty(); ++changes) {
            accent_variants(w, 0, changes, found);
        }
        return found;
    }

    // Runs of one letter cut to one or two ("limparrr" -> "limpar", "limparr"), with accents
    // restored on each.
    std::set<std::string> unstretched(const std::u32string& w) const {
        std::vector<std::pair<std::size_t, std::size_t>> runs;  // start, length
        for (std::size_t i = 0; i < w.size();) {
            std::size_t j = i;
            while (j < w.size() && w[j] == w[i]) ++j;
            // Portuguese doubles r, s, c, e and o ("carro", "passo", "leem", "voo"); any other
            // letter doubled, or any letter tripled, was stretched.
            const bool doubles =
                std::u32string_view(U"rsceo").find(w[i]) != std::u32string_view::npos;
            if (j - i >= 3 || (j - i == 2 && !doubles)) runs.emplace_back(i, j - i);
            i = j;
        }
        std::set<std::string> found;
        if (runs.empty() || runs.size() > 6) return found;
        for (unsigned mask = 0; mask < (1u << runs.size()); ++mask) {
            std::u32string candidate;
            std::size_t at = 0;
            for (std::size_t r = 0; r < runs.size(); ++r) {
                candidate.append(w, at, runs[r].first - at);
                candidate.append((mask >> r) & 1u ? 2 : 1, w[runs[r].first]);
                at = runs[r].first + runs[r].second;
            }
            candidate.append(w, at);
            if (candidate == w) continue;
            if (const std::string s = encode(candidate); spell(s)) {
                found.insert(s);
            } else {
                std::set<std::string> accents;
                accent_variants(candidate, 0, 1, accents);
                found.insert(accents.begin(), accents.end());
            }
        }
        return found;
    }

    // Words one slip away, gentlest slips first: a letter typed once that is written twice
    // ("arumar"), or twice that is written once (step 0); two letters swapped (step 1); a
    // letter missing, extra or hit on a neighbouring key (step 2).
    std::set<std::string> one_slip(const std::u32string& w, int step) const {
        std::set<std::string> found;
        auto test = [&](const std::u32string& c) {
            if (const std::string s = encode(c); spell(s)) found.insert(s);
        };
        for (std::size_t i = 0; i < w.size(); ++i) {
            std::u32string c = w;
            if (step == 0) {
                c.insert(c.begin() + static_cast<long>(i), w[i]);
                test(c);
                if (i + 1 < w.size() && w[i] == w[i + 1]) {
                    c = w;
                    c.erase(i, 1);
                    test(c);
                }
            } else if (step == 1) {
                if (i + 1 < w.size() && w[i] != w[i + 1]) {
                    std::swap(c[i], c[i + 1]);
                    test(c);
                }
            } else {
                c.erase(i, 1);
                test(c);
            }
        }
        if (step < 2) return found;
        for (std::size_t i = 0; i <= w.size(); ++i) {
            for (char32_t letter : alphabet) {
                std::u32string c = w;
                c.insert(c.begin() + static_cast<long>(i), letter);
                test(c);
                if (i < w.size() && w[i] != letter && neighbours(w[i], letter)) {
                    c = w;
                    c[i] = letter;
                    test(c);
                }
            }
        }
        return found;
    }

    // A dictionary headword rather than an inflection of one ("água", not "aguá" of aguar).
    bool is_headword(const std::string& w) const {
        for (const Reading& r : analyze(w)) {
            if (r.stem == w && r.flag.empty() && !r.prefixed) return true;
        }
        return false;
    }

    std::optional<std::string> heard(const std::string& w) const {
        std::string base = w;
        // "arrumá", "fazê", "dormí": the accent that stands for the dropped r.
        for (const auto& [accented, plain] :
             {std::pair{"\xC3\xA1", "a"}, {"\xC3\xAA", "e"}, {"\xC3\xAD", "i"}}) {
            if (ends_with(base, accented)) {
                base = base.substr(0, base.size() - 2) + plain;
                break;
            }
        }
        if (base.size() < 3 || std::string_view("aei").find(base.back()) == std::string::npos) {
            return std::nullopt;
        }
        const std::string candidate = base + "r";
        if (!is_infinitive(candidate)) return std::nullopt;
        return infinitive_name(candidate);
    }

    std::optional<std::string> correct(const std::string& word) const {
        const std::u32string w = decode(word);
        // Past the longest words of the language, a word is noise ("aaaa…"): candidates would
        // grow with the square of its length.
        if (w.size() < 3 || w.size() > 24 || !std::all_of(w.begin(), w.end(), is_lower_letter)) {
            return std::nullopt;
        }
        if (looks_foreign(word)) return std::nullopt;
        // A name typed in lower case ("ana") is not a misspelled word ("aná").
        std::u32string capitalised = w;
        capitalised[0] = to_upper(w[0]);
        if (!spell(word) && spell(encode(capitalised))) return std::nullopt;
        // "arrumá a cozinha": an infinitive written as it is said; no word ends so otherwise.
        if (!spell(word) && w.back() != U'a' && w.back() != U'e' && w.back() != U'i') {
            if (auto infinitive = heard(word)) return infinitive;
        }
        if (spell(word)) {
            // "medico", "pagina", "duvida": a verb form no one means in a task whose accented
            // spelling is the noun ("médico", "página", "dúvida").
            if (!entry(word).finite) return std::nullopt;
            std::vector<std::string> headwords;
            for (const std::string& f : with_accents(w)) {
                // Only an accent before the last syllable: "médico", "página", never "jantá".
                const std::u32string a = decode(f);
                std::size_t changed = 0;
                while (changed < a.size() && changed < w.size() && a[changed] == w[changed]) {
                    ++changed;
                }
                if (changed + 3 <= a.size() && is_headword(f)) headwords.push_back(f);
            }
            if (headwords.size() == 1) return headwords.front();
            return std::nullopt;
        }
        // The gentlest change that fits decides; two spellings at the same step are a guess,
        // unless only one of them is a headword.
        for (int step = 0; step < 5; ++step) {
            if (step >= 2 && w.size() < 5) break;
            const std::set<std::string> found = step == 0   ? with_accents(w)
                                                : step == 1 ? unstretched(w)
                                                            : one_slip(w, step - 2);
            // "maratonar", "printar": an unknown infinitive is a new verb, not a slip away from
            // a noun ("maratona").
            if (step >= 2 && looks_infinitive(word)) {
                std::set<std::string> verbs;
                for (const std::string& f : found) {
                    if (is_infinitive(f)) verbs.insert(f);
                }
                if (verbs.size() == 1) return *verbs.begin();
                if (found.size() > 0) return std::nullopt;
            }
            if (found.size() == 1) return *found.begin();
            if (found.size() > 1) {
                std::vector<std::string> headwords;
                for (const std::string& f : found) {
                    if (is_headword(f)) headwords.push_back(f);
                }
                if (headwords.size() == 1) return headwords.front();
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // English words people mix in ("deploy", "review", "call") are no misspelled Portuguese:
    // letters and pairs Portuguese does not write, stretched runs aside.
    static bool looks_foreign(std::string_view w) {
        if (w.find_first_of("kwy") != std::string_view::npos) return true;
        for (std::string_view pair :
             {"th", "sh", "ck", "ph", "ll", "tt", "pp", "ff", "dd", "bb", "mm", "nn", "gg"}) {
            const std::size_t at = w.find(pair);
            // "limparrr", "affff": a letter held down is stretching, not spelling.
            if (at != std::string_view::npos && (at + 2 >= w.size() || w[at + 2] != pair[1]) &&
                (at == 0 || w[at - 1] != pair[0])) {
                return true;
            }
        }
        return false;
    }
};

Morphology::Morphology(std::string_view path) : impl_(std::make_unique<Impl>()) {
    const std::string base(path);
    const std::string aff = base + ".aff";
    const std::string dic = base + ".dic";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(aff, ec) || !std::filesystem::is_regular_file(dic, ec)) {
        return;
    }
    impl_->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    const std::string encoding = normalized_encoding(impl_->hunspell->get_dict_encoding());
    impl_->to_dict = std::make_unique<Recoder>("UTF-8", encoding);
    impl_->from_dict = std::make_unique<Recoder>(encoding, "UTF-8");
}

Morphology::~Morphology() = default;

bool Morphology::loaded() const {
    return impl_->hunspell != nullptr;
}

bool Morphology::is_word(std::string_view word) const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->entry(std::string(word)).word;
}

std::optional<std::string> Morphology::infinitive(std::string_view word) const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->entry(lower(word)).infinitive;
}

std::optional<std::string> Morphology::heard_infinitive(std::string_view word) const {
    const std::string w = lower(word);
    const std::lock_guard lock(impl_->mutex);
    if (auto it = impl_->heard_forms.find(w); it != impl_->heard_forms.end()) return it->second;
    return impl_->heard_forms.emplace(w, impl_->heard(w)).first->second;
}

bool Morphology::is_finite_verb(std::string_view word) const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->entry(lower(word)).finite;
}

std::string Morphology::singular(std::string_view word) const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->entry(lower(word)).singular;
}

std::string Morphology::lemma(std::string_view word) const {
    const std::lock_guard lock(impl_->mutex);
    const std::string w = lower(word);
    const Entry& e = impl_->entry(w);
    if (e.finite || (e.infinitive && impl_->is_infinitive(w))) return *e.infinitive;
    return e.singular;
}

std::vector<std::string> Morphology::lemmas(std::string_view word) const {
    const std::string w = lower(word);
    const std::lock_guard lock(impl_->mutex);
    const Entry& e = impl_->entry(w);
    std::vector<std::string> out{w};
    if (e.singular != w) out.push_back(e.singular);
    if (e.infinitive && *e.infinitive != w) out.push_back(*e.infinitive);
    return out;
}

std::optional<std::string> Morphology::correction(std::string_view word) const {
    const std::string w(word);
    const std::lock_guard lock(impl_->mutex);
    if (auto it = impl_->corrections.find(w); it != impl_->corrections.end()) {
        return it->second.spelling;
    }
    Corrected c{impl_->correct(w)};
    return impl_->corrections.emplace(w, std::move(c)).first->second.spelling;
}

namespace {

std::mutex shared_mutex;
std::unique_ptr<Morphology> shared_instance;

}  // namespace

double load_dictionary(std::string_view path) {
    const std::lock_guard lock(shared_mutex);
    if (shared_instance) return 0;
    const auto start = std::chrono::steady_clock::now();
    shared_instance = std::make_unique<Morphology>(path);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

const Morphology& shared_morphology() {
    {
        const std::lock_guard lock(shared_mutex);
        if (shared_instance) return *shared_instance;
    }
    load_dictionary();
    return *shared_instance;
}

}  // namespace velmirano::assistant

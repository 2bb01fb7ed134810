/*
 * Turns UTF-8 text into tokens and matches them against phrases. decode underlies both tokenize
 * and fold: it moves the caller's index by at least one byte even on malformed input, which is
 * what makes their loops end. Each token keeps its text for display, which join puts back
 * together, and a folded norm for comparison. The phrase functions look only at norm, so the words
 * passed to them must already be lower case and without accents.
 */
#include "assistant/text.hpp"

namespace velmirano::assistant {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Reads one code point; a malformed sequence yields U+FFFD and consumes one byte.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and the top bits. For "é", bytes C3 A9, cp starts at 3 and
    // becomes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++i;
        return replacement;
    }
    if (i + len > s.size()) {
        ++i;
        return replacement;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, because the byte that broke the sequence may itself start
        // a valid character.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // A longer form of a short code point is refused: C0 AF would otherwise decode to "/", 0x2F,
    // which is below the 0x80 that two bytes must reach. Surrogates are not characters either.
    const bool overlong =
        (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return replacement;
    }
    i += len;
    return cp;
}

// The inverse of decode, so 0xE9 becomes C3 A9 again. It does not check its input, which must be
// at most 0x10FFFF.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Line breaks are absent because split_lines cuts at them; one that reached tokenize would become
// a token of its own.
bool is_space(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\v' || cp == '\f' || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Pictographs, dingbats, arrows, variation selectors and joiners: decoration, never words.
// Malformed bytes (U+FFFD) are dropped the same way.
bool is_decoration(char32_t cp) {
    // These ranges take in the bullet emojis too, so tokenize has to test is_bullet_emoji first or
    // the bullets would vanish.
    return (cp >= 0x2100 && cp <= 0x2BFF) || cp >= 0x1F000 || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           cp == 0x200B || cp == 0x200D || cp == 0x2060 || cp == 0x20E3 || cp == 0x3030 ||
           cp == 0x303D || cp == 0x3297 || cp == 0x3299 || cp == replacement;
}

// Emojis people type as bullets or arrows between tasks ("✅ pagar conta ✅ ligar pro banco"):
// unlike decorative ones they split the line like a "•".
bool is_bullet_emoji(char32_t cp) {
    return cp == 0x2705 || cp == 0x2611 || cp == 0x2714 || cp == 0x2713 || cp == 0x25AA ||
           cp == 0x25AB || cp == 0x25FE || cp == 0x25FD || cp == 0x25FC || cp == 0x25FB ||
           cp == 0x25B6 || cp == 0x25BA || cp == 0x25B8 || cp == 0x25CF || cp == 0x25CB ||
           cp == 0x25E6 || cp == 0x27A1 || cp == 0x2192 || cp == 0x21D2 || cp == 0x2794 ||
           cp == 0x279C || cp == 0x279D || cp == 0x279E || cp == 0x27A4 || cp == 0x2B95 ||
           cp == 0x1F449 || cp == 0x1F539 || cp == 0x1F538 || cp == 0x1F537 || cp == 0x1F536 ||
           cp == 0x1F4CC || cp == 0x1F4CD || cp == 0x1F518 || cp == 0x1F51F || cp == 0x2B1C ||
           cp == 0x2B1B || (cp >= 0x1F534 && cp <= 0x1F535) || (cp >= 0x1F7E0 && cp <= 0x1F7EB);
}

// Check marks that tick an item off. "✅" is left out: people type it as a plain bullet too.
bool is_check_mark(char32_t cp) {
    // Each of these must also be in is_bullet_emoji, since tokenize sets tick only in its bullet
    // branch.
    return cp == 0x2611 || cp == 0x2714 || cp == 0x2713;
}

bool is_combining(char32_t cp) {
    // Accents typed as separate marks. fold_into drops them, so "e" followed by U+0301 folds to
    // the same "e" as "é".
    return cp >= 0x300 && cp <= 0x36F;
}

bool is_digit(char32_t cp) {
    return cp >= '0' && cp <= '9';
}

bool is_letter(char32_t cp) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) return true;
    // The ordinal signs count as letters, so "1º" stays one word, and it folds to "1o".
    if (cp == 0xAA || cp == 0xB5 || cp == 0xBA) return true;
    if (cp >= 0xC0 && cp <= 0xFF) return cp != 0xD7 && cp != 0xF7;
    if (cp >= 0x100 && cp < 0x2000) return true;
    return (cp >= 0x3040 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFFEF);
}

bool is_alnum(char32_t cp) {
    return is_letter(cp) || is_digit(cp) || is_combining(cp);
}

// Folded form of one Latin-1 letter (U+00C0 to U+00FF), or nullptr when it has none.
const char* fold_latin1(char32_t cp) {
    static constexpr const char* table[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};
    // The caller must have checked the range, as the index is not tested here. "ç" is 0xE7, index
    // 39, which holds "c"; the two nullptr entries are the signs × and ÷.
    return table[cp - 0xC0];
}

void fold_into(char32_t cp, std::string& out) {
    if (cp >= 'A' && cp <= 'Z') {
        out += static_cast<char>(cp - 'A' + 'a');
    } else if (cp >= 0xC0 && cp <= 0xFF && fold_latin1(cp) != nullptr) {
        out += fold_latin1(cp);
    } else if (cp == 0xAA) {
        out += 'a';
    } else if (cp == 0xBA) {
        out += 'o';
    } else if (cp == 0x2018 || cp == 0x2019) {
        // Phones often type the curly apostrophe; folding it lets word lists use the plain one.
        out += '\'';
    } else if (cp == 0x201C || cp == 0x201D) {
        out += '"';
    } else if (!is_combining(cp) && !is_decoration(cp)) {
        encode(cp, out);
    }
}

// A reading position over a view, so the text must outlive it. peek and next need done() to be
// false. Peeking decodes with a copy of the index and consumes nothing, and peek2 gives 0 at the
// end, which is no letter or digit and so joins nothing.
struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool done() const { return i >= s.size(); }
    char32_t peek() const {
        std::size_t j = i;
        return decode(s, j);
    }
    char32_t peek2() const {
        std::size_t j = i;
        decode(s, j);
        return j < s.size() ? decode(s, j) : 0;
    }
    char32_t next() { return decode(s, i); }
};

// Inner characters that keep a word whole: between letters or digits for hyphens and
// apostrophes, between digits for clock and decimal marks.
bool joins(char32_t prev, char32_t cp, char32_t next) {
    // "e-mail", "segunda-feira", "2-3"; but "10h-11h" is a range of two times.
    if (cp == '-') {
        return (is_letter(prev) && is_letter(next)) || (is_digit(prev) && is_digit(next));
    }
    if (cp == '\'' || cp == 0x2019) return is_alnum(prev) && is_alnum(next);
    // Digits are needed on both sides: "1,5h" and "10:30" stay whole, while the comma in
    // "pão,leite" becomes its own token.
    if (cp == ':' || cp == '.' || cp == ',' || cp == '/') return is_digit(prev) && is_digit(next);
    return false;
}

}  // namespace

std::string fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) fold_into(decode(text, i), out);
    return out;
}

Tokens tokenize(std::string_view line) {
    Tokens out;
    Cursor c{line};
    bool pending_space = false;
    bool decoration_gap = false;
    auto emit = [&](Token t) {
        const bool after_word = !out.empty() && out.back().word;
        // Dropping an emoji must not glue words together: in "pão🍞leite" the second word gets a
        // space, but in "pão🍞," the comma does not.
        t.space_before = pending_space || (decoration_gap && t.word && after_word);
        pending_space = decoration_gap = false;
        out.push_back(std::move(t));
    };
    while (!c.done()) {
        const char32_t cp = c.peek();
        if (is_space(cp)) {
            c.next();
            pending_space = true;
            continue;
        }
        // A keycap ("1️⃣") is a digit followed by a variation selector and the keycap mark.
        const char32_t after = c.peek2();
        // Tested before words, or the digit would open one. Only the digit is consumed here; the
        // selector and the keycap mark are dropped as decoration in the next rounds, and the
        // number itself is lost to the bullet.
        const bool keycap = is_digit(cp) && (after == 0xFE0F || after == 0x20E3);
        if (keycap || is_bullet_emoji(cp)) {
            c.next();
            // A run of bullets becomes one token, even with spaces between them, and a check mark
            // anywhere in the run ticks it.
            if (out.empty() || out.back().text != "\u2022") {
                Token bullet;
                bullet.text = bullet.norm = "\u2022";
                emit(std::move(bullet));
            }
            out.back().tick = out.back().tick || is_check_mark(cp);
            continue;
        }
        if (is_decoration(cp) || is_combining(cp)) {
            c.next();
            decoration_gap = true;
            continue;
        }
        Token t;
        // "#casa" is one word with its sign kept; a lone "#" is punctuation.
        const bool tag = cp == '#' && is_alnum(c.peek2());
        if (!is_alnum(cp) && !tag) {
            c.next();
            encode(cp, t.text);
            fold_into(cp, t.norm);
            emit(std::move(t));
            continue;
        }
        t.word = true;
        char32_t prev = c.next();
        encode(prev, t.text);
        while (!c.done()) {
            const char32_t cur = c.peek();
            if (is_alnum(cur) || (joins(prev, cur, c.peek2()))) {
                c.next();
                encode(cur, t.text);
                prev = cur;
            } else {
                break;
            }
        }
        t.norm = fold(t.text);
        emit(std::move(t));
    }
    return out;
}

// Cuts at \n, \r or \r\n and returns views into the text, which must outlive them. Blank lines are
// kept, and empty text gives one empty line. Scanning bytes is enough, since neither byte occurs
// inside a longer UTF-8 sequence.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Any run of spaces comes back as a single one, and the first token's space is left out, so a
// title cut from the middle of a line starts cleanly.
std::string join(std::span<const Token> tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (!out.empty() && t.space_before) out += ' ';
        out += t.text;
    }
    return out;
}

std::string capitalize(std::string text) {
    if (text.empty()) return text;
    std::size_t i = 0;
    const char32_t cp = decode(text, i);
    char32_t upper = cp;
    if (cp >= 'a' && cp <= 'z') {
        upper = cp - 'a' + 'A';
    } else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) {
        // Latin-1 capitals sit 0x20 below their small letters: "é" 0xE9 becomes "É" 0xC9. "ÿ" is
        // left alone because its capital lies outside this block.
        upper = cp - 0x20;
    }
    if (upper == cp) return text;
    std::string out;
    encode(upper, out);
    out.append(text, i, std::string::npos);
    return out;
}

// Reduces each run of equal bytes to one, so "limparrr" gives "limpar". Real double letters go
// too, "carro" becoming "caro", so both sides of a comparison must be squeezed.
std::string squeeze(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    for (char ch : word) {
        if (out.empty() || out.back() != ch) out += ch;
    }
    return out;
}

// Same answer as comparing two squeeze results, without building the strings. Each round matches
// one letter and skips its whole run on both sides; letters left over on one side, as in "casas"
// against "casa", make it fail.
bool same_squeezed(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] != b[j]) return false;
        const char c = a[i];
        while (i < a.size() && a[i] == c) ++i;
        while (j < b.size() && b[j] == c) ++j;
    }
    return i == a.size() && j == b.size();
}

bool starts_phrase_loose(std::span<const Token> tokens, std::size_t at, std::string_view phrase) {
    if (at >= tokens.size() || phrase.empty() || tokens[at].norm.empty() ||
        tokens[at].norm[0] != phrase[0]) {
        return false;
    }
    std::size_t pos = 0;
    while (pos <= phrase.size()) {
        std::size_t end = phrase.find(' ', pos);
        if (end == std::string_view::npos) end = phrase.size();
        // Stretched spellings pass here, but unlike in starts_phrase each token must be a word.
        if (at >= tokens.size() || !tokens[at].word ||
            !same_squeezed(tokens[at].norm, phrase.substr(pos, end - pos))) {
            return false;
        }
        ++at;
        pos = end + 1;
    }
    return true;
}

bool is_one_of(const Token& t, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) {
        if (t.norm == w) return true;
    }
    return false;
}

// Counts spaces plus one, which equals the tokens starts_phrase matched as long as the phrase has
// single spaces; an empty phrase also gives 1.
std::size_t phrase_length(std::string_view phrase) {
    std::size_t n = 1;
    for (char ch : phrase) n += ch == ' ' ? 1 : 0;
    return n;
}

bool starts_phrase(std::span<const Token> tokens, std::size_t at, std::string_view phrase) {
    // Most calls fail on the first letter; settle those before walking the phrase.
    if (at >= tokens.size() || phrase.empty() || tokens[at].norm.empty() ||
        tokens[at].norm[0] != phrase[0]) {
        return false;
    }
    std::size_t pos = 0;
    // For "hora e meia", 11 characters, pos goes 0, 5, 7 and then 12, which ends the loop after
    // the last word. Punctuation can match too, which the "~" opener of the sizes relies on.
    while (pos <= phrase.size()) {
        std::size_t end = phrase.find(' ', pos);
        if (end == std::string_view::npos) end = phrase.size();
        if (at >= tokens.size() || tokens[at].norm != phrase.substr(pos, end - pos)) return false;
        ++at;
        pos = end + 1;
    }
    return true;
}

}  // namespace velmirano::assistant

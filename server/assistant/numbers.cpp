/*
 * Turns a folded token, or a short run of number words, into a count and its unit. read_amount
 * consumes digits from left to right: a leading number, an optional fraction, then a suffix that
 * must be recognised in full, otherwise the whole token is refused. word_number_at takes the
 * spelled-out numbers from a fixed table and reports how many tokens it used, so the caller can
 * step past them.
 */
#include "assistant/numbers.hpp"

#include <array>

namespace velmirano::assistant {
namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::array<std::string_view, 8> hour_units = {"h",    "hs",    "hr",      "hrs",
                                                        "hora", "horas", "horinha", "horinhas"};
constexpr std::array<std::string_view, 8> minute_units = {
    "m", "min", "mins", "minuto", "minutos", "minutinho", "minutinhos", "mn"};

struct Named {
    std::string_view word;
    int value;
};

// Keys are compared byte for byte with folded text, hence "tres" without its accent.
constexpr std::array<Named, 30> units_and_teens = {{
    {"um", 1},         {"uma", 1},        {"dois", 2},      {"duas", 2},       {"tres", 3},
    {"quatro", 4},     {"cinco", 5},      {"seis", 6},      {"sete", 7},       {"oito", 8},
    {"nove", 9},       {"dez", 10},       {"onze", 11},     {"doze", 12},      {"treze", 13},
    {"quatorze", 14},  {"catorze", 14},   {"quinze", 15},   {"dezesseis", 16}, {"dezasseis", 16},
    {"dezessete", 17}, {"dezoito", 18},   {"dezenove", 19}, {"vinte", 20},     {"trinta", 30},
    {"quarenta", 40},  {"cinquenta", 50}, {"sessenta", 60}, {"setenta", 70},   {"noventa", 90},
}};

std::optional<int> named_value(std::string_view w) {
    for (const Named& n : units_and_teens) {
        if (n.word == w) return n.value;
    }
    return std::nullopt;
}

}  // namespace

bool is_hour_unit(std::string_view norm) {
    return in(norm, hour_units);
}
bool is_minute_unit(std::string_view norm) {
    return in(norm, minute_units);
}

std::optional<Amount> read_amount(std::string_view w) {
    std::size_t i = 0;
    int whole = 0;
    while (i < w.size() && digit(w[i]) && i < 4) whole = whole * 10 + (w[i++] - '0');
    // The loop stops after four digits, which keeps the value at 9999 or less; a fifth digit, as
    // in "12345", refuses the token instead of cutting it.
    if (i == 0 || (i < w.size() && digit(w[i]))) return std::nullopt;
    Amount a;
    a.whole = whole;
    if (i + 1 < w.size() && (w[i] == '.' || w[i] == ',') && digit(w[i + 1])) {
        a.decimal = true;
        // Only a single digit 5 counts as a half: "1,25h" gives whole 1 with decimal set and half
        // clear, and its fraction digits are skipped, not stored.
        a.half = w[i + 1] == '5' && (i + 2 == w.size() || !digit(w[i + 2]));
        ++i;
        while (i < w.size() && digit(w[i])) ++i;
    }
    if (i < w.size() && w[i] == ':') {
        if (a.decimal || i + 3 > w.size() || !digit(w[i + 1]) || !digit(w[i + 2])) {
            return std::nullopt;
        }
        a.minutes = (w[i + 1] - '0') * 10 + (w[i + 2] - '0');
        const std::string_view rest = w.substr(i + 3);
        if (!rest.empty() && rest != "h" && rest != "hs" && rest != "hrs") return std::nullopt;
        a.unit = AmountUnit::clock;
        return a;
    }
    const std::string_view rest = w.substr(i);
    if (rest.empty()) return a;
    // Full unit names go first, since "hora" also begins with the h that the compound form below
    // looks for.
    if (is_hour_unit(rest)) {
        a.unit = AmountUnit::hour;
        return a;
    }
    if (is_minute_unit(rest)) {
        a.unit = AmountUnit::minute;
        return a;
    }
    // "1h30", "1h30min", "15h05"
    if (rest[0] == 'h' && !a.decimal) {
        std::size_t j = 1;
        int minutes = 0;
        // At most two minute digits are taken, so "1h305" leaves "5" as its tail and is refused,
        // while "1h5" gives 5 minutes.
        while (j < rest.size() && digit(rest[j]) && j < 3)
            minutes = minutes * 10 + (rest[j++] - '0');
        if (j == 1) return std::nullopt;
        const std::string_view tail = rest.substr(j);
        if (!tail.empty() && !is_minute_unit(tail)) return std::nullopt;
        a.unit = AmountUnit::hour;
        a.minutes = minutes;
        return a;
    }
    return std::nullopt;
}

std::optional<WordNumber> word_number_at(std::span<const Token> tokens, std::size_t at) {
    if (at >= tokens.size()) return std::nullopt;
    const auto first = named_value(tokens[at].norm);
    if (!first) return std::nullopt;
    // "vinte e cinco": a ten, "e", then a unit.
    if (*first >= 20 && *first % 10 == 0 && at + 2 < tokens.size() && tokens[at + 1].norm == "e") {
        const auto unit = named_value(tokens[at + 2].norm);
        // "vinte e cinco" gives 20 + 5 = 25 over 3 tokens; in "vinte e dez" the 10 is no unit, so
        // only "vinte" is read, with length 1.
        if (unit && *unit < 10) return WordNumber{*first + *unit, 3};
    }
    return WordNumber{*first, 1};
}

}  // namespace velmirano::assistant

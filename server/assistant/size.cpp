/*
 * Finds the first believable duration in a tokenized message and notes a quick word beside it.
 * find_size walks the tokens, tries an opener such as "por", and lets read_core turn what follows
 * into a token count and minutes; extra_minutes adds what comes after the hours. A phrase is
 * marked in used only if its tokens are free, it does not look like a clock time and it lies
 * within the limits. Tokens claimed earlier arrive in taken, which needs an entry for each token.
 */
#include "assistant/size.hpp"

#include <array>
#include <string_view>

#include "assistant/numbers.hpp"

namespace velmirano::assistant {
namespace {

using Span = std::span<const Token>;

// One whole day, itself still accepted; a size of 30 hours, 1800 minutes, is refused.
constexpr int max_minutes = 24 * 60;

// Longest first. Consumed only together with the size they introduce.
constexpr std::array<std::string_view, 14> openers = {
    "mais ou menos", "em torno de", "por volta de", "cerca de", "aproximadamente",
    "durante",       "por",         "uns",          "umas",     "tipo",
    "leva",          "de",          "em",           "~"};

constexpr std::array<std::string_view, 7> quick_words = {
    "rapidinho", "rapidinha", "rapido", "rapida", "rapidao", "rapidinhos", "rapidinhas"};

struct Core {
    std::size_t length = 0;
    int minutes = 0;
};

// After a number of hours: "e meia", "e 15 minutos", "30min", "e quinze".
std::size_t extra_minutes(Span t, std::size_t k, int& minutes) {
    if (starts_phrase(t, k, "e meia")) {
        minutes += 30;
        return 2;
    }
    // An "e" moves j past k, and the branches below use j > k to tell that it was there.
    std::size_t j = k;
    if (j < t.size() && t[j].norm == "e") ++j;
    if (j >= t.size()) return 0;
    if (const auto a = read_amount(t[j].norm); a && !a->decimal) {
        if (a->unit == AmountUnit::minute) {
            minutes += a->whole;
            return j + 1 - k;
        }
        if (a->unit == AmountUnit::none && j + 1 < t.size() && is_minute_unit(t[j + 1].norm)) {
            minutes += a->whole;
            return j + 2 - k;
        }
        // "1 hora e 30": the unit is implied by the hours before it.
        if (a->unit == AmountUnit::none && j > k && a->whole < 60) {
            // "1 hora e 20" gives 60 + 20 = 80 and consumes "e" and "20". Without the "e", or from
            // 60 up, a bare number is not taken.
            minutes += a->whole;
            return j + 1 - k;
        }
    }
    // Spelled-out minutes need both the "e" and a unit: "duas horas e dez minutos" adds 10 to 120
    // and takes three more tokens.
    if (const auto n = word_number_at(t, j); n && j > k) {
        const std::size_t end = j + n->length;
        if (end < t.size() && is_minute_unit(t[end].norm)) {
            minutes += n->value;
            return end + 1 - k;
        }
    }
    return 0;
}

// The size proper, without its opener.
std::optional<Core> read_core(Span t, std::size_t j, bool opened) {
    if (j >= t.size()) return std::nullopt;
    // The tokenizer keeps "meia-hora" as one token, so it needs its own spelling here, and
    // phrase_length gives 1 for it instead of 2.
    for (std::string_view half : {"meia hora", "meia horinha", "meia-hora"}) {
        if (starts_phrase(t, j, half)) return Core{phrase_length(half), 30};
    }
    if (starts_phrase(t, j, "hora e meia")) return Core{3, 90};

    int minutes = 0;
    std::size_t k = j + 1;
    bool hours = false;
    if (const auto a = read_amount(t[j].norm)) {
        switch (a->unit) {
            case AmountUnit::minute:
                if (a->decimal) return std::nullopt;
                return Core{1, a->whole};
            case AmountUnit::hour:
                if (a->decimal && !a->half) return std::nullopt;
                minutes = a->whole * 60 + a->minutes + (a->half ? 30 : 0);
                // "1h30" already carries its minutes, so nothing more is read after it; "1h 15min"
                // goes on to add the 15.
                hours = a->minutes == 0;
                break;
            case AmountUnit::clock:
                // "1:30" alone may be an hour of the day; after an opener, as in "por 1:30", it is
                // 90 minutes.
                if (!opened) return std::nullopt;
                return Core{1, a->whole * 60 + a->minutes};
            case AmountUnit::none:
                if (k < t.size() && is_minute_unit(t[k].norm) && !a->decimal) {
                    return Core{2, a->whole};
                }
                if (k >= t.size() || !is_hour_unit(t[k].norm)) return std::nullopt;
                if (a->decimal && !a->half) return std::nullopt;
                minutes = a->whole * 60 + (a->half ? 30 : 0);
                hours = true;
                ++k;
                break;
        }
    } else if (const auto n = word_number_at(t, j)) {
        k = j + n->length;
        if (k < t.size() && is_minute_unit(t[k].norm)) return Core{k + 1 - j, n->value};
        if (k >= t.size() || !is_hour_unit(t[k].norm)) return std::nullopt;
        minutes = n->value * 60;
        hours = true;
        ++k;
    } else {
        return std::nullopt;
    }
    if (hours) k += extra_minutes(t, k, minutes);
    return Core{k - j, minutes};
}

// A time the day-and-time stage left for a later task ("às 16h", a bare "16h"): never a size.
bool looks_like_a_time(Span t, std::size_t i) {
    if (i > 0 && is_one_of(t[i - 1], {"as", "das", "a", "pelas"})) return true;
    const auto a = read_amount(t[i].norm);
    // From 5 up, a joined "16h" is an hour of the day, while "4h" can be a size. "6 horas" passes
    // this test, as its first token carries no unit.
    return a && !a->decimal && a->unit == AmountUnit::hour && a->whole >= 5;
}

bool free_run(const std::vector<bool>& taken, std::size_t from, std::size_t length) {
    for (std::size_t k = from; k < from + length; ++k) {
        if (k >= taken.size() || taken[k]) return false;
    }
    return true;
}

}  // namespace

SizeFound find_size(std::span<const Token> tokens, const std::vector<bool>& taken) {
    SizeFound f;
    f.used.assign(tokens.size(), false);
    auto mark = [&](std::size_t from, std::size_t length) {
        for (std::size_t k = from; k < from + length; ++k) f.used[k] = true;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (taken[i] || f.used[i]) continue;
        if (!f.quick && in(tokens[i].norm, quick_words)) {
            f.quick = true;
            f.used[i] = true;
            // "bem rápido", "super rápido"
            if (i > 0 && !taken[i - 1] && is_one_of(tokens[i - 1], {"bem", "super"})) {
                f.used[i - 1] = true;
            }
            continue;
        }
        // The first size wins, but the walk goes on because a quick word may still follow.
        if (f.minutes) continue;
        std::size_t opener = 0;
        for (std::string_view o : openers) {
            if (starts_phrase(tokens, i, o)) {
                opener = phrase_length(o);
                break;
            }
        }
        auto core = read_core(tokens, i + opener, opener > 0);
        if (!core && opener > 0) {
            opener = 0;
            core = read_core(tokens, i, false);
        }
        // Opener and size must both be free, so a phrase that runs into a claimed token is not
        // read from here.
        if (!core || !free_run(taken, i, opener + core->length)) continue;
        if (opener == 0 && looks_like_a_time(tokens, i)) continue;
        // A refused size marks nothing, so "0 min" stays in the title.
        if (core->minutes <= 0 || core->minutes > max_minutes) continue;
        f.minutes = core->minutes;
        mark(i, opener + core->length);
        i += opener + core->length - 1;
    }
    if (f.minutes && *f.minutes <= 5) f.quick = true;
    return f;
}

}  // namespace velmirano::assistant

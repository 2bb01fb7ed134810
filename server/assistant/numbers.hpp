#pragma once
// Numbers as people type them in a size or a time: "30", "30min", "1h30", "1,5h", "15:30",
// and the number words ("uma", "duas", "vinte e cinco").

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "assistant/text.hpp"

namespace velmirano::assistant {

enum class AmountUnit { none, hour, minute, clock };

/// A number token with the unit glued to it, if any.
struct Amount {
    AmountUnit unit = AmountUnit::none;
    int whole = 0;         ///< the leading number
    int minutes = 0;       ///< minutes after the hour ("1h30", "15:30")
    bool half = false;     ///< a ",5" or ".5" fraction ("1,5h")
    bool decimal = false;  ///< any fraction at all
};

/// Reads a folded token such as "30", "30min", "1h30", "1h30min", "1,5h", "15:30" or "15:30h".
std::optional<Amount> read_amount(std::string_view norm);

/// "h", "hr", "hora", "horas", "horinha"...
bool is_hour_unit(std::string_view norm);
/// "min", "minuto", "minutos", "minutinhos"...
bool is_minute_unit(std::string_view norm);

/// A number written in words from `at` ("duas" -> 2, "vinte e cinco" -> 25), with the number
/// of tokens it spans.
struct WordNumber {
    int value = 0;
    std::size_t length = 0;
};
std::optional<WordNumber> word_number_at(std::span<const Token> tokens, std::size_t at);

}  // namespace velmirano::assistant

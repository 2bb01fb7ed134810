#pragma once
// Finds how long a task takes: "30 min", "30min", "1h", "1h30", "1 hora e meia", "meia hora",
// "duas horas", "uns 20 minutos"; and whether it is quick ("rapidinho", "rápido").

#include <optional>
#include <span>
#include <vector>

#include "assistant/text.hpp"

namespace velmirano::assistant {

struct SizeFound {
    std::optional<int> minutes;  ///< 1 to 1440; larger or zero sizes are not sizes
    bool quick = false;          ///< a quick word, or 5 minutes or less
    std::vector<bool> used;      ///< per token: part of the size phrase or the quick word
};

/// Reads the first size in the tokens, skipping tokens already `taken` by a day or time.
SizeFound find_size(std::span<const Token> tokens, const std::vector<bool>& taken);

}  // namespace velmirano::assistant

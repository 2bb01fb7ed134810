/*
 * Reads id lists and instants out of a JSON body. A bad value is recorded on the body through
 * reject, so callers must look at its failure before using the result.
 */
#include "routes/planner_input.hpp"

#include <algorithm>

namespace velmirano::routes {

std::vector<std::string> read_ids(http::JsonBody& in, std::string_view key) {
    std::vector<std::string> ids;
    for (const auto& id : in.array(key, true)) {
        if (!id.is_string()) {
            in.reject("O campo \"" + std::string(key) + "\" deve ser uma lista de textos.");
            return {};
        }
        // A linear search keeps the first-seen order: ["b", "a", "b"] gives b, a.
        if (std::find(ids.begin(), ids.end(), id.get<std::string>()) == ids.end())
            ids.push_back(id.get<std::string>());
    }
    return ids;
}

std::optional<Instant> read_instant(http::JsonBody& in, std::string_view key, bool required) {
    auto text = required ? std::optional(in.required_text(key)) : in.optional_text(key);
    // Nothing is returned both for an absent optional field and for a refused one; the failure
    // tells them apart.
    if (in.failure() || !text) return std::nullopt;
    auto instant = parse_instant(*text);
    if (!instant)
        in.reject("O campo \"" + std::string(key) +
                      "\" deve ser uma data e hora ISO 8601 (por exemplo "
                      "\"2026-05-04T09:30:00.000Z\").",
                  "INVALID_DATE");
    return instant;
}

}  // namespace velmirano::routes

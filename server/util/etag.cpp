/*
 * Hashes a record's fields into an entity tag and checks an If-Match list against one. Each add
 * feeds the running hash, so both the order and the number of calls shape the tag.
 */
#include "util/etag.hpp"

#include <cstdio>

namespace velmirano {

void EtagBuilder::mix(std::string_view bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 1099511628211ull;
}

EtagBuilder& EtagBuilder::add(std::string_view field) {
    // The length first, so that no two lists of fields run together into one text.
    mix(std::to_string(field.size()));
    mix(":");
    mix(field);
    return *this;
}

EtagBuilder& EtagBuilder::add(const std::optional<std::string>& field) {
    if (!field) {
        // A present field begins with the digits of its length, so an absent one differs even from
        // an empty string, which mixes as "0:".
        mix("-");
        return *this;
    }
    return add(std::string_view(*field));
}

EtagBuilder& EtagBuilder::add(long long field) {
    return add(std::string_view(std::to_string(field)));
}

std::string EtagBuilder::tag() const {
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash_));
    return text;
}

bool if_match_allows(std::string_view if_match, std::string_view etag) {
    auto trimmed = [](std::string_view tag) {
        while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
        while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
        return tag;
    };
    // Trimmed, so a header of blanks counts as no header.
    if (trimmed(if_match).empty()) return true;
    while (true) {
        auto comma = if_match.find(',');
        auto tag = trimmed(if_match.substr(0, comma));
        if (tag == "*" || tag == etag) return true;
        // No comma left means that was the last entry.
        if (comma == std::string_view::npos) return false;
        if_match.remove_prefix(comma + 1);
    }
}

}  // namespace velmirano

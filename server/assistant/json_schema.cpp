/*
 * Walks a JSON value and its schema side by side and returns the first mismatch as a path and a
 * reason. The recursive check tests type and enum first, then the keywords that fit the value's
 * kind, and calls itself for array items and listed properties, adding to the path on the way
 * down. No state outlives a call.
 */
#include "assistant/json_schema.hpp"

#include <regex>

namespace velmirano::assistant {
namespace {

using nlohmann::json;

bool has_type(const json& v, const std::string& type) {
    if (type == "object") return v.is_object();
    if (type == "array") return v.is_array();
    if (type == "string") return v.is_string();
    // 2.5 fails here but passes "number"; so does 10.0, which parses as a float.
    if (type == "integer") return v.is_number_integer();
    if (type == "number") return v.is_number();
    if (type == "boolean") return v.is_boolean();
    if (type == "null") return v.is_null();
    return false;
}

bool type_matches(const json& v, const json& type) {
    if (type.is_string()) return has_type(v, type.get<std::string>());
    for (const json& t : type) {
        if (t.is_string() && has_type(v, t.get<std::string>())) return true;
    }
    return false;
}

// Counts every byte that isn't a UTF-8 continuation (10xxxxxx), so "ãã" is four bytes but two
// characters.
std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::optional<std::string> check(const json& v, const json& s, const std::string& at) {
    // The root's path stays empty so that children read "/name", not "//name"; only the message
    // shows it as "/".
    auto fail = [&](const std::string& why) { return (at.empty() ? "/" : at) + ": " + why; };
    if (s.contains("type") && !type_matches(v, s["type"])) return fail("wrong type");
    if (s.contains("enum")) {
        bool found = false;
        for (const json& option : s["enum"]) found = found || option == v;
        if (!found) return fail("not one of the allowed values");
    }
    // Keywords for another kind of value are skipped, not failed: a null allowed by "type" never
    // meets "minimum".
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        if (s.contains("minLength") && characters(text) < s["minLength"].get<std::size_t>()) {
            return fail("too short");
        }
        // A match anywhere in the text is enough, so a pattern for the whole string needs its own
        // ^ and $.
        if (s.contains("pattern") &&
            !std::regex_search(text, std::regex(s["pattern"].get<std::string>()))) {
            return fail("does not match the pattern");
        }
    }
    if (v.is_number()) {
        if (s.contains("minimum") && v.get<double>() < s["minimum"].get<double>()) {
            return fail("too small");
        }
        if (s.contains("maximum") && v.get<double>() > s["maximum"].get<double>()) {
            return fail("too large");
        }
    }
    if (v.is_array()) {
        if (s.contains("minItems") && v.size() < s["minItems"].get<std::size_t>()) {
            return fail("too few items");
        }
        if (s.contains("maxItems") && v.size() > s["maxItems"].get<std::size_t>()) {
            return fail("too many items");
        }
        if (s.contains("items")) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                // For the second tag, "/tags" becomes "/tags/1"; the inner message already holds
                // its full path and goes up unchanged.
                if (auto bad = check(v[i], s["items"], at + "/" + std::to_string(i))) return bad;
            }
        }
    }
    if (v.is_object()) {
        // Stands in when the schema lists no properties, so every name then counts as unlisted.
        const json empty = json::object();
        const json& properties = s.contains("properties") ? s["properties"] : empty;
        if (s.contains("required")) {
            for (const json& name : s["required"]) {
                if (!v.contains(name.get<std::string>())) {
                    return fail("missing \"" + name.get<std::string>() + "\"");
                }
            }
        }
        for (const auto& [name, value] : v.items()) {
            if (properties.contains(name)) {
                if (auto bad = check(value, properties[name], at + "/" + name)) return bad;
            } else if (s.contains("additionalProperties") && s["additionalProperties"] == false) {
                return fail("unexpected \"" + name + "\"");
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> schema_violation(const nlohmann::json& value,
                                            const nlohmann::json& schema) {
    return check(value, schema, "");
}

}  // namespace velmirano::assistant

/*
 * Runs small JSON documents through schema_violation against one shared schema and compares the
 * exact result: nothing for a valid value, otherwise the full path and reason. Changing a
 * message's wording or the order of the checks can therefore break these cases.
 */
#include "assistant/json_schema.hpp"

#include <gtest/gtest.h>

namespace velmirano::assistant {
namespace {

using nlohmann::json;

// "size" and "kind" may be left out, since only "name" and "tags" are required. The char regex
// reads "ã" in the brackets as two separate bytes, and the + lets "mãe" match byte by byte.
const json schema = json::parse(R"({
  "type": "object",
  "additionalProperties": false,
  "required": ["name", "tags"],
  "properties": {
    "name": {"type": "string", "minLength": 2, "pattern": "^[a-zã]+$"},
    "size": {"type": ["integer", "null"], "minimum": 1, "maximum": 10},
    "kind": {"type": "string", "enum": ["a", "b"]},
    "tags": {"type": "array", "maxItems": 2, "items": {"type": "string"}}
  }
})");

TEST(SchemaViolation, ChecksEveryKeywordItUses) {
    // Bounds are tried on both sides: size 10 passes and 11 is too large, 0 is too small.
    const struct {
        std::string value;
        std::optional<std::string> violation;
    } cases[] = {
        {R"({"name": "ok", "tags": []})", std::nullopt},
        {R"({"name": "mãe", "size": null, "kind": "b", "tags": ["x", "y"]})", std::nullopt},
        {R"({"name": "ok", "size": 10, "tags": []})", std::nullopt},
        {R"([])", "/: wrong type"},
        {R"({"tags": []})", "/: missing \"name\""},
        {R"({"name": "ok", "tags": [], "extra": 1})", "/: unexpected \"extra\""},
        {R"({"name": "o", "tags": []})", "/name: too short"},
        {R"({"name": "ãã", "tags": []})", std::nullopt},  // two characters, four bytes
        {R"({"name": "ã", "tags": []})", "/name: too short"},
        {R"({"name": "OK", "tags": []})", "/name: does not match the pattern"},
        {R"({"name": 12, "tags": []})", "/name: wrong type"},
        {R"({"name": "ok", "size": 0, "tags": []})", "/size: too small"},
        {R"({"name": "ok", "size": 11, "tags": []})", "/size: too large"},
        {R"({"name": "ok", "size": 2.5, "tags": []})", "/size: wrong type"},
        {R"({"name": "ok", "kind": "c", "tags": []})", "/kind: not one of the allowed values"},
        {R"({"name": "ok", "tags": ["a", "b", "c"]})", "/tags: too many items"},
        {R"({"name": "ok", "tags": ["a", 2]})", "/tags/1: wrong type"},
    };
    for (const auto& c : cases) {
        // The input is printed on failure, as the loop alone wouldn't tell which case broke.
        EXPECT_EQ(schema_violation(json::parse(c.value), schema), c.violation) << c.value;
    }
}

}  // namespace
}  // namespace velmirano::assistant

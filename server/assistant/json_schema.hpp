#pragma once
// Checks a JSON value against the small part of JSON Schema that the model's answer uses:
// "type" (one name or a list), "enum", "properties", "required", "additionalProperties": false,
// "items", "minItems", "maxItems", "minLength", "minimum", "maximum" and "pattern".
// One schema object serves both as the model's instructions and as the check of its answer.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmirano::assistant {

/// Empty when `value` satisfies `schema`; otherwise where and why it does not ("/tasks/0/type:
/// not one of the allowed values").
std::optional<std::string> schema_violation(const nlohmann::json& value,
                                            const nlohmann::json& schema);

}  // namespace velmirano::assistant

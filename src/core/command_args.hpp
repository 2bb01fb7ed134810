#pragma once
// Decoding of a native command's argument object, with the bridge's exact error texts.
//
// How to use in a command handler (the argument object is what the page passed to invoke):
//
//     table.add("open_task_window", [](const nlohmann::json& args) -> Expected<nlohmann::json> {
//         auto task = decode_arg(args, "open_task_window", "taskData", decode_task_data);
//         if (!task) return fail(task.error());
//         ...use *task...
//     });
//
// `decode_arg` answers "command {name} missing required key {key}" when the key is absent and
// "invalid args `{key}` for command `{name}`: {reason}" when the value decoder refuses the value.
// A value decoder is any callable `Expected<T>(const nlohmann::json&)` whose failure text is the
// reason alone; `decode_text`, `decode_number`, `decode_int32` below, `decode_task_data`
// (core/task_data.hpp) and `decode_user_data` (core/auth_data.hpp) are ready-made ones.
// Record decoders use `decode_field`, which words its reasons "missing field `f`" and
// "field `f`: {reason}". Keys are matched exactly; keys nobody asks for are ignored.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/expected.hpp"

namespace velmirano {

/// "command {command} missing required key {key}"
std::string missing_key_error(std::string_view command, std::string_view key);

/// "invalid args `{key}` for command `{command}`: {reason}"
std::string invalid_args_error(std::string_view command, std::string_view key,
                               std::string_view reason);

/// A JSON string.
Expected<std::string> decode_text(const nlohmann::json& value);

/// Any JSON number, as a double (window sizes in logical pixels and the like).
Expected<double> decode_number(const nlohmann::json& value);

/// A whole JSON number within the signed 32-bit range; 12.5 and 2^31 are refused.
Expected<std::int32_t> decode_int32(const nlohmann::json& value);

/// Decodes the required argument `key` of command `command` with `decode`.
template <class Decode>
auto decode_arg(const nlohmann::json& args, std::string_view command, std::string_view key,
                Decode&& decode) -> std::invoke_result_t<Decode, const nlohmann::json&> {
    if (!args.is_object()) return fail(missing_key_error(command, key));
    auto it = args.find(key);
    if (it == args.end()) return fail(missing_key_error(command, key));
    auto decoded = std::forward<Decode>(decode)(*it);
    if (!decoded) return fail(invalid_args_error(command, key, decoded.error()));
    return decoded;
}

/// Decodes the required field `field` of a record `object` (already known to be an object);
/// the failure is a reason for `decode_arg`.
template <class Decode>
auto decode_field(const nlohmann::json& object, std::string_view field, Decode&& decode)
    -> std::invoke_result_t<Decode, const nlohmann::json&> {
    auto it = object.find(field);
    if (it == object.end()) return fail("missing field `" + std::string(field) + "`");
    auto decoded = std::forward<Decode>(decode)(*it);
    if (!decoded) return fail("field `" + std::string(field) + "`: " + decoded.error());
    return decoded;
}

/// Parses JSON text from outside (a file, a reply). Never throws: a syntax error is reported as
/// "invalid JSON at byte N" and a number too large for a double as "invalid JSON: number out of
/// range". The library's own messages are not used, since they quote what was read (maybe a token).
Expected<nlohmann::json> parse_json_text(std::string_view text);

/// The reason given when a record is not a JSON object.
std::string expected_object_reason(const nlohmann::json& value);

}  // namespace velmirano

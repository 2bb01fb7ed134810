/*
 * Turns JSON text and values into plain C++ values, or into a short reason when they don't fit.
 * The value decoders never convert between kinds, so the string "40" is not a number. Their
 * reasons name no key or command; `decode_field` and `decode_arg` put those around them.
 */
#include "core/command_args.hpp"

#include <cmath>
#include <limits>

namespace velmirano {
namespace {

// Gives the JSON kind only, such as "string" or "null", and not the content; integers and floats
// are both "number".
std::string found(const nlohmann::json& value) {
    return std::string(value.type_name());
}

// Held as 64-bit values so that wide input is compared before it is narrowed.
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

std::string out_of_range(const nlohmann::json& value) {
    return value.dump() + " is outside the 32-bit integer range";
}

}  // namespace

Expected<nlohmann::json> parse_json_text(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Only the position is passed on from the exception, and not its message.
        return fail("invalid JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        // A number such as 1e999 is well formed but overflows a double, which the library reports
        // with this other exception type.
        return fail("invalid JSON: number out of range");
    }
}

std::string missing_key_error(std::string_view command, std::string_view key) {
    return "command " + std::string(command) + " missing required key " + std::string(key);
}

std::string invalid_args_error(std::string_view command, std::string_view key,
                               std::string_view reason) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
           "`: " + std::string(reason);
}

std::string expected_object_reason(const nlohmann::json& value) {
    return "expected an object, found " + found(value);
}

Expected<std::string> decode_text(const nlohmann::json& value) {
    if (!value.is_string()) return fail("expected a string, found " + found(value));
    return value.get<std::string>();
}

Expected<double> decode_number(const nlohmann::json& value) {
    if (!value.is_number()) return fail("expected a number, found " + found(value));
    return value.get<double>();
}

Expected<std::int32_t> decode_int32(const nlohmann::json& value) {
    // This must come before the signed test, because `is_number_integer` is also true for unsigned
    // values. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax32)) return fail(out_of_range(value));
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < kMin32 || v > kMax32) return fail(out_of_range(value));
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        // 12.0 goes on as 12, while 12.5 stops here.
        if (!std::isfinite(v) || std::trunc(v) != v)
            return fail("expected a whole number, found " + value.dump());
        // Both limits are exact as doubles. The check must precede the cast, since converting an
        // out-of-range double to an integer is undefined: 1e10 is whole but ends here.
        if (v < static_cast<double>(kMin32) || v > static_cast<double>(kMax32))
            return fail(out_of_range(value));
        return static_cast<std::int32_t>(v);
    }
    return fail("expected a 32-bit integer, found " + found(value));
}

}  // namespace velmirano

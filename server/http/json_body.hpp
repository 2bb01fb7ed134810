#pragma once
// Reads a JSON request body field by field. The first problem is kept and later reads return
// empty values, so a handler reads everything it needs and then checks `failure()` once.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/request.hpp"
#include "http/response.hpp"
#include "util/clock.hpp"

namespace velmirano::http {

/// Bounds on the work one request may ask for.
inline constexpr std::size_t kMaxJsonDepth = 32;
inline constexpr std::size_t kMaxListItems = 500;      // items of one list in a body
inline constexpr std::size_t kMaxNameLength = 300;     // characters of a title or a name
inline constexpr std::size_t kMaxTextLength = 10'000;  // characters of any other text
/// For a text whose length the caller bounds itself, with an answer of its own.
inline constexpr std::size_t kUnboundedText = static_cast<std::size_t>(-1);

/// True when the JSON text nests arrays and objects deeper than `max_depth`. Read before parsing:
/// a parsed document is copied and printed recursively, so depth is what bounds the stack.
bool json_too_deep(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

/// A field of a partial update: absent, present as null, or present with a value.
template <class T>
struct Patch {
    bool present = false;
    std::optional<T> value;
};

class JsonBody {
  public:
    /// Parses the body, which must be a JSON object.
    explicit JsonBody(const Request& request);
    /// Reads an object nested in another body (for example one element of a list).
    JsonBody(const nlohmann::json& object, std::string prefix);

    const std::optional<Response>& failure() const { return failure_; }
    const nlohmann::json& raw() const { return json_; }
    bool has(std::string_view key) const;

    /// Texts are refused when longer than `max_chars` characters or when they hold U+0000,
    /// which not every database can store.
    std::string required_text(std::string_view key, std::size_t max_chars = kMaxTextLength);
    /// Absent or null → nothing.
    std::optional<std::string> optional_text(std::string_view key,
                                             std::size_t max_chars = kMaxTextLength);
    Patch<std::string> patch_text(std::string_view key, std::size_t max_chars = kMaxTextLength);
    /// A text that must be a time of day ("HH:MM") when given.
    Patch<std::string> patch_time_of_day(std::string_view key);
    std::optional<bool> optional_bool(std::string_view key);
    std::optional<long long> optional_integer(std::string_view key);
    Patch<long long> patch_integer(std::string_view key);
    /// A list, possibly empty; absent → empty, unless required. More than `max_items` elements
    /// answer 413.
    nlohmann::json array(std::string_view key, bool required = false,
                         std::size_t max_items = kMaxListItems);
    /// A title or a name: refused when longer than `max_chars` characters.
    Patch<std::string> patch_name(std::string_view key, std::size_t max_chars = kMaxNameLength);
    std::string required_name(std::string_view key, std::size_t max_chars = kMaxNameLength);

    /// Refuses the first field of the body that is not one of `known`, naming it: a field the
    /// request cannot change must not look accepted.
    void only(std::initializer_list<std::string_view> known);

    /// Records a problem found by the caller's own rule (keeps the first one).
    void reject(std::string_view message, std::string_view code = "INVALID_FIELD");
    /// Records a refusal with its own status (keeps the first one).
    void refuse(Response response);

  private:
    const nlohmann::json* find(std::string_view key);
    void wrong_type(std::string_view key, std::string_view expected);
    bool within(std::string_view key, const std::string& text, std::size_t max_chars);
    /// The text of a string field, checked; nothing (and a refusal) when it is not one.
    std::optional<std::string> text_of(std::string_view key, const nlohmann::json& value,
                                       std::size_t max_chars);
    std::string name(std::string_view key) const { return prefix_ + std::string(key); }

    nlohmann::json json_;
    std::string prefix_;
    std::optional<Response> failure_;
};

/// A list of ids, each a text, with duplicates kept once (in first-seen order). Required.
std::vector<std::string> read_ids(JsonBody& in, std::string_view key);

/// An instant field (ISO 8601 with "Z" or an offset): absent or null → nothing; anything else
/// that is not an instant is a refusal.
std::optional<Instant> read_instant(JsonBody& in, std::string_view key, bool required);

}  // namespace velmirano::http

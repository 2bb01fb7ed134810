#pragma once
// Entity tags of single records, and the If-Match check of a write against them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmirano {

/// Builds a record's ETag from its content: any change to a field added gives another tag. The
/// same on every server and every run (FNV-1a), so servers sharing a database agree on it.
class EtagBuilder {
  public:
    EtagBuilder& add(std::string_view field);
    EtagBuilder& add(const std::string& field) { return add(std::string_view(field)); }
    EtagBuilder& add(const char* field) { return add(std::string_view(field)); }
    EtagBuilder& add(const std::optional<std::string>& field);
    EtagBuilder& add(long long field);
    /// A strong tag: `"` + 16 hexadecimal digits + `"`.
    std::string tag() const;

  private:
    void mix(std::string_view bytes);
    std::uint64_t hash_ = 1469598103934665603ull;
};

/// Whether a write may go ahead under an If-Match header value: an empty one (no header) and
/// "*" always may; otherwise one of the listed tags must equal `etag` (strong comparison, so a
/// weak tag never matches).
bool if_match_allows(std::string_view if_match, std::string_view etag);

}  // namespace velmirano

/*
 * Turns version text into a Version and orders two of them. Parsing peels the string from the
 * right: the build suffix goes first, then the pre-release, and what is left must be exactly three
 * numbers. One bad part makes the whole result nullopt. Comparison leans on those checks, since
 * numeric identifiers are compared as text, which only works without leading zeros.
 */
#include "update/version.hpp"

#include <algorithm>
#include <charconv>

namespace velmirano::update {
namespace {

bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> number(std::string_view s) {
    // Leading zeros are not allowed in numeric parts.
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    std::uint64_t n = 0;
    // from_chars reports a value above 64 bits through ec, so an oversized part is rejected rather
    // than wrapped.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

// Yields one more part than there are separators, so "" gives one empty part and "a..b" an empty
// middle one, which callers then reject. The views point into the caller's text.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        auto at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

bool identifier_ok(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '-'))
            return false;
    return !all_digits(id) || id.size() == 1 || id[0] != '0';
}

int compare_identifier(const std::string& a, const std::string& b) {
    const bool an = all_digits(a), bn = all_digits(b);
    if (an && bn) {
        // Without leading zeros more digits means a larger number, so "2" sorts before "10" with
        // no conversion that could overflow.
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    if (an != bn) return an ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
    if (!text.empty() && text[0] == 'v') text.remove_prefix(1);
    // Must come before the dash search, because build text may hold a dash: "1.0.0+a-b" has no
    // pre-release.
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        for (auto id : split(text.substr(plus + 1), '.'))
            if (id.empty()) return std::nullopt;
        text = text.substr(0, plus);
    }
    Version v;
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        for (auto id : split(text.substr(dash + 1), '.')) {
            if (!identifier_ok(id)) return std::nullopt;
            v.prerelease.emplace_back(id);
        }
        text = text.substr(0, dash);
    }
    auto core = split(text, '.');
    if (core.size() != 3) return std::nullopt;
    auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

int compare_versions(const Version& a, const Version& b) {
    if (a.major != b.major) return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
    if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
    // A pre-release precedes its release.
    if (a.prerelease.empty() != b.prerelease.empty()) return a.prerelease.empty() ? 1 : -1;
    const std::size_t n = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < n; ++i)
        if (int c = compare_identifier(a.prerelease[i], b.prerelease[i]); c != 0) return c;
    // All shared identifiers are equal here, so the longer list ranks higher: "rc" precedes
    // "rc.1".
    if (a.prerelease.size() == b.prerelease.size()) return 0;
    return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

}  // namespace velmirano::update

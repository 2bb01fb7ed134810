#include "routes/cached_list.hpp"

#include <cstdint>
#include <cstdio>

#include "domain/users.hpp"
#include "http/compression.hpp"

namespace velmirano::routes {
namespace {

// FNV-1a: the same on every server and every run, so servers sharing a database give one list
// the same ETag.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string etag_for(long long version, const std::string& key) {
    char text[64];
    std::snprintf(text, sizeof text, "W/\"%lld-%016llx\"", version,
                  static_cast<unsigned long long>(fnv1a(key + '\n' + VELMIRANO_VERSION)));
    return text;
}

// Weak comparison, as RFC 9110 asks for If-None-Match: "W/" prefixes are ignored.
bool matches(std::string_view if_none_match, std::string_view etag) {
    auto opaque = [](std::string_view tag) {
        while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
        while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        return tag;
    };
    std::string_view mine = opaque(etag);
    while (!if_none_match.empty()) {
        auto comma = if_none_match.find(',');
        auto tag = opaque(if_none_match.substr(0, comma));
        if (tag == "*" || tag == mine) return true;
        if (comma == std::string_view::npos) break;
        if_none_match.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

http::Response cached_list(Api& api, const http::Request& req, const std::string& variant,
                           const RenderList& render) {
    // Fields end in a newline, which none of them can hold, so two keys never run together. The
    // router lets only known zones through, so the zones bound the entries.
    std::string key = req.user_id + '\n' + req.route + '\n' + variant + '\n' + req.time_zone;
    std::string if_none_match = req.header("if-none-match");
    // The version alone first: it answers the 304 and finds a cached body.
    std::optional<long long> version = api.versions.current(req.user_id);
    std::string etag;
    bool not_modified = false;
    std::optional<http::BodyCache::Entry> entry;
    if (version) {
        etag = etag_for(*version, key);
        not_modified = !if_none_match.empty() && matches(if_none_match, etag);
        if (!not_modified) entry = api.lists.find(key, *version);
    }
    bool hit = entry.has_value();
    if (!not_modified && !hit) {
        // The body and the version it is filed under come from one snapshot, so a write landing
        // since the first read is never cached under the older version.
        api.db.read([&](storage::Session& s) {
            version = domain::data_version(s, req.user_id);
            entry = http::BodyCache::Entry{version.value_or(0),
                                           std::make_shared<const std::string>(render(s)), nullptr};
        });
        if (version) etag = etag_for(*version, key);
    }

    http::Response r;
    if (not_modified) {
        r.status = 304;
        r.content_type.clear();
    } else {
        bool compress = http::accepts_gzip(req) && entry->plain->size() >= http::kCompressFrom;
        if (compress && !entry->gzip) {
            entry->gzip =
                std::make_shared<const std::string>(http::gzip(*entry->plain, http::kGzipLevel));
            if (version) api.lists.store(key, *entry);
        } else if (!hit && version) {
            api.lists.store(key, *entry);
        }
        r.shared_body = entry->plain;
        r.gzip_body = entry->gzip;
        r.headers.emplace_back("X-Cache", hit ? "hit" : "miss");
    }
    if (version) {
        r.headers.emplace_back("ETag", etag);
        r.headers.emplace_back("Cache-Control", "private, no-cache");
    }
    return r;
}

}  // namespace velmirano::routes

#pragma once
// HTTP GETs for the update service (libcurl, TLS verified against the system's CAs): a small
// text (the manifest) and a streamed download to a file with progress.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/expected.hpp"

namespace velmirano::update {

/// The body of a 2xx reply, at most `max_bytes`; any other status is a failure. Requests name
/// the program as `user_agent`, so a channel can see which versions ask.
Expected<std::string> fetch_text(const std::string& url, std::size_t max_bytes,
                                 const std::string& user_agent);

struct DownloadObserver {
    /// Once, before the first chunk (or at the end of an empty body): the announced size.
    std::function<void(std::optional<std::uint64_t> content_length)> started;
    std::function<void(std::size_t chunk_length)> progress;
};

/// Streams the body of a 2xx reply into `target` (created or truncated).
Expected<void> download_to_file(const std::string& url, const std::filesystem::path& target,
                                const DownloadObserver& observer, const std::string& user_agent);

}  // namespace velmirano::update

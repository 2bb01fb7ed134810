#pragma once
// One JSON POST over a fresh HTTP client (libcurl), TLS verified against the system's CAs.

#include <chrono>
#include <string>

#include "core/expected.hpp"

namespace velmirano {

struct HttpReply {
    long status = 0;
    std::string body;
};

/// Sends `body` with "Content-Type: application/json" and waits at most `timeout` for the whole
/// exchange. Any status is a reply; the failure is the client's description of why no reply
/// came (resolution, connection, TLS, broken transfer, time limit).
Expected<HttpReply> post_json(const std::string& url, const std::string& body,
                              std::chrono::milliseconds timeout);

}  // namespace velmirano

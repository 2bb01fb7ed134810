#pragma once
// The server's own requests to other services (Google), through libcurl.

#include <chrono>
#include <map>
#include <string>

namespace velmirano::google {

struct OutboundReply {
    long status = 0;  // 0 when no answer came (network failure, time-out)
    std::string body;
    std::string error;  // the transfer's failure, when status is 0
};

/// POST of an application/x-www-form-urlencoded body.
OutboundReply post_form(const std::string& url, const std::map<std::string, std::string>& fields,
                        std::chrono::seconds timeout = std::chrono::seconds(15));
/// GET with an optional bearer token.
OutboundReply get(const std::string& url, const std::string& bearer = {},
                  std::chrono::seconds timeout = std::chrono::seconds(15));

/// Percent-encodes a query or form value (RFC 3986 unreserved characters stay).
std::string url_encode(std::string_view value);
/// "a=1&b=2" from pairs, each encoded.
std::string form_encode(const std::map<std::string, std::string>& fields);

}  // namespace velmirano::google

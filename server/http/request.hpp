#pragma once
// A request as handlers see it: no sockets, no Beast types.

#include <map>
#include <string>
#include <string_view>

namespace velmirano::http {

struct Request {
    std::string method;                                      // "GET", "POST", …
    std::string path;                                        // without the query
    std::map<std::string, std::string, std::less<>> query;   // percent-decoded
    std::map<std::string, std::string, std::less<>> params;  // path {segments}, percent-decoded
    std::string body;
    std::string authorization;
    std::string time_zone;       // the caller's IANA zone (X-Time-Zone), may be empty
    std::string user_id;         // the signed-in caller, set by the router on protected routes
    std::string route;           // the matched route's pattern: what the log shows of the path
    std::string client_address;  // the peer's IP address
    std::map<std::string, std::string, std::less<>> headers;  // lower-case names

    const std::string& param(std::string_view name) const;
    /// The query value, or an empty text when absent.
    std::string query_value(std::string_view name) const;
    /// The header's value (name in lower case), or an empty text when absent.
    std::string header(std::string_view lower_case_name) const;
};

/// Where a request's work runs. Only answers that need nothing but the request (health, static
/// files, refusals) are given on the connection's thread. Work on the database runs on a pool of
/// its own, and so does work that waits on another server (the language model, Google) or burns
/// CPU on purpose (password hashing): a slow or frozen database or service then holds only its
/// own pool, and the connection threads keep serving everyone else.
enum class Work { quick, stores, waits, computes };

/// Decodes %XX escapes; with `plus_is_space`, '+' means a space (query strings).
std::string percent_decode(std::string_view text, bool plus_is_space = false);

/// Splits "a=1&b=2" into decoded pairs.
std::map<std::string, std::string, std::less<>> parse_query(std::string_view query);

}  // namespace velmirano::http

/*
 * Looks up values in a request's maps and turns percent-escaped text into plain text. Queries are
 * cut at '&' and '=' before percent_decode sees the pieces, so an escaped separator such as %26
 * stays part of its value.
 */
#include "http/request.hpp"

#include <stdexcept>

namespace velmirano::http {

const std::string& Request::param(std::string_view name) const {
    auto it = params.find(name);
    // A missing name means the handler and its route pattern disagree, so this throws, while the
    // two lookups below return an empty text.
    if (it == params.end()) throw std::logic_error("route has no parameter " + std::string(name));
    return it->second;
}

std::string Request::query_value(std::string_view name) const {
    auto it = query.find(name);
    return it == query.end() ? std::string{} : it->second;
}

std::string Request::header(std::string_view lower_case_name) const {
    auto it = headers.find(lower_case_name);
    return it == headers.end() ? std::string{} : it->second;
}

std::string percent_decode(std::string_view text, bool plus_is_space) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must be there and be hex, or the percent sign is copied as it stands. For
        // "%26" they give 2 * 16 + 6 = 38, which is '&'.
        if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else if (c == '+' && plus_is_space) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::map<std::string, std::string, std::less<>> parse_query(std::string_view query) {
    std::map<std::string, std::string, std::less<>> out;
    while (!query.empty()) {
        auto amp = query.find('&');
        auto pair = query.substr(0, amp);
        auto eq = pair.find('=');
        // Empty pairs, as in "a=1&&b=2", are skipped; a repeated key keeps its last value.
        if (!pair.empty())
            out.insert_or_assign(percent_decode(pair.substr(0, eq), true),
                                 eq == std::string_view::npos
                                     ? std::string{}
                                     : percent_decode(pair.substr(eq + 1), true));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

}  // namespace velmirano::http

/*
 * Lets only http and https addresses with a host through to the opener it is given, and puts one
 * common prefix before every failure. The check comes first, so a refused text never reaches the
 * opener.
 */
#include "core/url_opener.hpp"

#include <algorithm>
#include <cctype>

namespace velmirano {
namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               // Only `text` is lower-cased, so `prefix` must be given in lower case.
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

}  // namespace

bool is_web_address(std::string_view url) {
    for (std::string_view prefix : {"http://", "https://"}) {
        if (!starts_with_nocase(url, prefix)) continue;
        std::string_view rest = url.substr(prefix.size());
        // "http:///etc/passwd" and "http://" name no host.
        return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
    return false;
}

Expected<void> open_url(const std::string& url, const UrlOpener& opener) {
    if (!is_web_address(url))
        return fail("Failed to open URL: only http and https addresses can be opened");
    if (auto opened = opener(url); !opened) return fail("Failed to open URL: " + opened.error());
    return {};
}

}  // namespace velmirano

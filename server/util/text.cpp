/*
 * Small text helpers and the e-mail address rule. is_email splits the address at its single "@"
 * and hands each side to its own check; both must pass. The casts to unsigned char are needed
 * because the <cctype> functions are undefined for negative values other than EOF.
 */
#include "util/text.hpp"

#include <cctype>

namespace velmirano {
namespace {

bool alnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool alpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool valid_local_part(std::string_view local) {
    if (local.empty() || local.front() == '.') return false;
    char end = local.back();
    // A final dot or apostrophe is refused here, though the loop below allows an apostrophe
    // inside.
    if (!alnum(end) && end != '_' && end != '+' && end != '-') return false;
    for (std::size_t i = 0; i < local.size(); ++i) {
        char c = local[i];
        bool allowed = alnum(c) || c == '_' || c == '\'' || c == '+' || c == '-' || c == '.';
        if (!allowed || (c == '.' && i > 0 && local[i - 1] == '.')) return false;
    }
    return true;
}

bool valid_domain(std::string_view domain) {
    auto last_dot = domain.rfind('.');
    // Without a dot there is no final label, so "ana@example" fails.
    if (last_dot == std::string_view::npos) return false;
    auto tld = domain.substr(last_dot + 1);
    if (tld.size() < 2) return false;
    for (char c : tld)
        if (!alpha(c)) return false;
    auto labels = domain.substr(0, last_dot);
    while (true) {
        auto dot = labels.find('.');
        auto label = labels.substr(0, dot);
        // An empty label means a leading dot or two in a row.
        if (label.empty() || !alnum(label.front())) return false;
        for (char c : label)
            if (!alnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        labels.remove_prefix(dot + 1);
    }
}

}  // namespace

std::string trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    // Blank or empty text gives an empty string.
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts each character once,
    // at its lead byte.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

bool is_email(std::string_view text) {
    auto at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return false;
    return valid_local_part(text.substr(0, at)) && valid_domain(text.substr(at + 1));
}

}  // namespace velmirano

#include "http/framing.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "util/text.hpp"

namespace velmirano::http {
namespace {

namespace bhttp = boost::beast::http;

// The comma-separated members of every line of one field, trimmed and in lower case.
std::vector<std::string> members(const bhttp::fields& head, bhttp::field name) {
    std::vector<std::string> out;
    auto [first, last] = head.equal_range(name);
    for (auto it = first; it != last; ++it) {
        std::string_view value = it->value();
        while (true) {
            auto comma = value.find(',');
            auto member = trim(value.substr(0, comma));
            if (!member.empty()) out.push_back(ascii_lower(member));
            if (comma == std::string_view::npos) break;
            value.remove_prefix(comma + 1);
        }
    }
    return out;
}

Response malformed(std::string_view message) {
    return bad_request(message, "MALFORMED_REQUEST");
}

}  // namespace

std::optional<Response> refuse_head(const bhttp::fields& head, unsigned version) {
    // Only a single "chunked" tells the body's end; any other coding (or "chunked" followed by
    // one) would leave the body's length to guesswork, and HTTP/1.0 knows no codings at all.
    if (head.count(bhttp::field::transfer_encoding) > 0) {
        auto codings = members(head, bhttp::field::transfer_encoding);
        if (version < 11 || codings != std::vector<std::string>{"chunked"})
            return malformed("A codificação de transferência da requisição não é aceita.");
    }
    auto hosts = head.count(bhttp::field::host);
    if (hosts > 1 || (version >= 11 && hosts == 0))
        return malformed("A requisição deve ter exatamente um cabeçalho Host.");
    for (const auto& expectation : members(head, bhttp::field::expect))
        if (expectation != "100-continue")
            return error_response(417, "EXPECTATION_FAILED",
                                  "O servidor não atende à expectativa da requisição.");
    return std::nullopt;
}

bool expects_continue(const bhttp::fields& head, unsigned version) {
    return version >= 11 && !members(head, bhttp::field::expect).empty();
}

}  // namespace velmirano::http

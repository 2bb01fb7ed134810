/*
 * Decides whether a base URL names a plain HTTP server on this machine and, if so, yields its host
 * and port. The URL is cut down to its host and port part, the host is tested against the loopback
 * forms, and the port is parsed last; a part that does not fit ends in `nullopt`.
 */
#include "local_server/backend_address.hpp"

#include <charconv>

namespace velmirano::local_server {
namespace {

bool is_loopback_host(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    // `<=` lets a trailing dot lead to one more, empty part, which is refused: "127.0.0." fails at
    // position 8.
    for (std::size_t at = 0; at <= host.size();) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(host.data() + at, host.data() + dot, value);
        // The whole part must be digits, so "127.0.0.1.example.com" fails at "example".
        if (ec != std::errc() || end != host.data() + dot || dot == at || value > 255) return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

}  // namespace

std::optional<LoopbackBackend> loopback_backend(std::string_view base_url) {
    constexpr std::string_view kScheme = "http://";
    if (!base_url.starts_with(kScheme)) return std::nullopt;
    std::string_view rest = base_url.substr(kScheme.size());
    // Cutting here first keeps a ':' or '@' in the path or query from being taken for a port or
    // user name.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host;
    std::string_view port;
    // An IPv6 address contains colons itself, so its port is looked for only after the bracket.
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
        port = rest.empty() ? "" : rest.substr(1);
    } else {
        const std::size_t colon = rest.find(':');
        host = rest.substr(0, colon);
        port = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    }
    if (!is_loopback_host(host)) return std::nullopt;

    unsigned value = 80;
    if (!port.empty()) {
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc() || end != port.data() + port.size()) return std::nullopt;
    }
    // Checked before the narrowing cast, which would turn 65536 into 0.
    if (value == 0 || value > 65535) return std::nullopt;
    // The server binds an address, not a name.
    return LoopbackBackend{host == "localhost" ? "127.0.0.1" : std::string(host),
                           static_cast<unsigned short>(value)};
}

}  // namespace velmirano::local_server

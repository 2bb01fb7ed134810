#include "http/client_address.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace velmirano::http {
namespace {

namespace ip = boost::asio::ip;

// An IPv4 client of a dual-stack socket shows as ::ffff:a.b.c.d; it is the same client as a.b.c.d.
std::optional<ip::address> parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    boost::system::error_code ec;
    auto address = ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return ip::make_address_v4(ip::v4_mapped, address.to_v6());
    return address;
}

}  // namespace

TrustedProxies::TrustedProxies(const std::vector<std::string>& addresses) {
    for (const auto& text : addresses) {
        auto address = parse(text);
        if (!address) throw std::invalid_argument("not an IP address for a trusted proxy: " + text);
        addresses_.push_back(*address);
    }
}

bool TrustedProxies::trusts(const ip::address& address) const {
    return std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
}

std::string TrustedProxies::client_of(const std::string& peer,
                                      std::string_view forwarded_for) const {
    if (addresses_.empty()) return peer;
    auto hop = parse(peer);
    if (!hop || !trusts(*hop)) return peer;
    while (!forwarded_for.empty()) {
        auto comma = forwarded_for.rfind(',');
        auto entry =
            comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1);
        auto address = parse(entry);
        if (!address) break;
        hop = address;
        if (!trusts(*hop)) break;
        forwarded_for =
            comma == std::string_view::npos ? std::string_view() : forwarded_for.substr(0, comma);
    }
    return hop->to_string();
}

}  // namespace velmirano::http

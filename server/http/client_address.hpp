#pragma once
// Who sent a request, when the server may sit behind reverse proxies of its own. Only a proxy the
// operator names is believed: anyone else could write X-Forwarded-For to dodge a per-address
// limit or to blame another address.

#include <boost/asio/ip/address.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace velmirano::http {

class TrustedProxies {
  public:
    /// Throws std::invalid_argument naming an entry that is not an IP address.
    explicit TrustedProxies(const std::vector<std::string>& addresses = {});

    /// `peer` itself unless it is a trusted proxy. From a trusted proxy, X-Forwarded-For is read
    /// from the right (each proxy appends the address it was reached from): the first address
    /// that is not a trusted proxy is the client. An entry that is not an address stops the walk
    /// at the last trusted hop, since nothing left of it can be believed.
    std::string client_of(const std::string& peer, std::string_view forwarded_for) const;

  private:
    bool trusts(const boost::asio::ip::address& address) const;

    std::vector<boost::asio::ip::address> addresses_;
};

}  // namespace velmirano::http

#include "http/client_address.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmirano::http {
namespace {

struct Case {
    const char* name;
    const char* peer;
    const char* forwarded_for;
    const char* client;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ClientOf : public ::testing::TestWithParam<Case> {};

// 10.0.0.1 and 10.0.0.2 are the operator's proxies.
TEST_P(ClientOf, BelievesOnlyTheNamedProxies) {
    TrustedProxies proxies({"10.0.0.1", "10.0.0.2"});
    EXPECT_EQ(proxies.client_of(GetParam().peer, GetParam().forwarded_for), GetParam().client);
}

INSTANTIATE_TEST_SUITE_P(
    TrustedProxies, ClientOf,
    ::testing::Values(
        Case{"DirectClientWritingTheHeader", "203.0.113.5", "198.51.100.1", "203.0.113.5"},
        Case{"OneProxy", "10.0.0.1", "198.51.100.1", "198.51.100.1"},
        Case{"ProxyWithoutTheHeader", "10.0.0.1", "", "10.0.0.1"},
        Case{"ClientForgedTheLeftPart", "10.0.0.1", "1.1.1.1, 198.51.100.1", "198.51.100.1"},
        Case{"TwoProxies", "10.0.0.1", "198.51.100.1,10.0.0.2", "198.51.100.1"},
        Case{"OnlyProxiesInTheChain", "10.0.0.1", "10.0.0.2", "10.0.0.2"},
        Case{"GarbageStopsAtTheLastTrustedHop", "10.0.0.1", "198.51.100.1, nonsense", "10.0.0.1"},
        Case{"EmptyEntry", "10.0.0.1", "198.51.100.1, ", "10.0.0.1"},
        Case{"Ipv6Client", "10.0.0.1", "2001:db8::7", "2001:db8::7"},
        Case{"MappedProxyAddress", "::ffff:10.0.0.1", "198.51.100.1", "198.51.100.1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrustedProxies, NoneConfiguredIgnoresTheHeader) {
    EXPECT_EQ(TrustedProxies().client_of("127.0.0.1", "198.51.100.1"), "127.0.0.1");
}

TEST(TrustedProxies, RefusesAnEntryThatIsNotAnAddress) {
    EXPECT_THROW(TrustedProxies({"proxy.example"}), std::invalid_argument);
}

}  // namespace
}  // namespace velmirano::http

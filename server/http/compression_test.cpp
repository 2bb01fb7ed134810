#include "http/compression.hpp"

#include <gtest/gtest.h>

namespace velmirano::http {
namespace {

TEST(Compression, ReadsWhetherTheClientAcceptsGzip) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"gzip", true},
        {"gzip, deflate, br", true},
        {"br, GZIP", true},
        {"deflate, gzip;q=0.5", true},
        {"gzip; q=1.0", true},
        {"*", true},
        {"", false},
        {"identity", false},
        {"br, deflate", false},
        {"gzip;q=0", false},
        {"gzip;q=0.000, br", false},
        {"x-gzip-ish", false},
    };
    for (const auto& [header, accepted] : cases) {
        Request r;
        r.headers["accept-encoding"] = header;
        EXPECT_EQ(accepts_gzip(r), accepted) << header;
    }
    EXPECT_FALSE(accepts_gzip(Request{})) << "no header at all";
}

TEST(Compression, ShrinksRepetitiveJson) {
    std::string json = "[";
    for (int i = 0; i < 500; ++i) json += R"({"title":"Tarefa","group":"Casa"},)";
    json.back() = ']';
    auto packed = gzip(json, kGzipLevel);
    EXPECT_LT(packed.size(), json.size() / 10);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f) << "the gzip magic number";
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
}

}  // namespace
}  // namespace velmirano::http

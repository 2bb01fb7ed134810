/*
 * Feeds JSON text to parse_manifest and parsed manifests to select_update, then compares the
 * results with fixed values and exact error texts. One well-formed manifest is the base: the
 * parsing test reads it directly, and the selection tests take a copy with another version through
 * with_version. The running version is fixed at 0.1.9 in the selection tests, so the published
 * version and the platform decide the outcome.
 */
#include "update/manifest.hpp"

#include <gtest/gtest.h>

namespace velmirano::update {
namespace {

constexpr const char* kManifest = R"({
  "version": "0.2.0",
  "notes": "Correções",
  "pub_date": "2026-12-16T10:00:00Z",
  "platforms": {
    "linux-x86_64": {"url": "https://example.invalid/velmirano-0.2.0", "signature": "sig"}
  }
})";

TEST(Manifest, ParsesEveryField) {
    auto m = parse_manifest(kManifest);
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->version, "0.2.0");
    EXPECT_EQ(m->notes, "Correções");
    EXPECT_EQ(m->pub_date, "2026-12-16T10:00:00Z");
    ASSERT_EQ(m->platforms.count("linux-x86_64"), 1u);
    EXPECT_EQ(m->platforms.at("linux-x86_64").url, "https://example.invalid/velmirano-0.2.0");
    EXPECT_EQ(m->platforms.at("linux-x86_64").signature, "sig");
}

// The texts go from not being JSON at all, such as an error page sent in place of the manifest, to
// one wrong field inside a platform entry. Errors name nested fields by their dotted path, and a
// value of the wrong type (the url 3) gets a different message from a missing one.
TEST(Manifest, RefusesBadInput) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"<html>not found</html>", "the update manifest is not valid JSON"},
        {"[1, 2]", "the update manifest is not a JSON object"},
        {R"({"notes":"","pub_date":"","platforms":{}})", "the update manifest lacks version"},
        {R"({"version":"0.2","notes":"","pub_date":"","platforms":{}})",
         "the update manifest's version is not a semantic version: 0.2"},
        {R"({"version":"0.2.0","pub_date":"","platforms":{}})", "the update manifest lacks notes"},
        {R"({"version":"0.2.0","notes":"","platforms":{}})", "the update manifest lacks pub_date"},
        {R"({"version":"0.2.0","notes":"","pub_date":""})", "the update manifest lacks platforms"},
        {R"({"version":"0.2.0","notes":"","pub_date":"","platforms":{"linux-x86_64":{"url":"u"}}})",
         "the update manifest lacks platforms.linux-x86_64.signature"},
        {R"({"version":"0.2.0","notes":"","pub_date":"","platforms":{"linux-x86_64":{"url":3,"signature":"s"}}})",
         "the update manifest's platforms.linux-x86_64.url is not text"},
    };
    for (const auto& c : cases) {
        auto m = parse_manifest(c.text);
        ASSERT_FALSE(m) << c.text;
        EXPECT_EQ(m.error(), c.error);
    }
}

// Replaces the version after parsing, so the parser does not check the new one. The result is
// dereferenced unchecked, which relies on kManifest parsing.
Manifest with_version(const char* version) {
    auto m = parse_manifest(kManifest);
    m->version = version;
    return *m;
}

// Versions compare by number: 0.1.10 beats 0.1.9 although it sorts lower as text. An equal version
// is no update, and the pre-release 0.1.9-rc.1 ranks below 0.1.9.
TEST(Manifest, OffersOnlyANewerVersion) {
    const struct {
        const char* published;
        bool offered;
    } cases[] = {{"0.2.0", true},  {"0.1.10", true},      {"0.1.9", false},
                 {"0.1.8", false}, {"0.1.9-rc.1", false}, {"0.0.1", false}};
    for (const auto& c : cases) {
        auto found = select_update(with_version(c.published), "0.1.9", "linux-x86_64");
        ASSERT_TRUE(found) << found.error();
        EXPECT_EQ(found->has_value(), c.offered) << c.published;
        if (c.offered) {
            EXPECT_EQ((*found)->version, c.published);
            EXPECT_EQ((*found)->current_version, "0.1.9");
            // The url still says 0.2.0 in each offered case because with_version changes nothing
            // but the version field.
            EXPECT_EQ((*found)->package.url, "https://example.invalid/velmirano-0.2.0");
        }
    }
}

TEST(Manifest, ANewerVersionWithoutThisPlatformIsAFailure) {
    auto found = select_update(with_version("0.2.0"), "0.1.9", "linux-aarch64");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), "the update manifest has no package for linux-aarch64");
    // An older version is simply no update, whatever platforms it lists.
    auto older = select_update(with_version("0.1.0"), "0.1.9", "linux-aarch64");
    ASSERT_TRUE(older);
    EXPECT_FALSE(older->has_value());
}

}  // namespace
}  // namespace velmirano::update

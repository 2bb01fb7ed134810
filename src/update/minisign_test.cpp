/*
 * Runs the key parser, the signature parser and verify_file on keys and signatures freshly made by
 * the minisign tool. The fixture creates a key pair and a package file in a temporary folder; each
 * test signs that package and then changes one thing, such as the content, the key, the comment or
 * the layout. Where the exact error is compared, it shows which step of the check refused the
 * input.
 */
#include "update/minisign.hpp"

#include <gtest/gtest.h>

#include "update/test_support.hpp"

namespace velmirano::update {
namespace {

using testing::KeyPair;
using testing::TempDir;

class Minisign : public ::testing::Test {
  protected:
    void SetUp() override {
        key_ = testing::make_key_pair(dir_.path(), "trusted");
        package_ = dir_.path() / "velmirano";
        // 200015 bytes do not fit one 64 KiB read, so the pre-hashed check has to join several
        // pieces, the last one partly filled.
        testing::write_text(package_, std::string(200000, 'x') + "the new program");
    }
    PublicKey trusted() const {
        auto key = parse_public_key(key_.configured);
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(key) << key.error();
        return *key;
    }

    TempDir dir_;
    KeyPair key_;
    std::filesystem::path package_;
};

TEST_F(Minisign, TheConfiguredKeyIsTheBase64OfThePublicKeyFile) {
    EXPECT_EQ(key_.configured.size(), 152u);
    // The bare key line of the file is the same key.
    const std::string file = testing::read_text(key_.public_file).value();
    // Skips the comment line and takes the key line: 42 bytes make 42 / 3 * 4 = 56 Base64
    // characters.
    const std::string line = file.substr(file.find('\n') + 1, 56);
    auto bare = parse_public_key(line);
    ASSERT_TRUE(bare) << bare.error();
    EXPECT_EQ(bare->key, trusted().key);
    EXPECT_EQ(bare->key_id, trusted().key_id);
}

TEST_F(Minisign, AcceptsAGoodPackageInBothForms) {
    for (bool legacy : {false, true}) {
        const std::string signature = testing::sign(key_, package_, legacy);
        auto parsed = parse_signature(signature);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->prehashed, !legacy);
        EXPECT_EQ(parsed->trusted_comment, "velmirano test package");
        auto verified = verify_file(package_, signature, trusted());
        EXPECT_TRUE(verified) << (legacy ? "legacy: " : "pre-hashed: ") << verified.error();
    }
}

TEST_F(Minisign, RefusesAPackageWithOneFlippedByte) {
    for (bool legacy : {false, true}) {
        const std::string signature = testing::sign(key_, package_, legacy);
        std::string content = testing::read_text(package_).value();
        // Turns one 'x' into 'y' and keeps the length, so only the signature can reveal the
        // change. The result goes to a separate file, leaving the package intact for the second
        // pass.
        content[1234] ^= 0x01;
        const auto flipped = dir_.path() / "flipped";
        testing::write_text(flipped, content);
        auto verified = verify_file(flipped, signature, trusted());
        ASSERT_FALSE(verified);
        EXPECT_EQ(verified.error(), "the update's signature does not match its content");
    }
}

TEST_F(Minisign, RefusesASignatureByAnotherKey) {
    const KeyPair other = testing::make_key_pair(dir_.path(), "other");
    auto verified = verify_file(package_, testing::sign(other, package_), trusted());
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error(), "the update was signed with a different key than the one trusted");

    // The same key bytes under the trusted id still fail on the signature itself.
    PublicKey forged = *parse_public_key(other.configured);
    // `forged` has the other pair's key bytes under the trusted id. The id comparison passes, so
    // the refusal has to come from the Ed25519 check.
    forged.key_id = trusted().key_id;
    auto signed_by_trusted = testing::sign(key_, package_);
    auto with_forged = verify_file(package_, signed_by_trusted, forged);
    ASSERT_FALSE(with_forged);
    EXPECT_EQ(with_forged.error(), "the update's signature does not match its content");
}

TEST_F(Minisign, RefusesATamperedTrustedComment) {
    std::string signature = testing::sign(key_, package_);
    const auto at = signature.find("velmirano test package");
    // Both words have 9 letters, so the layout stays intact. The file's own signature still
    // matches, and the global signature is what fails.
    signature.replace(at, 9, "malicious");
    auto verified = verify_file(package_, signature, trusted());
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error(), "the update signature's trusted comment has been altered");
}

TEST_F(Minisign, RefusesMalformedSignaturesAndKeys) {
    const std::string good = testing::sign(key_, package_);
    const auto second_line = good.find('\n') + 1;
    // In order: no lines, one line, the fourth line cut off, a signature line that is not Base64,
    // one that decodes to far fewer than 74 bytes, and an empty one. The search from size - 2
    // steps over the final newline to find the one before the last line.
    for (const std::string& signature :
         {std::string(), std::string("not a signature"),
          good.substr(0, good.rfind('\n', good.size() - 2)),
          good.substr(0, second_line) + "RW!!!!\n" + good.substr(good.find('\n', second_line) + 1),
          good.substr(0, second_line) + "RWQ=\n" + good.substr(good.find('\n', second_line) + 1),
          good.substr(0, second_line) + "\n" + good.substr(good.find('\n', second_line) + 1)}) {
        auto verified = verify_file(package_, signature, trusted());
        EXPECT_FALSE(verified) << signature;
    }
    // An empty key counts as not configured. The second is valid Base64 but gives 9 bytes, not the
    // 42 of a bare key, and is no key file either; the third is not Base64.
    for (const char* key : {"", "bm90IGEga2V5", "!!!"}) EXPECT_FALSE(parse_public_key(key)) << key;
}

}  // namespace
}  // namespace velmirano::update

#pragma once
// minisign signatures (Ed25519 over the file, or over its BLAKE2b-512 hash, plus a global
// signature binding the trusted comment), checked with libsodium.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.hpp"

namespace velmirano::update {

struct PublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct Signature {
    bool prehashed = false;  ///< "ED": the signature covers BLAKE2b-512 of the file
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;  ///< the text after "trusted comment: "
    std::array<std::uint8_t, 64> global_signature{};
};

/// The public key as configured: Base64 of the whole public key file (comment line and key
/// line). The bare key line is accepted as well.
Expected<PublicKey> parse_public_key(std::string_view configured);

/// The text of a ".minisig" file.
Expected<Signature> parse_signature(std::string_view text);

/// Checks the file at `path` against `signature_text` for `key`: key id, file signature and the
/// trusted comment's global signature. Reads the file in pieces when it is pre-hashed.
Expected<void> verify_file(const std::filesystem::path& path, std::string_view signature_text,
                           const PublicKey& key);

}  // namespace velmirano::update

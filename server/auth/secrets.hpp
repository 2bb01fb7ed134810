#pragma once

#include <filesystem>
#include <string>

namespace velmirano::auth {

/// Reads a secret kept in a file (surrounding white space trimmed). When the file does not exist
/// and `create` is set, makes one with 32 random bytes (base64url), owner-only, written atomically
/// so concurrent first starts agree on one value. Throws with a readable reason otherwise.
std::string load_or_create_secret(const std::filesystem::path& file, bool create);

/// Reads a secret someone else issued (an OAuth client secret): the file's text, trimmed; throws
/// when the file is missing or empty.
std::string read_secret_file(const std::filesystem::path& file);

/// A random 256-bit value in base64url (refresh tokens, OAuth states).
std::string random_token();

/// SHA-256 of a text, hexadecimal: how refresh tokens are kept.
std::string sha256_hex(std::string_view text);

}  // namespace velmirano::auth

#pragma once

#include <string>
#include <string_view>

namespace velmirano::auth {

/// Argon2id hash in libsodium's self-describing text form.
std::string hash_password(std::string_view password);

/// Checks a password against a stored hash. With no stored hash it still spends the time of a
/// check, so a missing account cannot be told apart from a wrong password by timing.
bool verify_password(std::string_view password, const std::string* stored_hash);

}  // namespace velmirano::auth

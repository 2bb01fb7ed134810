#pragma once
// Keeps Google refresh tokens encrypted at rest (XSalsa20-Poly1305 secretbox).

#include <optional>
#include <string>

namespace velmirano::google {

class TokenBox {
  public:
    /// `key` is 32 bytes.
    explicit TokenBox(std::string key);
    /// Loads the key from a file, or creates one there (owner-only) when `create` is set.
    static TokenBox from_file(const std::string& path, bool create);

    /// base64url(nonce ‖ ciphertext).
    std::string seal(std::string_view plain) const;
    /// Nothing when the text was not sealed with this key or was altered.
    std::optional<std::string> open(std::string_view sealed) const;

  private:
    std::string key_;
};

}  // namespace velmirano::google

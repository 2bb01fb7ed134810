#include "google/token_box.hpp"

#include <sodium.h>

#include <stdexcept>

#include "auth/jwt.hpp"
#include "auth/secrets.hpp"

namespace velmirano::google {

TokenBox::TokenBox(std::string key) : key_(std::move(key)) {
    if (key_.size() != crypto_secretbox_KEYBYTES)
        throw std::runtime_error("the token key must be 32 bytes");
}

TokenBox TokenBox::from_file(const std::string& path, bool create) {
    // The file holds 32 random bytes in base64url, the same form as the other generated secrets.
    auto decoded = auth::base64url_decode(auth::load_or_create_secret(path, create));
    if (!decoded || decoded->size() != crypto_secretbox_KEYBYTES)
        throw std::runtime_error("token key file " + path +
                                 " does not hold a 32-byte base64url key");
    return TokenBox(*decoded);
}

std::string TokenBox::seal(std::string_view plain) const {
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), bytes,
                          reinterpret_cast<const unsigned char*>(key_.data()));
    return auth::base64url(out);
}

std::optional<std::string> TokenBox::open(std::string_view sealed) const {
    auto raw = auth::base64url_decode(sealed);
    if (!raw || raw->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw->data());
    std::string plain(raw->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   bytes + crypto_secretbox_NONCEBYTES,
                                   raw->size() - crypto_secretbox_NONCEBYTES, bytes,
                                   reinterpret_cast<const unsigned char*>(key_.data())) != 0)
        return std::nullopt;
    return plain;
}

}  // namespace velmirano::google

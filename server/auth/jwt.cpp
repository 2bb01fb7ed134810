/*
 * Issues and checks signed tokens of three dot-separated parts, header, payload and signature,
 * each in unpadded URL-safe base64. Issuing signs the exact text of the first two parts and
 * appends the result; checking recomputes that signature before it decodes or parses the payload.
 * The check by user id goes through the claims check, so both accept the same tokens. The current
 * time comes from the caller.
 */
#include "auth/jwt.hpp"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace velmirano::auth {
namespace {

// Checking compares this text byte for byte, so even a change of key order or spacing here would
// refuse tokens already issued.
const std::string& header_segment() {
    static const std::string header = base64url(R"({"alg":"HS256","typ":"JWT"})");
    return header;
}

}  // namespace

long long seconds_since_epoch(Instant t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::string base64url(std::string_view bytes) {
    // The computed length includes a terminating NUL: 32 bytes give 43 characters plus the NUL, so
    // 44, and the last one is cut off below.
    std::string out(
        sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

std::optional<std::string> base64url_decode(std::string_view text) {
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    // Decoded bytes never outnumber the input characters, so the buffer is large enough. With no
    // end pointer passed, trailing characters that are not base64 make the call fail.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string TokenSigner::sign(std::string_view input) const {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    // The init, update, final form takes a key of any length, where the one-shot call needs
    // exactly 32 bytes.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret_.data()),
                                secret_.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(input.data()),
                                  input.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return base64url(std::string_view(reinterpret_cast<const char*>(mac), sizeof mac));
}

std::string TokenSigner::issue(std::string_view user_id, Instant now) const {
    long long iat = seconds_since_epoch(now);
    nlohmann::json claims = {{"sub", user_id}, {"iat", iat}, {"exp", iat + lifetime_.count()}};
    std::string input = header_segment() + "." + base64url(claims.dump());
    return input + "." + sign(input);
}

std::optional<std::string> TokenSigner::verify(std::string_view token, Instant now) const {
    auto valid = claims(token, now);
    if (!valid) return std::nullopt;
    return std::move(valid->user_id);
}

std::optional<TokenClaims> TokenSigner::claims(std::string_view token, Instant now) const {
    auto first = token.find('.');
    auto second = token.find('.', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
    // Only our own header is accepted, which rules out "alg": "none" and algorithm swaps.
    if (token.substr(0, first) != header_segment()) return std::nullopt;
    std::string_view input = token.substr(0, second);
    std::string expected = sign(input);
    std::string_view given = token.substr(second + 1);
    // Lengths must match first, because the constant-time comparison reads the same number of
    // bytes from both sides.
    if (given.size() != expected.size() ||
        sodium_memcmp(given.data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    auto payload = base64url_decode(token.substr(first + 1, second - first - 1));
    if (!payload) return std::nullopt;
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the object
    // test below.
    auto parsed = nlohmann::json::parse(*payload, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("sub") || !parsed["sub"].is_string() ||
        !parsed.contains("exp") || !parsed["exp"].is_number_integer())
        return std::nullopt;
    auto expires = parsed["exp"].get<long long>();
    // The expiry second itself is refused: issued at 1000 with a lifetime of 900, a token passes
    // at 1899 and fails at 1900.
    if (expires <= seconds_since_epoch(now)) return std::nullopt;
    return TokenClaims{parsed["sub"].get<std::string>(), expires};
}

}  // namespace velmirano::auth

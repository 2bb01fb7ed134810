/*
 * Makes random UUID text from libsodium's bytes and checks the shape of UUID text, not its
 * version.
 */
#include "util/ids.hpp"

#include <sodium.h>

#include <array>
#include <cctype>

namespace velmirano {

std::string new_uuid() {
    std::array<unsigned char, 16> b{};
    randombytes_buf(b.data(), b.size());
    // The high four bits carry the version, so the third group starts with 4.
    b[6] = (b[6] & 0x0f) | 0x40;
    // The top two bits become 10, the standard variant.
    b[8] = (b[8] & 0x3f) | 0x80;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 0x0f]);
    }
    return out;
}

bool is_uuid(std::string_view t) {
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Dashes after 8, 12, 16 and 20 digits.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

}  // namespace velmirano

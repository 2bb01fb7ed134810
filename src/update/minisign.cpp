/*
 * Decodes minisign public keys and signature files into fixed-size fields and checks a file
 * against them with libsodium. Both parsers start the library, split text into lines and decode
 * Base64, then check length and algorithm letters before copying bytes. verify_file parses the
 * signature, compares key ids, checks the file's signature and finally the signature over the
 * trusted comment. A failure at one step returns at once, so success means that each of them
 * passed.
 */
#include "update/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace velmirano::update {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
// The trailing space matters: parse_signature cuts off exactly this many characters, and the rest
// is the comment that was signed.
constexpr std::string_view kTrusted = "trusted comment: ";

// sodium_init returns 0 on the first start, 1 when already started and -1 on failure, hence the
// test for >= 0. The static runs it once even with several threads, and a failure is remembered
// too.
bool init_sodium() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' '))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    return s;
}

// The lines are views into `text`, which must outlive them. A final newline adds no empty line
// ("a\n" gives one), but blank lines in between are kept, so positions stay meaningful.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        auto at = text.find('\n');
        std::string_view line = text.substr(0, at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64(std::string_view text) {
    // Nothing decodes to no key and no signature; an empty buffer would also hand libsodium a
    // null pointer.
    if (text.empty()) return std::nullopt;
    // Base64 text is longer than what it decodes to, so its own length is room enough; the buffer
    // is cut to the real length afterwards.
    std::vector<std::uint8_t> out(text.size());
    std::size_t len = 0;
    // No characters to ignore and no end pointer are given, so a stray character or trailing text
    // makes the whole decode fail.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(len);
    return out;
}

Expected<PublicKey> key_from_line(std::string_view line) {
    auto bytes = base64(trim(line));
    // 42 bytes are 2 algorithm letters, 8 of key id and 32 of key. The length is tested first so
    // that the indexing and the copies below stay in bounds.
    if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return fail("the update public key is not a minisign Ed25519 key");
    PublicKey key;
    std::copy(bytes->begin() + 2, bytes->begin() + 10, key.key_id.begin());
    std::copy(bytes->begin() + 10, bytes->end(), key.key.begin());
    return key;
}

}  // namespace

Expected<PublicKey> parse_public_key(std::string_view configured) {
    if (!init_sodium()) return fail("the signature library could not start");
    configured = trim(configured);
    if (configured.empty()) return fail("no update public key is configured");
    // A bare key line decodes to exactly the 42 key bytes.
    if (auto direct = key_from_line(configured)) return direct;
    auto file = base64(configured);
    if (!file) return fail("the update public key is not Base64");
    // `all` holds views into this string, so it has to live until the key line has been decoded.
    const std::string text(file->begin(), file->end());
    auto all = lines(text);
    if (all.size() < 2 || !all[0].starts_with(kUntrusted))
        return fail("the update public key is not a minisign public key file");
    return key_from_line(all[1]);
}

Expected<Signature> parse_signature(std::string_view text) {
    if (!init_sodium()) return fail("the signature library could not start");
    auto all = lines(text);
    // The order is fixed: untrusted comment, signature, trusted comment, global signature. Lines
    // after the fourth are ignored.
    if (all.size() < 4 || !all[0].starts_with(kUntrusted) || !all[2].starts_with(kTrusted))
        return fail("the update signature is not a minisign signature");
    auto sig = base64(trim(all[1]));
    // 74 bytes are 2 letters, 8 of key id and 64 of signature. A second letter 'D' selects the
    // pre-hashed form and 'd' the one over the file itself.
    if (!sig || sig->size() != 74 || (*sig)[0] != 'E' || ((*sig)[1] != 'd' && (*sig)[1] != 'D'))
        return fail("the update signature is not a minisign Ed25519 signature");
    auto global = base64(trim(all[3]));
    if (!global || global->size() != 64)
        return fail("the update signature's trusted comment signature is malformed");
    Signature s;
    s.prehashed = (*sig)[1] == 'D';
    std::copy(sig->begin() + 2, sig->begin() + 10, s.key_id.begin());
    std::copy(sig->begin() + 10, sig->end(), s.signature.begin());
    // Not trimmed, because the global signature covers these exact bytes and a lost space would
    // make it fail.
    s.trusted_comment = std::string(all[2].substr(kTrusted.size()));
    std::copy(global->begin(), global->end(), s.global_signature.begin());
    return s;
}

Expected<void> verify_file(const std::filesystem::path& path, std::string_view signature_text,
                           const PublicKey& key) {
    auto sig = parse_signature(signature_text);
    if (!sig) return fail(sig.error());
    // The id is no proof by itself; comparing it first gives a clearer error than a failed
    // signature would.
    if (sig->key_id != key.key_id)
        return fail("the update was signed with a different key than the one trusted");

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("could not read the downloaded update");
    int bad = 0;
    if (sig->prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        std::vector<char> buffer(1 << 16);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short and ends the loop, yet its bytes count, so
            // gcount() is hashed and not the buffer size. For 200015 bytes that is three full
            // reads of 65536 and one of 3407.
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                      static_cast<unsigned long long>(in.gcount()));
        }
        // Reaching the end sets the fail bit as well, so bad() is what tells a read error from a
        // normal end.
        if (in.bad()) return fail("could not read the downloaded update");
        unsigned char digest[crypto_generichash_BYTES_MAX];
        crypto_generichash_final(&state, digest, sizeof digest);
        bad = crypto_sign_verify_detached(sig->signature.data(), digest, sizeof digest,
                                          key.key.data());
    } else {
        // This form signs the content itself and the call needs it in one block, so memory use
        // grows with the file.
        const std::vector<char> content((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) return fail("could not read the downloaded update");
        bad = crypto_sign_verify_detached(sig->signature.data(),
                                          reinterpret_cast<const unsigned char*>(content.data()),
                                          content.size(), key.key.data());
    }
    if (bad != 0) return fail("the update's signature does not match its content");

    // The signed message is the 64 signature bytes, without letters and key id, followed by the
    // comment. This ties the comment to this signature, so one taken from another signature file
    // does not pass.
    std::vector<unsigned char> global(sig->signature.begin(), sig->signature.end());
    global.insert(global.end(), sig->trusted_comment.begin(), sig->trusted_comment.end());
    if (crypto_sign_verify_detached(sig->global_signature.data(), global.data(), global.size(),
                                    key.key.data()) != 0)
        return fail("the update signature's trusted comment has been altered");
    return {};
}

}  // namespace velmirano::update

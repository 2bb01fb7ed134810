// Feeds what an update channel serves (manifest, signature file, configured key) to the parsers
// that read it before any signature is checked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/manifest.hpp"
#include "update/minisign.hpp"

using namespace velmirano::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto manifest = parse_manifest(text)) {
        (void)select_update(*manifest, "0.1.0", "linux-x86_64");
        (void)select_update(*manifest, "99.0.0", "linux-aarch64");
    }
    (void)parse_signature(text);
    (void)parse_public_key(text);
    return 0;
}

#include "update/manifest.hpp"

#include <nlohmann/json.hpp>

#include "update/version.hpp"

namespace velmirano::update {
namespace {

using nlohmann::json;

Expected<std::string> text_field(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fail("the update manifest lacks " + where + key);
    if (!it->is_string()) return fail("the update manifest's " + where + key + " is not text");
    return it->get<std::string>();
}

}  // namespace

std::string current_platform() {
#if defined(__x86_64__)
    const char* arch = "x86_64";
#elif defined(__aarch64__)
    const char* arch = "aarch64";
#else
    const char* arch = "unknown";
#endif
#if defined(__APPLE__)
    return std::string("darwin-") + arch;
#elif defined(_WIN32)
    return std::string("windows-") + arch;
#else
    return std::string("linux-") + arch;
#endif
}

Expected<Manifest> parse_manifest(std::string_view text) {
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("the update manifest is not valid JSON");
    if (!doc.is_object()) return fail("the update manifest is not a JSON object");
    Manifest m;
    auto version = text_field(doc, "version", "");
    if (!version) return fail(version.error());
    if (!parse_version(*version))
        return fail("the update manifest's version is not a semantic version: " + *version);
    m.version = *version;
    auto notes = text_field(doc, "notes", "");
    if (!notes) return fail(notes.error());
    m.notes = *notes;
    auto pub_date = text_field(doc, "pub_date", "");
    if (!pub_date) return fail(pub_date.error());
    m.pub_date = *pub_date;
    auto platforms = doc.find("platforms");
    if (platforms == doc.end() || !platforms->is_object())
        return fail("the update manifest lacks platforms");
    for (const auto& [name, entry] : platforms->items()) {
        const std::string where = "platforms." + name + ".";
        if (!entry.is_object()) return fail("the update manifest's " + name + " is not an object");
        auto url = text_field(entry, "url", where);
        if (!url) return fail(url.error());
        auto signature = text_field(entry, "signature", where);
        if (!signature) return fail(signature.error());
        m.platforms.emplace(name, PlatformPackage{*url, *signature});
    }
    return m;
}

Expected<std::optional<AvailableUpdate>> select_update(const Manifest& manifest,
                                                       std::string_view current,
                                                       std::string_view platform) {
    auto published = parse_version(manifest.version);
    if (!published) return fail("the update manifest's version is not a semantic version");
    auto running = parse_version(current);
    if (!running) return fail("the running version is not a semantic version");
    if (compare_versions(*published, *running) <= 0) return std::optional<AvailableUpdate>();
    auto package = manifest.platforms.find(platform);
    if (package == manifest.platforms.end())
        return fail("the update manifest has no package for " + std::string(platform));
    return std::optional<AvailableUpdate>(AvailableUpdate{manifest.version, std::string(current),
                                                          manifest.notes, manifest.pub_date,
                                                          package->second});
}

}  // namespace velmirano::update

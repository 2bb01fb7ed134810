/*
 * Turns a request path into a response: serve_ui_file looks up a table entry with fallbacks,
 * unpacks its Brotli data and labels the body with a content type. The functions share no state;
 * the table is passed in by the caller, and a lookup returns a pointer into it. A missing file or
 * undecodable data comes back as an error text.
 */
#include "app/ui_files.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace velmirano::app {
namespace {

// The result points into the caller's table, so it is valid as long as that table is. With
// duplicate paths the first entry wins.
const EmbeddedFile* find_exact(std::span<const EmbeddedFile> files, std::string_view path) {
    auto it = std::find_if(files.begin(), files.end(),
                           [path](const EmbeddedFile& f) { return f.path == path; });
    return it == files.end() ? nullptr : &*it;
}

// Folds ASCII capitals in `text` alone, so `suffix` must already be lower case: "/icon.PNG"
// matches ".png".
bool ends_with_ci(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    auto tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
    });
}

}  // namespace

const EmbeddedFile* find_ui_file(std::span<const EmbeddedFile> files, std::string_view path) {
    if (auto* exact = find_exact(files, path)) return exact;
    // "/about" finds "/about.html" here, while "/" becomes "/.html", misses and falls through to
    // the index page.
    if (auto* page = find_exact(files, std::string(path) + ".html")) return page;
    return find_exact(files, "/index.html");
}

std::string_view mime_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> types{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain"},
        {".wasm", "application/wasm"},
    }};
    for (const auto& [ext, type] : types)
        if (ends_with_ci(path, ext)) return type;
    return "application/octet-stream";
}

Expected<std::string> decompress(const EmbeddedFile& file) {
    auto* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return fail("out of memory");
    std::string out;
    const uint8_t* next_in = file.data;
    size_t avail_in = file.size;
    // This starting value gets the loop to its first pass. All input is offered at once, so a
    // truncated file stops with a request for more input and is reported as corrupt below.
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        std::array<uint8_t, 64 * 1024> chunk;
        uint8_t* next_out = chunk.data();
        size_t avail_out = chunk.size();
        result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out,
                                               nullptr);
        out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - avail_out);
    }
    // Freed before the result is checked, so both returns below release the decoder.
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return fail("corrupt embedded file " + std::string(file.path));
    return out;
}

Expected<shell::SchemeResponse> serve_ui_file(std::span<const EmbeddedFile> files,
                                              std::string_view path) {
    const EmbeddedFile* file = find_ui_file(files, path);
    if (!file) return fail("no such file: " + std::string(path));
    auto body = decompress(*file);
    if (!body) return fail(body.error());
    // The type follows the entry found, not the request: "/task-window" served by "/index.html" is
    // "text/html".
    return shell::SchemeResponse{200, std::string(mime_type_for(file->path)), std::move(*body)};
}

}  // namespace velmirano::app

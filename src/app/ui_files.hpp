#pragma once
// The UI's build output carried inside the executable: Brotli-compressed files keyed by URL
// path, decompressed each time one is served.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.hpp"
#include "shell/shell.hpp"

namespace velmirano::app {

struct EmbeddedFile {
    std::string_view path;  ///< URL path, e.g. "/index.html", "/assets/index-3f2a.js"
    const unsigned char* data;
    std::size_t size;
};

/// The table generated at build time from the UI's output folder (empty in development builds,
/// which load the UI from a development server).
std::span<const EmbeddedFile> embedded_ui_files();

/// The file served for a URL path: the exact path, else the path with ".html", else
/// "/index.html" (so the router of the single-page UI sees every other path). Null when none
/// of the three exists.
const EmbeddedFile* find_ui_file(std::span<const EmbeddedFile> files, std::string_view path);

/// The content type for a file name, by extension; "application/octet-stream" when unknown.
std::string_view mime_type_for(std::string_view path);

/// Decompresses one file's Brotli data.
Expected<std::string> decompress(const EmbeddedFile& file);

/// Answers a request of the application origin from `files`.
Expected<shell::SchemeResponse> serve_ui_file(std::span<const EmbeddedFile> files,
                                              std::string_view path);

}  // namespace velmirano::app

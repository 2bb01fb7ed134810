#pragma once
// Where the app's backend lives, and whether it is this machine's to start.

#include <optional>
#include <string>
#include <string_view>

namespace velmirano::local_server {

/// A backend the app may start itself: plain HTTP on a loopback address.
struct LoopbackBackend {
    std::string host;  ///< as the server's --host takes it ("127.0.0.1", "::1")
    unsigned short port = 0;
};

/// The loopback backend named by `base_url` ("http://127.0.0.1:8787"), or nothing when the URL
/// names another machine, another scheme or no usable port.
std::optional<LoopbackBackend> loopback_backend(std::string_view base_url);

}  // namespace velmirano::local_server

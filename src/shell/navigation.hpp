#pragma once
// Which addresses the windows may show: only the application's own pages. Any page in a window
// can call the native commands (credentials among them), so no other page may load there.

#include <string_view>

namespace velmirano::shell {

/// True for `origin` itself and every address under it ("velmirano://app/x?y#z"), and for
/// "about:blank"; false for everything else, including look-alikes such as
/// "http://localhost:51730" beside the origin "http://localhost:5173".
bool is_app_address(std::string_view origin, std::string_view uri);

}  // namespace velmirano::shell

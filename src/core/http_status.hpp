#pragma once
// HTTP status codes as people read them: "401 Unauthorized".

#include <string>
#include <string_view>

namespace velmirano {

/// The standard reason phrase of `status`, or "<unknown status code>" when it has none.
std::string_view reason_phrase(long status);

/// The status number, one space and its reason phrase.
std::string status_text(long status);

}  // namespace velmirano

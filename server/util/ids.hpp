#pragma once

#include <string>
#include <string_view>

namespace velmirano {

/// A random (version 4) UUID in lower-case text.
std::string new_uuid();

/// True for 8-4-4-4-12 hexadecimal digits, either case.
bool is_uuid(std::string_view text);

}  // namespace velmirano

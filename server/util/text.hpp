#pragma once

#include <string>
#include <string_view>

namespace velmirano {

std::string trim(std::string_view text);
/// Lower-cases ASCII letters only (e-mail addresses compare this way).
std::string ascii_lower(std::string_view text);
/// Number of characters (code points) in UTF-8 text.
std::size_t utf8_length(std::string_view text);
/// The address rule the sign-in screens use: a local part of letters, digits and _ ' + - . (no
/// leading dot, no two dots in a row, ending in a letter, digit, _, + or -), "@", dot-separated
/// labels of letters, digits and hyphens starting with a letter or digit, and a final label of two
/// or more letters.
bool is_email(std::string_view text);

}  // namespace velmirano

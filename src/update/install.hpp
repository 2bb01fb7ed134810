#pragma once
// Putting a verified package in place of the program file.

#include <filesystem>

#include "core/expected.hpp"

namespace velmirano::update {

/// The program file of this process, as it is now (read it at start, before any update
/// replaces the file).
std::filesystem::path running_program();

/// Copies `package` next to `target` and renames it over `target`, so the program file is at
/// every moment either the old one or the whole new one. The new file is executable.
Expected<void> replace_program(const std::filesystem::path& package,
                               const std::filesystem::path& target);

}  // namespace velmirano::update

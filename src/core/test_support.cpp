/*
 * Gives the tests a disposable folder, plain file reads and writes, and a thread-safe collector
 * for warnings.
 */
#include "core/test_support.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmirano::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "velmirano-core-XXXXXX").string();
    // `mkdtemp` replaces the six X characters in place, so `pattern` holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the process.
    fs::remove_all(path_, ec);
}

std::optional<std::string> read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_text(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // One check covers both a failed open and a failed write, since the stream keeps its error
    // state.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

unsigned mode_of(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
    // A path that cannot be examined gives 0.
    return st.st_mode & 07777;
}

WarningSink Warnings::sink() {
    // The returned function holds a pointer to this object, so the object must outlive whatever
    // stores the sink.
    return [this](const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    };
}

std::vector<std::string> Warnings::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace velmirano::testing

#include "update/install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace velmirano::update {
namespace {

std::string os_error(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::filesystem::path running_program() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

Expected<void> replace_program(const std::filesystem::path& package,
                               const std::filesystem::path& target) {
    std::string temp =
        (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return fail(os_error("Failed to install the update"));
    const std::filesystem::path staged(name.data());
    auto give_up = [&](const std::string& why) {
        ::close(fd);
        ::unlink(staged.c_str());
        return fail(os_error("Failed to install the update: " + why));
    };

    std::ifstream in(package, std::ios::binary);
    if (!in) return give_up("could not read the package");
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const char* at = buffer.data();
        auto left = static_cast<std::size_t>(in.gcount());
        while (left > 0) {
            const ssize_t n = ::write(fd, at, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                return give_up("could not write the new program");
            }
            at += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (in.bad()) return give_up("could not read the package");
    if (::fchmod(fd, 0755) != 0) return give_up("could not make the new program executable");
    if (::fsync(fd) != 0) return give_up("could not write the new program");
    if (::close(fd) != 0) {
        ::unlink(staged.c_str());
        return fail(os_error("Failed to install the update: could not write the new program"));
    }
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        const std::string why = os_error("Failed to install the update");
        ::unlink(staged.c_str());
        return fail(why);
    }
    return {};
}

}  // namespace velmirano::update

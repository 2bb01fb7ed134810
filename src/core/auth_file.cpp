#include "core/auth_file.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace velmirano {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundleId = "com.zandrel.dev";
constexpr const char* kFileName = "auth_data.json";

std::string errno_text(int err) {
    return std::generic_category().message(err);
}

// Closes a descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::optional<std::string> home_from_passwd() {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

// Creates each missing folder of `dir` owner-only. Existing folders are left as they are.
Expected<void> create_folders(const fs::path& dir) {
    fs::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return fail("Failed to create directory: " + errno_text(errno));
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return fail("Failed to create directory: " + errno_text(errno));
    if (!S_ISDIR(st.st_mode)) return fail("Failed to create directory: " + errno_text(ENOTDIR));
    return {};
}

Expected<void> write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno_text(errno));
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Temporary files of a save: "." + the file name + "." + six random characters.
std::string temp_prefix(const fs::path& file) {
    return "." + file.filename().string() + ".";
}

// Writes `text` beside `file` and renames it over `file`: readers and a crash see the old
// record or the new one, never a torn or empty file.
Expected<void> replace_file(const fs::path& file, const std::string& text) {
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string temp = (dir / (temp_prefix(file) + "XXXXXX")).string();
    Fd fd(::mkstemp(temp.data()));  // mkstemp creates the file 0600
    if (fd.get() < 0) return fail(errno_text(errno));
    auto discard = [&](int err) {
        ::unlink(temp.c_str());
        return fail(errno_text(err));
    };
    if (::fchmod(fd.get(), 0600) != 0) return discard(errno);
    if (auto written = write_all(fd.get(), text); !written) {
        ::unlink(temp.c_str());
        return written;
    }
    if (::fsync(fd.get()) != 0) return discard(errno);
    if (::close(fd.release()) != 0) return discard(errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return discard(errno);
    // Make the rename itself durable; a failure here leaves a correct file, so it is ignored.
    Fd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir_fd.get() >= 0) ::fsync(dir_fd.get());
    return {};
}

// A save killed between creating its temporary file and renaming it leaves that file behind,
// holding credentials; signing out must not leave them on disk.
void remove_abandoned_temp_files(const fs::path& file) {
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string prefix = temp_prefix(file);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
            fs::remove(it->path(), ignored);
    }
}

}  // namespace

std::optional<std::string> process_env(const char* name) {
    if (const char* v = std::getenv(name); v && *v) return std::string(v);
    if (std::string_view(name) == "HOME") return home_from_passwd();
    return std::nullopt;
}

std::optional<fs::path> user_data_dir(const EnvLookup& env) {
#if defined(__APPLE__)
    if (auto home = env("HOME")) return fs::path(*home) / "Library" / "Application Support";
#else
    if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg);
    if (auto home = env("HOME"); home && fs::path(*home).is_absolute())
        return fs::path(*home) / ".local" / "share";
#endif
    return std::nullopt;
}

fs::path get_auth_file_path(const EnvLookup& env) {
    if (auto dir = user_data_dir(env)) return *dir / kBundleId / kFileName;
    auto tmp = env("TMPDIR");
    return fs::path(tmp && fs::path(*tmp).is_absolute() ? *tmp : "/tmp") / kFileName;
}

Expected<std::optional<AuthData>> load_auth_data_from_file(const fs::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        int err = errno;
        // An absent file, or one whose metadata cannot be read, is no error: nothing is stored.
        struct stat st {};
        if (err == ENOENT || err == ENOTDIR || ::stat(file.c_str(), &st) != 0)
            return std::optional<AuthData>{};
        return fail("Failed to read auth data: " + errno_text(err));
    }
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("Failed to read auth data: " + errno_text(errno));
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    auto parsed = parse_auth_data(text);
    if (!parsed) return fail("Failed to parse auth data: " + parsed.error());
    return std::optional<AuthData>(std::move(*parsed));
}

Expected<void> save_auth_data_to_file(const fs::path& file, const AuthData& data) {
    if (file.has_parent_path()) {
        if (auto made = create_folders(file.parent_path()); !made) return made;
    }
    auto text = serialize_auth_data(data);
    if (!text) return fail("Failed to serialize auth data: " + text.error());
    if (auto written = replace_file(file, *text); !written)
        return fail("Failed to write auth data: " + written.error());
    return {};
}

Expected<void> clear_auth_data_file(const fs::path& file) {
    remove_abandoned_temp_files(file);
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return {};
    if (::unlink(file.c_str()) != 0)
        return fail("Failed to remove auth data file: " + errno_text(errno));
    return {};
}

}  // namespace velmirano

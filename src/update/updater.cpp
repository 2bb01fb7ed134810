/*
 * Finds a newer version through the channel's manifest and installs its package. check tries the
 * endpoints in order and stores what it found in pending_, under the mutex; download_and_install
 * takes that offer or runs check itself. The package then goes through a temporary file: download,
 * signature check, replacement of the program file. Each step runs only if the one before
 * succeeded.
 */
#include "update/updater.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "update/install.hpp"
#include "update/minisign.hpp"

namespace velmirano::update {
namespace {

// 1 MiB, passed to fetch_text as the limit for a manifest.
constexpr std::size_t kManifestLimit = 1 << 20;

/// A fresh, private file in the temporary folder; removed when this object goes.
class TempFile {
  public:
    TempFile() {
        // mkstemp overwrites the six X in place, so it gets a writable, null-terminated copy. It
        // also creates the file, so the name is taken from then on.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmirano-update-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        // On failure path_ stays empty, which the caller must test; the destructor then removes
        // nothing.
        if (fd >= 0) {
            ::close(fd);
            path_ = name.data();
        }
    }
    ~TempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // A copy would remove the same file a second time, possibly while the other object still uses
    // it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

Updater::Updater(Channel channel, std::string current_version, std::filesystem::path install_path,
                 std::string platform)
    : channel_(std::move(channel)),
      current_version_(std::move(current_version)),
      install_path_(std::move(install_path)),
      platform_(std::move(platform)) {}

// Needs a key and at least one endpoint that is not an empty string; a list holding just "" counts
// as not configured.
bool Updater::configured() const {
    if (channel_.public_key.empty()) return false;
    for (const auto& url : channel_.endpoints)
        if (!url.empty()) return true;
    return false;
}

std::string Updater::user_agent() const {
    return "Velmirano/" + current_version_;
}

Expected<std::optional<AvailableUpdate>> Updater::check() {
    if (!configured()) return std::optional<AvailableUpdate>();
    // Tested before the network is used, so an unreadable key is reported even when there is no
    // update.
    if (auto key = parse_public_key(channel_.public_key); !key) return fail(key.error());
    std::string last_error = "no update endpoint answered";
    for (const auto& url : channel_.endpoints) {
        if (url.empty()) continue;
        auto text = fetch_text(url, kManifestLimit, user_agent());
        if (!text) {
            last_error = "Failed to fetch the update manifest: " + text.error();
            // A failed fetch moves on to the next endpoint. Once one has answered, its manifest
            // decides: a malformed one ends the check and later endpoints are not asked.
            continue;
        }
        auto manifest = parse_manifest(*text);
        if (!manifest) return fail(manifest.error());
        auto found = select_update(*manifest, current_version_, platform_);
        if (!found) return fail(found.error());
        // Locked after the network work, so a slow endpoint does not hold up another thread. An
        // empty result is stored too and clears an earlier offer, while a failed check leaves it
        // in place.
        std::lock_guard lock(mutex_);
        pending_ = *found;
        return *found;
    }
    return fail(last_error);
}

Expected<void> Updater::download_and_install(const DownloadObserver& observer,
                                             const std::function<void()>& finished) {
    std::optional<AvailableUpdate> update;
    {
        // Copied in its own scope: check locks the same mutex, which is not recursive, so the lock
        // must be released before the call below.
        std::lock_guard lock(mutex_);
        update = pending_;
    }
    if (!update) {
        auto checked = check();
        if (!checked) return fail(checked.error());
        if (!*checked) return fail("no update is available");
        update = *checked;
    }
    auto key = parse_public_key(channel_.public_key);
    if (!key) return fail(key.error());

    // The temporary file goes with `package` on every path out, so a package that fails
    // verification never stays on disk.
    TempFile package;
    if (package.path().empty()) return fail("could not create a file for the download");
    if (auto got = download_to_file(update->package.url, package.path(), observer, user_agent());
        !got)
        return fail("Failed to download the update: " + got.error());
    // Runs before verification, so it reports a complete download and not an installed update.
    if (finished) finished();
    if (auto verified = verify_file(package.path(), update->package.signature, *key); !verified)
        return fail("Failed to verify the update: " + verified.error());
    // Must stay after verify_file, because this step puts the downloaded file in the program's
    // place.
    return replace_program(package.path(), install_path_);
}

}  // namespace velmirano::update

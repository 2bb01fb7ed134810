#include "storage/wal_index.hpp"

#include <array>
#include <atomic>
#include <cstddef>

namespace velmirano::storage {
namespace {

// The header's layout (SQLite's "WAL-index format" document): two copies of twelve native 32-bit
// words. Word 0 is the format version, 2 the commit counter, the first byte of 3 the "initialised"
// flag, 4 the last committed frame, 8 and 9 the salts naming the WAL's current generation.
constexpr std::size_t kWords = 12;
constexpr std::uint32_t kFormat = 3007000;
constexpr int kRegionBytes = 32768;

using Copy = std::array<std::uint32_t, kWords>;

Copy load(std::uint32_t* words) {
    Copy copy;
    for (std::size_t i = 0; i < kWords; ++i)
        copy[i] = std::atomic_ref<std::uint32_t>(words[i]).load(std::memory_order_relaxed);
    return copy;
}

bool initialised(const Copy& copy) {
    return reinterpret_cast<const unsigned char*>(&copy[3])[0] != 0;
}

bool in_wal_mode(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.journal_mode", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool wal =
        sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal") == 0;
    sqlite3_finalize(stmt);
    return wal;
}

}  // namespace

std::optional<WalIndexHeader> WalIndexHeader::of(sqlite3* db) {
    // Asked of a database in another mode, SQLite would make it an index it never uses.
    if (!in_wal_mode(db)) return std::nullopt;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return std::nullopt;
    // Region 0 is mapped once the connection has read in WAL mode; without extending, SQLite only
    // answers with its own mapping, or none.
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, kRegionBytes, 0, &region) != SQLITE_OK || !region)
        return std::nullopt;
    WalIndexHeader header(static_cast<std::uint32_t*>(const_cast<void*>(region)));
    if (load(header.words_)[0] != kFormat) return std::nullopt;
    return header;
}

std::optional<ChangeMark> WalIndexHeader::mark() const {
    // A commit writes the second copy, then the first. Read in the other order, two equal copies
    // are one whole header; unequal ones are a commit under way.
    Copy first = load(words_);
    std::atomic_thread_fence(std::memory_order_acquire);
    Copy second = load(words_ + kWords);
    if (first != second || !initialised(first)) return std::nullopt;
    // Within one generation frames are only appended, so generation and last frame name the
    // content; the counter tells apart states a recovery could rebuild.
    return ChangeMark{(std::uint64_t{first[8]} << 32) | first[9],
                      (std::uint64_t{first[2]} << 32) | first[4]};
}

}  // namespace velmirano::storage

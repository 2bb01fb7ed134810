/*
 * Runs the storage interface on one SQLite file in WAL mode, through a pool of connections opened
 * up front. A call leases a connection and wraps it in a session, which runs SQL through that
 * connection's cache of prepared statements. Writes also pass through one mutex, and commit or
 * roll back as a whole. Errors from opening, preparing, binding and stepping go to fail(), which
 * turns the SQLite code into an exception type that callers can tell apart.
 */
#include "storage/sqlite_database.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "storage/connection_pool.hpp"
#include "storage/storage_full.hpp"
#include "storage/wal_index.hpp"

namespace velmirano::storage {
namespace {

// Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY. The uniqueness cases compare the full code, because other constraint
// failures share their low byte. db is null when SQLite could not allocate a handle.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw UniqueViolation(message);
    // Another process held the file past the busy timeout.
    if ((code & 0xff) == SQLITE_BUSY) throw Unavailable(message);
    if ((code & 0xff) == SQLITE_FULL) throw StorageFull(message);
    throw std::runtime_error(message);
}

// "$1" is a valid SQLite parameter name too, but "?1" is explicitly positional.
std::string to_sqlite_placeholders(std::string_view sql) {
    // "module = $1" becomes "module = ?1". Each dollar sign is replaced, even inside a quoted
    // literal, so statements must use it for parameters only.
    std::string out(sql);
    for (auto& ch : out)
        if (ch == '$') ch = '?';
    return out;
}

class Connection {
  public:
    explicit Connection(const std::string& path) {
        // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use
        // it at once.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            fail(db_, "open " + path);
        sqlite3_busy_timeout(db_, 10'000);
        // FULL makes every commit survive a power cut, not only a killed process.
        run("PRAGMA journal_mode=WAL");
        run("PRAGMA synchronous=FULL");
        // Set per connection and usually off by default; without it the schema's ON DELETE CASCADE
        // and SET NULL do nothing.
        run("PRAGMA foreign_keys=ON");
    }
    ~Connection() {
        // Statements go first: sqlite3_close_v2 keeps the connection open until its last one is
        // finalized.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close_v2(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void run(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            fail(db_, std::string(sql) + ": " + message);
        }
    }

    // Compiles a statement once per connection and keeps it under the untranslated SQL. The
    // connection owns it, so callers reset it but must not finalize it.
    sqlite3_stmt* prepare(std::string_view sql) {
        std::string key(sql);
        if (auto it = statements_.find(key); it != statements_.end()) return it->second;
        std::string translated = to_sqlite_placeholders(sql);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, translated.c_str(), static_cast<int>(translated.size()),
                               SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            fail(db_, "prepare");
        statements_.emplace(std::move(key), stmt);
        return stmt;
    }

    sqlite3* handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

class SqliteSession final : public Session {
  public:
    explicit SqliteSession(Connection& c) : c_(c) {}

    std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
        sqlite3_stmt* stmt = bind(sql, params);
        std::vector<Row> rows;
        int columns = sqlite3_column_count(stmt);
        auto names = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < columns; ++i) names->emplace_back(sqlite3_column_name(stmt, i));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<Value> values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                    values.emplace_back(std::nullopt);
                } else {
                    // The text is fetched before its size because fetching converts the value: the
                    // INTEGER 42 gives "42" and a length of 2. It is copied because the next step
                    // invalidates the pointer.
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    values.emplace_back(std::string(text, sqlite3_column_bytes(stmt, i)));
                }
            }
            rows.emplace_back(std::move(values), names);
        }
        finish(stmt, rc);
        return rows;
    }

    std::size_t execute(std::string_view sql, const std::vector<Value>& params) override {
        sqlite3_stmt* stmt = bind(sql, params);
        int rc;
        // Rows are dropped, but stepping must go on to the end for the statement to complete.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        finish(stmt, rc);
        // Counts the rows of the connection's latest INSERT, UPDATE or DELETE; after BEGIN, COMMIT
        // or CREATE TABLE the number is left over from an earlier statement.
        return static_cast<std::size_t>(sqlite3_changes(c_.handle()));
    }

  private:
    // Readies a cached statement for another run. The reset covers an earlier run cut short by an
    // exception, and clearing makes a parameter that is not passed NULL instead of its last value.
    // params[0] goes to ?1, and SQLITE_TRANSIENT makes SQLite copy the text.
    sqlite3_stmt* bind(std::string_view sql, const std::vector<Value>& params) {
        sqlite3_stmt* stmt = c_.prepare(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            int index = static_cast<int>(i + 1);
            int rc = params[i]
                         ? sqlite3_bind_text(stmt, index, params[i]->data(),
                                             static_cast<int>(params[i]->size()), SQLITE_TRANSIENT)
                         : sqlite3_bind_null(stmt, index);
            if (rc != SQLITE_OK) fail(c_.handle(), "bind");
        }
        return stmt;
    }

    void finish(sqlite3_stmt* stmt, int rc) {
        // Reset on failure too, or the statement could keep its read open. The reset reports the
        // failed step's error again, so fail() still finds it.
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) fail(c_.handle(), "step");
    }

    Connection& c_;
};

class SqliteDatabase final : public Database {
  public:
    SqliteDatabase(const std::string& path, std::size_t pool_size)
        : index_keeper_(std::make_unique<Connection>(path)) {
        // A pool_size of 0 still gives one connection; with 4 the file is opened 5 times, the
        // keeper included.
        for (std::size_t i = 0; i < std::max<std::size_t>(pool_size, 1); ++i)
            pool_.add(std::make_unique<Connection>(path));
        // A first read maps the WAL index.
        index_keeper_->run("SELECT count(*) FROM sqlite_master");
        wal_index_ = WalIndexHeader::of(index_keeper_->handle());
    }

    Engine engine() const override { return Engine::sqlite; }

    // SQLite has one writer at a time. Writers of this process queue here, in order and for as
    // long as it takes, instead of racing for the file lock, where a long wait would end in
    // "database is locked"; the busy timeout is left for other processes. IMMEDIATE takes the
    // lock up front, so two writers never deadlock on an upgrade.
    void write(const std::function<void(Session&)>& work) override {
        // Locked before a connection is leased, so queued writers do not hold connections that
        // readers could use.
        std::lock_guard writer(writer_);
        transact("BEGIN IMMEDIATE", work);
    }
    // Plain BEGIN takes no lock yet: the snapshot starts at the first SELECT and holds for the
    // rest of the work.
    void read(const std::function<void(Session&)>& work) override { transact("BEGIN", work); }
    void read_single(const std::function<void(Session&)>& work) override {
        // Without BEGIN each statement sees its own snapshot, so queries that must agree with each
        // other belong in read().
        auto lease = pool_.acquire();
        SqliteSession session(*lease);
        work(session);
    }
    std::optional<ChangeMark> change_mark() const override {
        return wal_index_ ? wal_index_->mark() : std::nullopt;
    }

  private:
    void transact(const char* begin, const std::function<void(Session&)>& work) {
        auto lease = pool_.acquire();
        SqliteSession session(*lease);
        // Outside the try: if BEGIN fails there is no transaction to undo.
        session.execute(begin, {});
        try {
            work(session);
            session.execute("COMMIT", {});
        } catch (...) {
            // On some errors, such as a full disk, SQLite may roll back by itself; autocommit is
            // then on again and there is nothing left to undo. Otherwise the transaction must end
            // before the connection is reused, as a BEGIN inside it would fail. The ROLLBACK's
            // result is ignored so that the first error reaches the caller.
            if (!sqlite3_get_autocommit(lease->handle()))
                sqlite3_exec(lease->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Holds the WAL index mapped for as long as this object reads it; it runs nothing else.
    std::unique_ptr<Connection> index_keeper_;
    // Declared after index_keeper_, so it is destroyed before the connection that keeps the index
    // mapped.
    std::optional<WalIndexHeader> wal_index_;
    ConnectionPool<Connection> pool_;
    std::mutex writer_;
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path, std::size_t pool_size) {
    auto parent = std::filesystem::path(path).parent_path();
    // SQLite creates the file but not its directory. A bare file name has an empty parent and
    // needs none.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    return std::make_unique<SqliteDatabase>(path, pool_size);
}

}  // namespace velmirano::storage

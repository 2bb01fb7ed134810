#pragma once
// One storage interface over two engines. Every query is SQL with numbered parameters ($1, $2, …)
// written once in the subset that SQLite and PostgreSQL share; values travel as text or NULL.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "storage/deadline.hpp"

namespace velmirano::storage {

/// A parameter or column value: text, or NULL.
using Value = std::optional<std::string>;

/// The column names of a result, shared by its rows.
using ColumnNames = std::shared_ptr<const std::vector<std::string>>;

/// One result row. Columns are read by position, in the order of the SELECT list, or by name:
/// the name an `AS` gives the column, which a query that joins tables should give every column.
class Row {
  public:
    explicit Row(std::vector<Value> columns, ColumnNames names = nullptr)
        : columns_(std::move(columns)), names_(std::move(names)) {}
    const Value& at(std::size_t i) const { return columns_.at(i); }
    std::string text(std::size_t i) const { return columns_.at(i).value_or(std::string{}); }
    bool is_null(std::size_t i) const { return !columns_.at(i).has_value(); }
    long long integer(std::size_t i) const { return std::stoll(columns_.at(i).value_or("0")); }
    bool boolean(std::size_t i) const { return integer(i) != 0; }

    /// The position of the named column; throws std::out_of_range for a name the query lacks.
    std::size_t column(std::string_view name) const;
    const Value& at(std::string_view name) const { return at(column(name)); }
    std::string text(std::string_view name) const { return text(column(name)); }
    bool is_null(std::string_view name) const { return is_null(column(name)); }
    long long integer(std::string_view name) const { return integer(column(name)); }

  private:
    std::vector<Value> columns_;
    ColumnNames names_;
};

inline std::size_t Row::column(std::string_view name) const {
    if (names_)
        for (std::size_t i = 0; i < names_->size(); ++i)
            if ((*names_)[i] == name) return i;
    throw std::out_of_range("no column named " + std::string(name));
}

/// A unique or primary-key constraint refused a write.
class UniqueViolation : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A connection inside one transaction.
class Session {
  public:
    virtual ~Session() = default;
    virtual std::vector<Row> query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    /// Runs a statement and answers how many rows it changed.
    virtual std::size_t execute(std::string_view sql, const std::vector<Value>& params = {}) = 0;

    std::optional<Row> query_one(std::string_view sql, const std::vector<Value>& params = {}) {
        auto rows = query(sql, params);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }
};

enum class Engine { sqlite, postgres };

/// Where the database stands: two equal marks mean that no connection of any process committed
/// anything between the two readings.
struct ChangeMark {
    std::uint64_t epoch = 0;
    std::uint64_t position = 0;
    bool operator==(const ChangeMark&) const = default;
};

class Database {
  public:
    virtual ~Database() = default;
    virtual Engine engine() const = 0;

    /// Runs `work` in one transaction that may write; commits when it returns, rolls back when it
    /// throws. The commit is durable before this returns.
    virtual void write(const std::function<void(Session&)>& work) = 0;
    /// Runs `work` in a read-only transaction (one consistent snapshot).
    virtual void read(const std::function<void(Session&)>& work) = 0;
    /// Runs `work`, which reads with a single statement, outside any transaction: one statement is
    /// consistent by itself, and a hot path saves the transaction's own round trips.
    virtual void read_single(const std::function<void(Session&)>& work) = 0;
    /// The current mark, read from memory without a query; nullopt when the engine keeps none
    /// (then only a query tells whether something changed).
    virtual std::optional<ChangeMark> change_mark() const { return std::nullopt; }
};

/// How long a database call may take when no `Deadline` is in force.
constexpr std::chrono::milliseconds kDefaultTimeout{5000};

/// Opens "sqlite:PATH" or "postgres://…"/"postgresql://…", and brings the schema up to date.
/// Throws `Unavailable` when the database cannot be reached, std::runtime_error with a readable
/// reason when it cannot be used.
std::unique_ptr<Database> open_database(const std::string& url, std::size_t pool_size,
                                        std::chrono::milliseconds timeout = kDefaultTimeout);

/// Opens the database as `open_database` does, trying again while it cannot be reached, for up
/// to `patience`: a server started with its database may come up first. Each failed attempt is
/// told to `on_retry` (its number and why).
std::unique_ptr<Database> open_database_waiting(
    const std::string& url, std::size_t pool_size, std::chrono::milliseconds timeout,
    std::chrono::seconds patience,
    const std::function<void(int attempt, const std::string& why)>& on_retry);

}  // namespace velmirano::storage

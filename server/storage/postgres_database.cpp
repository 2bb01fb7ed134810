#include "storage/postgres_database.hpp"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <pqxx/pqxx>
#include <unordered_map>

#include "storage/connection_pool.hpp"
#include "storage/socket_watchdog.hpp"
#include "storage/storage_full.hpp"

namespace velmirano::storage {
namespace {

// A server that ends a connection says so first ("FATAL:  terminating connection …"): an idle
// connection reads it as a notice, possibly before the end of the stream arrives.
class FatalNotice final : public pqxx::errorhandler {
  public:
    explicit FatalNotice(pqxx::connection_base& c) : pqxx::errorhandler(c) {}
    bool operator()(const char message[]) noexcept override {
        if (std::string_view(message).starts_with("FATAL")) heard = true;
        return true;
    }
    bool heard = false;
};

constexpr std::string_view kDiskFull = "53100";

class Connection {
  public:
    explicit Connection(const std::string& url) : conn_(url), fatal_(conn_) {}

    pqxx::connection& raw() { return conn_; }

    /// Reads what waits on the socket without blocking: a server that ended the connection
    /// has left its goodbye there.
    bool alive() {
        // The goodbye is a message, then the end of the stream: read until nothing is left.
        for (int reads = 0; reads < 8; ++reads) {
            try {
                conn_.get_notifs();
            } catch (const pqxx::broken_connection&) {
                return false;
            }
            if (fatal_.heard || !conn_.is_open()) return false;
            pollfd waiting{conn_.sock(), POLLIN, 0};
            if (::poll(&waiting, 1, 0) <= 0) return true;
        }
        return conn_.is_open();
    }

    /// Statements are prepared once per connection and reused by name.
    const std::string& prepared(std::string_view sql) {
        std::string key(sql);
        if (auto it = names_.find(key); it != names_.end()) return it->second;
        std::string name = "q" + std::to_string(names_.size());
        conn_.prepare(name, key);
        return names_.emplace(std::move(key), std::move(name)).first->second;
    }

  private:
    pqxx::connection conn_;
    FatalNotice fatal_;
    std::unordered_map<std::string, std::string> names_;
};

class PostgresSession final : public Session {
  public:
    PostgresSession(Connection& c, pqxx::transaction_base& tx) : c_(c), tx_(tx) {}

    std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
        pqxx::result result = run(sql, params);
        std::vector<Row> rows;
        rows.reserve(result.size());
        auto names = std::make_shared<std::vector<std::string>>();
        for (pqxx::row::size_type i = 0; i < result.columns(); ++i)
            names->emplace_back(result.column_name(i));
        for (const auto& r : result) {
            std::vector<Value> values;
            values.reserve(r.size());
            for (const auto& field : r) {
                if (field.is_null())
                    values.emplace_back(std::nullopt);
                else
                    values.emplace_back(std::string(field.c_str(), field.size()));
            }
            rows.emplace_back(std::move(values), names);
        }
        return rows;
    }

    std::size_t execute(std::string_view sql, const std::vector<Value>& params) override {
        return static_cast<std::size_t>(run(sql, params).affected_rows());
    }

  private:
    pqxx::result run(std::string_view sql, const std::vector<Value>& params) {
        std::vector<const char*> raw;
        raw.reserve(params.size());
        for (const auto& p : params) raw.push_back(p ? p->c_str() : nullptr);
        try {
            return tx_.exec_prepared(c_.prepared(sql), pqxx::prepare::make_dynamic_params(raw));
        } catch (const pqxx::unique_violation& e) {
            throw UniqueViolation(e.what());
        } catch (const pqxx::sql_error& e) {
            if (e.sqlstate() == kDiskFull) throw StorageFull(e.what());
            throw;
        }
    }

    Connection& c_;
    pqxx::transaction_base& tx_;
};

// "connect_timeout" bounds connecting to a server that accepts the socket but never answers;
// libpq counts it in whole seconds of the wall clock, 2 at least, and may wait up to a second past
// a rounded-up figure: rounding down keeps a connection attempt within the call's deadline.
std::string with_connect_timeout(const std::string& url, Clock::duration left) {
    if (url.find("connect_timeout=") != std::string::npos) return url;
    auto seconds = std::chrono::floor<std::chrono::seconds>(left).count();
    return url + (url.find('?') == std::string::npos ? "?" : "&") +
           "connect_timeout=" + std::to_string(std::max<long long>(seconds, 2));
}

class PostgresDatabase final : public Database {
  public:
    PostgresDatabase(std::string url, std::size_t pool_size, std::chrono::milliseconds timeout)
        : url_(std::move(url)),
          timeout_(timeout),
          capacity_(std::max<std::size_t>(pool_size, 1)),
          pool_(capacity_) {}

    Engine engine() const override { return Engine::postgres; }

    void write(const std::function<void(Session&)>& work) override {
        transact<pqxx::transaction<pqxx::read_committed, pqxx::readwrite_policy::read_write>>(work);
    }
    void read(const std::function<void(Session&)>& work) override {
        transact<pqxx::transaction<pqxx::repeatable_read, pqxx::readwrite_policy::read_only>>(work);
    }
    void read_single(const std::function<void(Session&)>& work) override {
        transact<pqxx::nontransaction>(work);
    }

  private:
    using Lease = ConnectionPool<Connection>::Lease;

    // A lost connection fails the call that finds it and is never handed out again. One found
    // lost while its transaction opens is replaced and the call made again: none of the work
    // was sent on it, so nothing can be written twice. Every pooled connection may have been
    // ended at once (a restart), so that may take as many tries as the pool holds.
    template <class Transaction>
    void transact(const std::function<void(Session&)>& work) {
        const auto deadline = Deadline::for_call(timeout_);
        for (std::size_t attempt = 0;; ++attempt) {
            Lease lease = lease_until(deadline);
            auto watch = watchdog_.watch(lease->raw().sock(), deadline);
            bool begun = false;
            try {
                Transaction tx(lease->raw());
                begun = true;
                PostgresSession session(*lease, tx);
                work(session);
                tx.commit();
                return;
            } catch (const std::exception& e) {
                if (!watch.fired() && lease->raw().is_open()) throw;
                lease.discard();
                if (watch.fired())
                    throw Unavailable("no answer within " + std::to_string(timeout_.count()) +
                                      " ms");
                if (!begun && attempt < capacity_) continue;
                throw Unavailable(std::string("connection lost: ") + e.what());
            }
        }
    }

    // A live connection from the pool, or a new one. An idle connection that the server ended
    // (a restart, a failover, an idle timeout, pg_terminate_backend) has its end waiting on
    // the socket already: reading it finds the connection lost, and it is dropped.
    Lease lease_until(Clock::time_point deadline) {
        for (;;) {
            auto lease = pool_.acquire_until(deadline);
            if (!lease) throw Unavailable("every connection stayed busy");
            if (lease->empty()) {
                lease->fill(connect(deadline));
                return std::move(*lease);
            }
            if ((*lease)->alive()) return std::move(*lease);
            lease->discard();
        }
    }

    std::unique_ptr<Connection> connect(Clock::time_point deadline) const {
        auto left = std::min<Clock::duration>(deadline - Clock::now(), timeout_);
        if (left <= Clock::duration::zero()) throw Unavailable("no time left to connect");
        try {
            return std::make_unique<Connection>(with_connect_timeout(url_, left));
        } catch (const std::exception& e) {
            throw Unavailable(std::string("cannot connect: ") + e.what());
        }
    }

    std::string url_;
    std::chrono::milliseconds timeout_;
    std::size_t capacity_;
    ConnectionPool<Connection> pool_;
    SocketWatchdog watchdog_;
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size,
                                        std::chrono::milliseconds timeout) {
    return std::make_unique<PostgresDatabase>(url, pool_size, timeout);
}

}  // namespace velmirano::storage

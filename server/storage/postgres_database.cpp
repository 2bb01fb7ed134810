#include "storage/postgres_database.hpp"

#include <pqxx/pqxx>
#include <unordered_map>

#include "storage/connection_pool.hpp"

namespace velmirano::storage {
namespace {

class Connection {
  public:
    explicit Connection(const std::string& url) : conn_(url) {}

    pqxx::connection& raw() { return conn_; }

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
        }
    }

    Connection& c_;
    pqxx::transaction_base& tx_;
};

class PostgresDatabase final : public Database {
  public:
    PostgresDatabase(std::string url, std::size_t pool_size) : url_(std::move(url)) {
        for (std::size_t i = 0; i < std::max<std::size_t>(pool_size, 1); ++i)
            pool_.add(std::make_unique<Connection>(url_));
    }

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
    template <class Transaction>
    void transact(const std::function<void(Session&)>& work) {
        auto lease = pool_.acquire();
        try {
            Transaction tx(lease->raw());
            PostgresSession session(*lease, tx);
            work(session);
            tx.commit();
        } catch (const pqxx::broken_connection&) {
            // The server went away under this connection: replace it so the pool heals once the
            // database is back. Until then the old one returns to the pool and fails fast.
            try {
                auto fresh = std::make_unique<Connection>(url_);
                lease.release();
                pool_.add(std::move(fresh));
            } catch (const std::exception&) {
            }
            throw;
        }
    }

    std::string url_;
    ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size) {
    return std::make_unique<PostgresDatabase>(url, pool_size);
}

}  // namespace velmirano::storage

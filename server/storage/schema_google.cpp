#include "storage/schema.hpp"

namespace velmirano::storage {

SchemaModule google_schema() {
    return {"google",
            {
                // 1: consent states, calendar links (refresh tokens sealed), calendar selection
                {
                    R"(CREATE TABLE oauth_states (
                        state TEXT PRIMARY KEY,
                        purpose TEXT NOT NULL,
                        user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
                        code_verifier TEXT NOT NULL,
                        signed_in_user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
                        created_at TEXT NOT NULL,
                        expires_at TEXT NOT NULL))",
                    "CREATE INDEX oauth_states_expiry ON oauth_states(expires_at)",
                    R"(CREATE TABLE google_links (
                        user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
                        refresh_token_sealed TEXT NOT NULL,
                        created_at TEXT NOT NULL,
                        updated_at TEXT NOT NULL))",
                    R"(CREATE TABLE google_calendar_selection (
                        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                        calendar_id TEXT NOT NULL,
                        PRIMARY KEY (user_id, calendar_id)))",
                },
                // 2: a sign-in's outcome goes only to the client that started it, which proves
                // it with a secret kept apart from the state (stored hashed)
                {
                    "ALTER TABLE oauth_states ADD COLUMN poll_secret_hash TEXT",
                },
            }};
}

}  // namespace velmirano::storage

/*
 * Describes the tables for users, their sign-in state and their routines as lists of SQL text.
 * Nothing runs here: migrate() executes the lists a database has not had yet. A list's place is
 * its version number, so a database at version 2 gets the three statements of the third list and
 * the one of the fourth, and then records 4. Inserting or reordering lists would shift those
 * numbers.
 */
#include "storage/schema.hpp"

namespace velmirano::storage {

// Uniqueness of an address rests on email_key, not on email. password_hash and google_subject may
// be NULL, and UNIQUE still lets many users have no google_subject. Deleting a user cascades to
// refresh tokens, routines and group mappings, and deleting a routine removes its mappings.
// login_failures and login_locks hold only the address key, so they can have rows for an address
// without a user, and no cascade clears them. The added columns are NOT NULL and need their
// DEFAULT to give existing rows a value. login_failures_age exists because the older index starts
// with email_key and does not help a search by time alone.
SchemaModule accounts_schema() {
    return {"accounts",
            {
                // 1: users, sessions, routines
                {
                    R"(CREATE TABLE users (
                id TEXT PRIMARY KEY,
                name TEXT NOT NULL,
                email TEXT NOT NULL,
                email_key TEXT NOT NULL UNIQUE,
                password_hash TEXT,
                google_subject TEXT UNIQUE,
                bio TEXT,
                time_preferences TEXT,
                start_time TEXT,
                end_time TEXT,
                onboarding_completed_at TEXT,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL))",
                    R"(CREATE TABLE refresh_tokens (
                token_hash TEXT PRIMARY KEY,
                user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                expires_at TEXT NOT NULL,
                created_at TEXT NOT NULL))",
                    "CREATE INDEX refresh_tokens_user ON refresh_tokens(user_id)",
                    R"(CREATE TABLE login_failures (
                email_key TEXT NOT NULL,
                failed_at TEXT NOT NULL))",
                    "CREATE INDEX login_failures_email ON login_failures(email_key, failed_at)",
                    R"(CREATE TABLE routines (
                id TEXT PRIMARY KEY,
                user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                name TEXT NOT NULL,
                start_time TEXT,
                end_time TEXT,
                kind TEXT NOT NULL,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL))",
                    "CREATE INDEX routines_user ON routines(user_id, created_at)",
                    R"(CREATE TABLE group_routine_mappings (
                id TEXT PRIMARY KEY,
                user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                group_name TEXT NOT NULL,
                routine_id TEXT NOT NULL REFERENCES routines(id) ON DELETE CASCADE,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL,
                UNIQUE (user_id, group_name)))",
                },
                // 2: routines keep the order they were made in, even within one millisecond
                {
                    "ALTER TABLE routines ADD COLUMN position INTEGER NOT NULL DEFAULT 0",
                },
                // 3: sign-in attempts for one address are counted one at a time (a row to lock
                // per address), and old failures of every address are dropped
                {
                    R"(CREATE TABLE login_locks (
                email_key TEXT PRIMARY KEY,
                touched_at TEXT NOT NULL))",
                    "CREATE INDEX login_locks_age ON login_locks(touched_at)",
                    "CREATE INDEX login_failures_age ON login_failures(failed_at)",
                },
                // 4: a number that grows with every change to what the user's lists show
                {
                    "ALTER TABLE users ADD COLUMN data_version BIGINT NOT NULL DEFAULT 0",
                },
            }};
}

}  // namespace velmirano::storage

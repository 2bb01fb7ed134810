#include "storage/schema.hpp"

namespace velmirano::storage {

SchemaModule assistant_schema() {
    return {"assistant",
            {
                // 1: conversations with Nivo and their messages
                {
                    R"(CREATE TABLE conversations (
                        id TEXT PRIMARY KEY,
                        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                        title TEXT,
                        created_at TEXT NOT NULL,
                        updated_at TEXT NOT NULL))",
                    "CREATE INDEX conversations_recent ON conversations(user_id, updated_at)",
                    R"(CREATE TABLE conversation_messages (
                        id TEXT PRIMARY KEY,
                        conversation_id TEXT NOT NULL REFERENCES conversations(id) ON DELETE CASCADE,
                        position INTEGER NOT NULL,
                        role TEXT NOT NULL,
                        content TEXT NOT NULL,
                        metadata TEXT,
                        created_at TEXT NOT NULL,
                        UNIQUE (conversation_id, position)))",
                },
                // 2: "most recently updated" must not depend on two updates landing in different
                // milliseconds
                {
                    "ALTER TABLE conversations ADD COLUMN activity INTEGER NOT NULL DEFAULT 0",
                },
                // 3: a message's drafts become tasks once
                {
                    "ALTER TABLE conversation_messages ADD COLUMN drafts_committed_at TEXT",
                },
                // 4: the category a person files a word's tasks under, learned when they move a
                // task or change a draft's group; it goes with the category
                {
                    R"(CREATE TABLE learned_categories (
                        user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                        lemma TEXT NOT NULL,
                        category_id TEXT NOT NULL REFERENCES categories(id) ON DELETE CASCADE,
                        updated_at TEXT NOT NULL,
                        PRIMARY KEY (user_id, lemma)))",
                    "CREATE INDEX learned_categories_category ON learned_categories(category_id)",
                },
            }};
}

}  // namespace velmirano::storage

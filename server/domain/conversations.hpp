#pragma once
// Conversations with the assistant and their messages.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "storage/database.hpp"

namespace velmirano::domain {

struct Conversation {
    std::string id;
    std::string user_id;
    std::optional<std::string> title;  // null until the first message names it
    std::string created_at;
    std::string updated_at;
};

struct Message {
    std::string id;
    std::string conversation_id;
    std::string role;  // "user" or "assistant"
    std::string content;
    nlohmann::json metadata;  // null, or {drafts, actions, suggestedReplies}
    std::string created_at;
};

nlohmann::json conversation_json(const Conversation& c);
nlohmann::json message_json(const Message& m);

struct ConversationPage {
    std::vector<Conversation> items;
    bool has_more = false;
};
/// Most recently updated first.
ConversationPage list_conversations(storage::Session& s, const std::string& user_id, long long page,
                                    long long limit);
std::optional<Conversation> find_conversation(storage::Session& s, const std::string& user_id,
                                              const std::string& id);
void insert_conversation(storage::Session& s, const Conversation& c);
void save_conversation(storage::Session& s, const Conversation& c);
bool delete_conversation(storage::Session& s, const std::string& user_id, const std::string& id);

/// Oldest first.
std::vector<Message> list_messages(storage::Session& s, const std::string& conversation_id);
std::optional<Message> find_message(storage::Session& s, const std::string& conversation_id,
                                    const std::string& id);
/// Records that the message's drafts became tasks; false when that was already done.
bool mark_drafts_committed(storage::Session& s, const std::string& message_id,
                           const std::string& now);
/// Appends after the conversation's last message.
void append_message(storage::Session& s, const Message& m);

}  // namespace velmirano::domain

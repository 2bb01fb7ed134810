/*
 * Reads and writes conversations and their messages in SQL and renders both as JSON. Order comes
 * from counters kept in the rows and not from timestamps: activity ranks a user's conversations by
 * latest change, position ranks messages within a conversation. Appending a message leaves the
 * conversation's row alone, so the conversation moves up the list only when save_conversation is
 * called as well. The message functions take no user id, so ownership has to be settled first, for
 * which find_conversation filters by user.
 */
#include "domain/conversations.hpp"

namespace velmirano::domain {
namespace {

// The order is shared by conversation_from, which reads by position, and by insert_conversation,
// which binds its first five values to these columns.
constexpr const char* kConversationColumns = "id, user_id, title, created_at, updated_at";
constexpr const char* kMessageColumns = "id, conversation_id, role, content, metadata, created_at";

Conversation conversation_from(const storage::Row& r) {
    return {r.text(0), r.text(1), r.at(2), r.text(3), r.text(4)};
}

// Metadata that is NULL or does not parse becomes a JSON null. The parse is told not to throw, so
// one damaged row cannot stop a whole conversation from being listed.
Message message_from(const storage::Row& r) {
    nlohmann::json metadata =
        r.is_null(4) ? nlohmann::json() : nlohmann::json::parse(r.text(4), nullptr, false);
    if (metadata.is_discarded()) metadata = nullptr;
    return {r.text(0), r.text(1), r.text(2), r.text(3), std::move(metadata), r.text(5)};
}

}  // namespace

nlohmann::json conversation_json(const Conversation& c) {
    return {{"id", c.id},
            {"userId", c.user_id},
            {"title", c.title ? nlohmann::json(*c.title) : nlohmann::json()},
            {"createdAt", c.created_at},
            {"updatedAt", c.updated_at}};
}

nlohmann::json message_json(const Message& m) {
    return {{"id", m.id},
            {"conversationId", m.conversation_id},
            {"role", m.role},
            {"content", m.content},
            {"metadata", m.metadata},
            {"createdAt", m.created_at}};
}

// Pages count from 1. Page 2 with a limit of 20 asks for LIMIT 21 OFFSET 20; if 21 rows come back,
// has_more is set and the extra row is dropped, as it opens page 3.
ConversationPage list_conversations(storage::Session& s, const std::string& user_id, long long page,
                                    long long limit) {
    ConversationPage out;
    // One row more than asked tells whether another page follows.
    auto rows = s.query(std::string("SELECT ") + kConversationColumns +
                            " FROM conversations WHERE user_id = $1 ORDER BY activity DESC, "
                            "updated_at DESC, id DESC "
                            "LIMIT $2 OFFSET $3",
                        {user_id, std::to_string(limit + 1), std::to_string((page - 1) * limit)});
    out.has_more = static_cast<long long>(rows.size()) > limit;
    if (out.has_more) rows.pop_back();
    for (const auto& r : rows) out.items.push_back(conversation_from(r));
    return out;
}

std::optional<Conversation> find_conversation(storage::Session& s, const std::string& user_id,
                                              const std::string& id) {
    auto row = s.query_one(std::string("SELECT ") + kConversationColumns +
                               " FROM conversations WHERE user_id = $1 AND id = $2",
                           {user_id, id});
    if (!row) return std::nullopt;
    return conversation_from(*row);
}

// Each change of a user's conversation takes the next number, so recency never ties.
constexpr const char* kNextActivity =
    "(SELECT COALESCE(MAX(activity), 0) + 1 FROM conversations WHERE user_id = $2)";

// kNextActivity refers to $2, so the user id has to stay the second value here and in
// save_conversation.
void insert_conversation(storage::Session& s, const Conversation& c) {
    s.execute("INSERT INTO conversations (" + std::string(kConversationColumns) +
                  ", activity) VALUES ($1, $2, $3, $4, $5, " + kNextActivity + ")",
              {c.id, c.user_id, c.title, c.created_at, c.updated_at});
}

// Each save takes a new activity number, even with an unchanged title: if the user's highest is 7,
// this conversation gets 8 and heads the list. created_at is not written.
void save_conversation(storage::Session& s, const Conversation& c) {
    s.execute(std::string("UPDATE conversations SET title = $3, updated_at = $4, activity = ") +
                  kNextActivity + " WHERE id = $1",
              {c.id, c.user_id, c.title, c.updated_at});
}

// Filtering by user as well makes another user's conversation give false, the same answer as an
// unknown id.
bool delete_conversation(storage::Session& s, const std::string& user_id, const std::string& id) {
    return s.execute("DELETE FROM conversations WHERE user_id = $1 AND id = $2", {user_id, id}) > 0;
}

std::vector<Message> list_messages(storage::Session& s, const std::string& conversation_id) {
    std::vector<Message> out;
    for (const auto& r :
         s.query(std::string("SELECT ") + kMessageColumns +
                     " FROM conversation_messages WHERE conversation_id = $1 ORDER BY position",
                 {conversation_id}))
        out.push_back(message_from(r));
    return out;
}

std::optional<Message> find_message(storage::Session& s, const std::string& conversation_id,
                                    const std::string& id) {
    auto row = s.query_one(std::string("SELECT ") + kMessageColumns +
                               " FROM conversation_messages WHERE conversation_id = $1 AND id = $2",
                           {conversation_id, id});
    if (!row) return std::nullopt;
    return message_from(*row);
}

// The check and the write are one statement, so of two calls for the same message only the first
// changes a row and gets true. An unknown message id gives false as well.
bool mark_drafts_committed(storage::Session& s, const std::string& message_id,
                           const std::string& now) {
    return s.execute(
               "UPDATE conversation_messages SET drafts_committed_at = $2 WHERE id = $1 AND "
               "drafts_committed_at IS NULL",
               {message_id, now}) == 1;
}

// $2 is used twice, for the row and for finding the conversation's highest position; the first
// message gets position 1. Null metadata is stored as SQL NULL and not as the text "null", which
// message_from turns back into a JSON null.
void append_message(storage::Session& s, const Message& m) {
    s.execute(
        "INSERT INTO conversation_messages (id, conversation_id, position, role, content, "
        "metadata, created_at) "
        "VALUES ($1, $2, (SELECT COALESCE(MAX(position), 0) + 1 FROM conversation_messages WHERE "
        "conversation_id = $2), "
        "$3, $4, $5, $6)",
        {m.id, m.conversation_id, m.role, m.content,
         m.metadata.is_null() ? storage::Value() : storage::Value(m.metadata.dump()),
         m.created_at});
}

}  // namespace velmirano::domain

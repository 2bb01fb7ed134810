// The model client against a stub chat-completions endpoint on 127.0.0.1.
#include "assistant/model_client.hpp"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cstdlib>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "assistant/model_reply.hpp"
#include "assistant/reply_json.hpp"

namespace velmirano::assistant {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using nlohmann::json;

// Holds copies, because the request they come from is gone after one pass of the server loop.
struct Captured {
    std::string target;
    std::string authorization;
    std::string content_type;
    std::string body;
};

// Answers every request with one canned response, or holds the connection open without an
// answer until the stub is destroyed (`hang`), and records what it received.
class StubEndpoint {
  public:
    // With `hang` set, the status and body are never sent.
    struct Response {
        Response(unsigned status, std::string body, bool hang = false)
            : status(status), body(std::move(body)), hang(hang) {}
        unsigned status;
        std::string body;
        bool hang;
    };

    // Port 0 lets the system choose a free port, so tests don't collide over a fixed one; url()
    // reads the chosen port back.
    explicit StubEndpoint(Response response)
        : response_(std::move(response)),
          acceptor_(ioc_, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0)),
          released_(release_.get_future().share()),
          thread_([this] { serve(); }) {}

    // The order matters. stopping_ is set first so that the thread, once woken, sees it and
    // leaves. Then the promise frees a request held by `hang`, and the connection below frees a
    // thread blocked in accept. The join comes before any member is destroyed.
    ~StubEndpoint() {
        stopping_ = true;
        release_.set_value();
        // Wake the blocking accept with a connection of our own.
        boost::system::error_code ec;
        tcp::socket wake(ioc_);
        // The result is ignored: if the thread has already left its loop, nobody needs waking.
        wake.connect(acceptor_.local_endpoint(), ec);
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
    }

    // Returns a copy made under the lock, since the server thread may still be appending.
    std::vector<Captured> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    // Handles one connection at a time and one request on each. Errors go into `ec`, because an
    // exception leaving the thread would end the whole test program.
    void serve() {
        while (!stopping_) {
            tcp::socket socket(ioc_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            // The destructor's own connection ends up here, and is dropped without being read or
            // recorded.
            if (stopping_ || ec) break;
            boost::beast::flat_buffer buffer;
            http::request<http::string_body> req;
            http::read(socket, buffer, req, ec);
            // A client that leaves before sending a whole request is not recorded, and the stub
            // goes on to the next one.
            if (ec) continue;
            {
                // The lock covers only the append, so requests() doesn't block while a hanging
                // request waits. Recording comes before the answer, so a client that has its reply
                // can count on the request being in the list.
                std::lock_guard lock(mutex_);
                requests_.push_back({std::string(req.target()),
                                     std::string(req[http::field::authorization]),
                                     std::string(req[http::field::content_type]), req.body()});
            }
            if (response_.hang) {
                // The socket stays open during the wait, so the client sees silence and not a
                // closed connection, and its own timeout has to end the exchange.
                released_.wait();
                continue;
            }
            // 11 is Beast's way of writing HTTP/1.1.
            http::response<http::string_body> res{static_cast<http::status>(response_.status), 11};
            res.set(http::field::content_type, "application/json");
            // Points back at the stub, which would answer 302 again. A client that followed it
            // would not report the plain "HTTP status 302" the test looks for.
            if (response_.status == 302) res.set(http::field::location, url("/elsewhere"));
            res.body() = response_.body;
            // Sets Content-Length from the body, so the client knows where the answer ends.
            res.prepare_payload();
            // May fail in the huge-answer case, where the client stops reading partway; the error
            // is ignored.
            http::write(socket, res, ec);
            socket.shutdown(tcp::socket::shutdown_send, ec);
        }
    }

    Response response_;
    // Must stay before acceptor_, which is built on it.
    net::io_context ioc_;
    tcp::acceptor acceptor_;
    // Must stay before released_, whose initializer takes its future from this promise.
    std::promise<void> release_;
    std::shared_future<void> released_;
    // Written by the test's thread and read by the server's, so it has to be atomic.
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Captured> requests_;
    // Declared last so that it starts last: serve() uses the other members, and they must all be
    // constructed by then.
    std::thread thread_;
};

// Shared by the tests so that they can look for it in the header sent and make sure it is absent
// from the log.
constexpr const char* key = "test-key-9f8e7d";

AssistantContext context(Mode mode) {
    AssistantContext ctx;
    // A fixed clock, so results don't depend on the day the tests run. 12 March 2025 is a
    // Wednesday, which makes "amanhã" the 13th.
    ctx.now = date::sys_days{date::March / 12 / 2025} + std::chrono::hours{16};  // 13:00 in SP
    ctx.time_zone = "America/Sao_Paulo";
    ctx.mode = mode;
    ctx.categories = {"Trabalho", "Casa"};
    return ctx;
}

ModelSettings settings(const std::string& url) {
    // A proxy set in the environment must not see the stub's traffic.
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    ModelSettings s;
    s.url = url;
    s.model = "nivo-test";
    s.api_key = key;
    // Short, because the slow-answer case waits it out in full; that case also expects "500 ms" in
    // its log line.
    s.timeout = std::chrono::milliseconds(500);
    return s;
}

// A chat-completions response whose message carries `content`.
std::string completion(const std::string& content) {
    // The answer travels as a string inside the response, so JSON content is encoded twice and the
    // client has to parse twice.
    return json{
        {"id", "x"},
        {"choices", json::array({{{"index", 0},
                                  {"message", {{"role", "assistant"}, {"content", content}}},
                                  {"finish_reason", "stop"}}})}}
        .dump();
}

// An answer that passes every check. The failure cases each start from it and break one thing, so
// the reason logged can only come from that change. The start is local time without an offset.
json good_answer() {
    return {{"answer", "Anotei a reunião para amanhã às 15h."},
            {"tasks", json::array({{{"title", "Reunião com cliente"},
                                    {"group", "Trabalho"},
                                    {"type", "standard"},
                                    {"estimate", 60},
                                    {"start", "2025-03-13T15:00"}}})},
            {"suggestedReplies", json::array({"O que tenho hoje?"})}};
}

struct Logged {
    std::vector<std::string> lines;
    // The returned function points back at this object, so the object must outlive it. Each line
    // is copied into a string because a view may not last beyond the call.
    LogLine sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

// Names a day, an hour and a length, so the offline reply it is compared with has something to get
// wrong.
const std::string message = "reunião com cliente amanhã às 15h por 1h";

TEST(ModelClient, UsesAValidAnswerAndSendsTheSchema) {
    StubEndpoint stub({200, completion(good_answer().dump())});
    Logged log;
    const AssistantContext ctx = context(Mode::direct);
    const AssistantReply r =
        analyze_with_model(message, ctx, settings(stub.url("/v1")), log.sink());

    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(r.source, ReplySource::model);
    EXPECT_EQ(r.text, "Anotei a reunião para amanhã às 15h.");
    ASSERT_EQ(r.tasks.size(), 1u);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(r.tasks[0].draft, (TaskDraft{"Reunião com cliente", "Trabalho", "standard", 60}));
    ASSERT_TRUE(r.tasks[0].start);
    // 15:00 in São Paulo, three hours behind UTC, is 18:00 UTC.
    EXPECT_EQ(format_instant(r.tasks[0].start->at), "2025-03-13T18:00:00.000Z");
    EXPECT_EQ(r.suggested_replies, std::vector<std::string>{"O que tenho hoje?"});

    const std::vector<Captured> requests = stub.requests();
    // Exactly one request also shows that nothing is retried. ASSERT stops the test here, before
    // requests[0] could be read from an empty list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/v1/chat/completions");
    EXPECT_EQ(requests[0].authorization, std::string("Bearer ") + key);
    EXPECT_EQ(requests[0].content_type, "application/json");
    const json body = json::parse(requests[0].body);
    EXPECT_EQ(body["model"], "nivo-test");
    EXPECT_EQ(body["response_format"]["type"], "json_schema");
    const json& schema = body["response_format"]["json_schema"]["schema"];
    // The request carries the reduced schema, not the full one that the answer's own schema
    // function returns.
    EXPECT_EQ(schema, schema_for_request(model_answer_schema()));
    EXPECT_EQ(body["response_format"]["json_schema"]["strict"], true);
    EXPECT_FALSE(body.contains("temperature"));
    // The second message holds the user's data as JSON text, so it needs a parse of its own.
    const json sent = json::parse(body["messages"][1]["content"].get<std::string>());
    EXPECT_EQ(sent["message"], message);
    EXPECT_EQ(sent["mode"], "direct");
    // The clock is sent as local time: 16:00 UTC less three hours.
    EXPECT_EQ(sent["now"], "2025-03-12T13:00");
    EXPECT_EQ(sent["weekday"], "quarta-feira");
    EXPECT_EQ(sent["timeZone"], "America/Sao_Paulo");
    EXPECT_EQ(sent["categories"], json::array({"Trabalho", "Casa"}));
}

TEST(ModelClient, WhatThePersonTaughtDecidesTheModelsGroups) {
    // The model files the task under "Geral", while the person's learned word "podar" belongs to
    // "Casa". The word occurs in the title, so the learned category has to win.
    json answer = good_answer();
    answer["tasks"] = json::array({{{"title", "Podar a cerca viva"},
                                    {"group", "Geral"},
                                    {"type", "standard"},
                                    {"estimate", nullptr},
                                    {"start", nullptr}}});
    StubEndpoint stub({200, completion(answer.dump())});
    AssistantContext ctx = context(Mode::preview);
    // "roseira" isn't in the message; it is there to show that the request carries the learned
    // words without filtering them.
    ctx.learned_categories = {{"podar", "Casa"}, {"roseira", "Casa"}};
    Logged log;
    const AssistantReply r =
        analyze_with_model("podar a cerca viva", ctx, settings(stub.url("/v1")), log.sink());

    EXPECT_EQ(r.source, ReplySource::model);
    ASSERT_EQ(r.tasks.size(), 1u);
    EXPECT_EQ(r.tasks[0].draft.group, "Casa");
    const std::vector<Captured> requests = stub.requests();
    ASSERT_EQ(requests.size(), 1u);
    const json body = json::parse(requests[0].body);
    const json sent = json::parse(body["messages"][1]["content"].get<std::string>());
    // nlohmann reads a list of pairs that start with strings as an object, so this compares with
    // {"podar": "Casa", "roseira": "Casa"} and not with nested arrays.
    EXPECT_EQ(sent["learnedCategories"], (json{{"podar", "Casa"}, {"roseira", "Casa"}}));
}

// Also covers an empty log function, which has to be accepted.
TEST(ModelClient, UsesAFullEndpointUrlAsItIs) {
    StubEndpoint stub({200, completion(good_answer().dump())});
    const AssistantReply r = analyze_with_model(message, context(Mode::preview),
                                                settings(stub.url("/custom/chat/completions")), {});
    EXPECT_EQ(r.source, ReplySource::model);
    ASSERT_EQ(stub.requests().size(), 1u);
    EXPECT_EQ(stub.requests()[0].target, "/custom/chat/completions");
    // Preview mode proposes drafts only: the model's start is not kept.
    EXPECT_FALSE(r.tasks.at(0).start);
}

// The byte FF never occurs in valid UTF-8. It has to reach the model as U+FFFD, with the letters
// around it kept, and must not make building the request fail.
TEST(ModelClient, SendsBrokenUtf8Replaced) {
    StubEndpoint stub({200, completion(good_answer().dump())});
    const AssistantReply r =
        analyze_with_model("comprar p\xFFo", context(Mode::preview), settings(stub.url("/v1")), {});
    EXPECT_EQ(r.source, ReplySource::model);
    ASSERT_EQ(stub.requests().size(), 1u);
    const json body = json::parse(stub.requests()[0].body);
    const json sent = json::parse(body["messages"][1]["content"].get<std::string>());
    EXPECT_EQ(sent["message"], "comprar p\uFFFDo");
}

TEST(ModelClient, FallsBackToTheOfflineEngineOnAnyFailure) {
    json wrong_type = good_answer();
    // Only "standard" and "quick" are allowed.
    wrong_type["tasks"][0]["type"] = "urgent";
    json four_replies = good_answer();
    // The schema sent to the model has no maxItems, so a model may well return too many; the check
    // on the reply has to catch it.
    four_replies["suggestedReplies"] = json::array({"a", "b", "c", "d"});
    json missing = good_answer();
    // An estimate may be null but not absent, so erasing the key is an error where null would
    // pass.
    missing["tasks"][0].erase("estimate");
    json extra = good_answer();
    extra["mood"] = "feliz";
    json no_date = good_answer();
    // Has the right shape but names no real day, so it gets past the schema and fails in the later
    // date check, with a reason of its own.
    no_date["tasks"][0]["start"] = "2025-02-30T10:00";
    json bad_hour = good_answer();
    bad_hour["tasks"][0]["start"] = "2025-03-13T25:00";
    json fraction = good_answer();
    // A number, but not a whole count of minutes.
    fraction["tasks"][0]["estimate"] = 30.5;

    // `reason` is a part of the expected log line, not the whole of it.
    const struct {
        std::string name;
        StubEndpoint::Response response;
        std::string reason;
    } cases[] = {
        {"bad JSON", {200, "{not json"}, "invalid JSON in the response"},
        {"no choices", {200, R"({"choices":[]})"}, "no message content"},
        {"content is prose",
         {200, completion("Claro! Separei suas tarefas.")},
         "invalid JSON in the answer"},
        {"unknown type", {200, completion(wrong_type.dump())}, "does not match the schema"},
        {"four replies", {200, completion(four_replies.dump())}, "does not match the schema"},
        {"missing field", {200, completion(missing.dump())}, "does not match the schema"},
        {"extra field", {200, completion(extra.dump())}, "does not match the schema"},
        {"fractional minutes", {200, completion(fraction.dump())}, "does not match the schema"},
        {"impossible date", {200, completion(no_date.dump())}, "date that does not exist"},
        {"impossible hour", {200, completion(bad_hour.dump())}, "date that does not exist"},
        {"server error", {500, R"({"error":"boom"})"}, "HTTP status 500"},
        {"unauthorised", {401, R"({"error":"bad key"})"}, "HTTP status 401"},
        {"redirect", {302, ""}, "HTTP status 302"},
        {"slow answer", {200, "", true}, "timed out after 500 ms"},
        {"huge answer", {200, std::string(2 << 20, ' ')}, "larger than 1 MiB"},
    };
    const AssistantContext ctx = context(Mode::direct);
    // Computed once without any model; each failing case must give exactly this reply, field for
    // field.
    const json offline = reply_to_json(analyze(message, ctx));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stub for each case, so requests and answers can't carry over. Leaving the loop
        // body destroys it, which also releases the hanging one.
        StubEndpoint stub(c.response);
        Logged log;
        const AssistantReply r =
            analyze_with_model(message, ctx, settings(stub.url("/v1/")), log.sink());
        EXPECT_EQ(r.source, ReplySource::offline);
        EXPECT_EQ(reply_to_json(r), offline);
        // Exactly one warning per failure. ASSERT leaves the whole test, so the cases after a
        // failed one don't run.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.lines[0].starts_with("Warning: assistant model failed (")) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        // The API key must not leak into the log, whatever the failure.
        EXPECT_EQ(log.lines[0].find(key), std::string::npos);
        EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
    }
}

TEST(ModelClient, FallsBackWhenNothingListens) {
    std::string url;
    {
        // A port that was free a moment ago and is closed now.
        net::io_context ioc;
        // The probe is closed at the end of this block, which frees the port. A connection to it
        // is then refused, so the log says "request failed" and not "timed out".
        tcp::acceptor probe(ioc, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
        url = "http://127.0.0.1:" + std::to_string(probe.local_endpoint().port());
    }
    Logged log;
    const AssistantReply r =
        analyze_with_model(message, context(Mode::preview), settings(url), log.sink());
    EXPECT_EQ(r.source, ReplySource::offline);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("request failed"), std::string::npos) << log.lines[0];
}

// The client limits curl to http and https, so curl turns the file URL down and it ends as an
// ordinary failed request.
TEST(ModelClient, RefusesSchemesOtherThanHttp) {
    Logged log;
    const AssistantReply r =
        analyze_with_model(message, context(Mode::preview), settings("file:///etc"), log.sink());
    EXPECT_EQ(r.source, ReplySource::offline);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("request failed"), std::string::npos) << log.lines[0];
}

// Default settings have an empty URL and model, so no request is tried. That is a normal way to
// run and not a failure, hence no warning.
TEST(ModelClient, WithoutSettingsAnswersOfflineQuietly) {
    Logged log;
    const AssistantReply r = analyze_with_model(message, context(Mode::preview), {}, log.sink());
    EXPECT_EQ(r.source, ReplySource::offline);
    EXPECT_FALSE(r.tasks.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST(SchemaForRequest, DropsOnlyTheBoundsStrictModesRefuse) {
    const json sent = schema_for_request(model_answer_schema());
    // Searching the dumped text finds a bound at any depth of the schema, without walking it.
    const std::string text = sent.dump();
    for (const char* bound : {"minLength", "pattern", "minimum", "maximum", "maxItems"}) {
        EXPECT_EQ(text.find(bound), std::string::npos) << bound;
    }
    const json& task = sent["properties"]["tasks"]["items"];
    // Dropping bounds must not loosen the rest: every field stays required, and one without a
    // value is sent as null, as the type of `start` below allows.
    EXPECT_EQ(task["required"], json::array({"title", "group", "type", "estimate", "start"}));
    EXPECT_EQ(task["additionalProperties"], false);
    EXPECT_EQ(task["properties"]["type"]["enum"], json::array({"standard", "quick"}));
    EXPECT_EQ(task["properties"]["start"]["type"], json::array({"string", "null"}));
}

// Covers both kinds of URL, each with and without a trailing slash. The last case fails if the
// ending is compared before the slash is cut, since the path would then appear twice.
TEST(ChatCompletionsUrl, AppendsThePathToABaseUrlOnly) {
    EXPECT_EQ(chat_completions_url("https://api.example.com/v1"),
              "https://api.example.com/v1/chat/completions");
    EXPECT_EQ(chat_completions_url("https://api.example.com/v1/"),
              "https://api.example.com/v1/chat/completions");
    EXPECT_EQ(chat_completions_url("http://127.0.0.1:8080/v1/chat/completions"),
              "http://127.0.0.1:8080/v1/chat/completions");
    EXPECT_EQ(chat_completions_url("http://127.0.0.1:8080/v1/chat/completions/"),
              "http://127.0.0.1:8080/v1/chat/completions");
}

}  // namespace
}  // namespace velmirano::assistant

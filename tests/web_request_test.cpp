/*
 * Drives web requests against a local test server and checks what a caller sees of each one: its
 * error, status, address and body. A request started with WebRequest::Get makes no progress until
 * engine frames run, so a test either calls Fetch and reads a finished request, or keeps the
 * handle and runs the frames itself. The client's in-flight count and the server's list of
 * recorded requests show what happened behind the handle. The last tests need neither server nor
 * engine and run tables of input through the image check and JsonReader.
 */
#include "platform/services/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/core/app_settings.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/json_reader.h"
#include "platform/services/web_client.h"
#include "tests/pomvex_server_test.h"

namespace {

using platform::JsonReader;
using platform::WebClient;
using platform::WebRequest;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A loopback port that nothing listens on: bound, then closed again.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the kernel picks a free port, and getsockname must
    // read back which one it chose.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class WebRequestTest : public PomvexServerTest {
protected:
    WebClient& client() { return engine().Module<WebClient>(); }
};

TEST_F(WebRequestTest, SuccessfulGetGivesTheBodyAsTextAndBytes) {
    const auto request = Fetch(Url("/api/accounturl/GH1"));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->url(), Url("/api/accounturl/GH1"));
    EXPECT_EQ(JsonReader::ReadString(request->text(), "url"),
              "https://play.example/store/apps/dev?id=GH1");
    ASSERT_EQ(request->bytes().size(), request->text().size());
    EXPECT_EQ(request->bytes().front(), '{');
    // A finished request no longer counts as in flight, even though the test still holds its
    // handle.
    EXPECT_EQ(client().inFlightCount(), 0u);
}

TEST_F(WebRequestTest, RequestIsDoneOnlyAfterAFrameHasRun) {
    const auto request = WebRequest::Get(Url("/api/accounturl/GH1"));
    // Get returns before any frame has run, so the request is already counted by the client but
    // cannot be finished yet.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(client().inFlightCount(), 1u);
    EXPECT_TRUE(RunFramesUntil([&] { return request->isDone(); }));
}

TEST_F(WebRequestTest, SchemeIsCaseInsensitive) {
    // Cutting four characters removes the lower-case scheme, so only its spelling changes and the
    // rest of the address stays the same.
    EXPECT_EQ(Fetch("HTTP" + Url("/api/accounturl/K").substr(4))->error(), "");
}

// A status such as 404 fills error() as well as responseCode(), so callers can detect failure by
// checking error() alone.
TEST_F(WebRequestTest, HttpErrorStatusesReadAsTheirStatusLine) {
    const struct {
        const char* path;
        long code;
        const char* error;
    } cases[] = {
        {"/fault/404/api/startscreen/K/eng/", 404, "HTTP/1.1 404 Not Found"},
        {"/fault/500/api/startscreen/K/eng/", 500, "HTTP/1.1 500 Internal Server Error"},
        {"/no/such/endpoint", 404, "HTTP/1.1 404 Not Found"},
    };
    for (const auto& c : cases) {
        const auto request = Fetch(Url(c.path));
        EXPECT_EQ(request->responseCode(), c.code) << c.path;
        EXPECT_EQ(request->error(), c.error) << c.path;
    }
}

// The limit in the message, 4194304, is 4 * 1024 * 1024 and applies here without the test setting
// one. A body that breaks it is dropped whole: text() is empty, not cut off at the limit.
TEST_F(WebRequestTest, BodyAboveTheCapEndsTheRequestWithAnError) {
    for (const char* mode : {"oversized", "oversized-stream"}) {
        const auto request = Fetch(Url("/fault/") + mode + "/api/startscreen/K/eng/");
        EXPECT_EQ(request->error(), "Response body larger than 4194304 bytes") << mode;
        EXPECT_THAT(request->text(), IsEmpty()) << mode;
    }
}

TEST_F(WebRequestTest, BodyCapComesFromTheSettings) {
    const std::string url = Url("/api/accounturl/GH1");
    // Both sizes are measured before the setting changes, because later fetches are already
    // subject to the new cap. The cap is inclusive: with a 60-byte body, a cap of 60 succeeds and
    // a cap of 59 fails. Each change applies to the next request without restarting the engine.
    const std::string size = std::to_string(Fetch(url)->text().size());
    const std::string oneLess = std::to_string(Fetch(url)->text().size() - 1);
    engine().appSettings().Set("web.maxBodyBytes", size);
    EXPECT_EQ(Fetch(url)->error(), "");
    engine().appSettings().Set("web.maxBodyBytes", oneLess);
    EXPECT_EQ(Fetch(url)->error(), "Response body larger than " + oneLess + " bytes");
}

TEST_F(WebRequestTest, RefusedConnectionIsAnError) {
    const auto request = Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api/x");
    EXPECT_THAT(request->error(), Not(IsEmpty()));
    // No HTTP answer arrived, so the code stays 0, which tells a failed connection apart from an
    // error status.
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, OtherSchemesAreRefusedAtOnce) {
    // The last entries probe the edges of the scheme check: an empty address, one with no scheme,
    // one that merely begins with "http", and one with a leading space, which is not trimmed.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/x",
                            "data:text/plain,hello", "javascript:alert(1)", "", "127.0.0.1/x",
                            "httpx://127.0.0.1/", " http://127.0.0.1/"}) {
        const auto request = WebRequest::Get(url);
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_EQ(request->error(), "Only http and https addresses can be requested") << url;
        EXPECT_THAT(request->text(), IsEmpty()) << url;
    }
    // Refused requests finish inside Get without a frame and never join the in-flight count.
    EXPECT_EQ(client().inFlightCount(), 0u);
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToFiveAndOnlyToWebAddresses) {
    const auto followed = Fetch(Url("/redirect?to=/api/accounturl/R"));
    EXPECT_EQ(followed->error(), "");
    EXPECT_EQ(JsonReader::ReadString(followed->text(), "url"),
              "https://play.example/store/apps/dev?id=R");

    // The first address is http and passes the check made in Get, so the file target has to be
    // refused while the redirect is being followed.
    const auto toFile = Fetch(Url("/redirect?to=file:///etc/passwd"));
    EXPECT_THAT(toFile->error(), Not(IsEmpty()));
    EXPECT_THAT(toFile->text(), IsEmpty());

    // The fetches above are already in the server's record, so only the growth from here on is
    // compared.
    const std::size_t before = RecordedRequests().size();
    const auto endless = Fetch(Url("/loop/0"));
    EXPECT_THAT(endless->error(), Not(IsEmpty()));
    EXPECT_EQ(RecordedRequests().size() - before, 6u);  // the first request and five redirects
}

TEST_F(WebRequestTest, UnreachableNetworkRefusesAtOnce) {
    engine().device().SetNetworkReachable(false);
    const auto request = WebRequest::Get(Url("/api/accounturl/GH1"));
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Network is unreachable");
    // These frames would give a wrongly queued request the chance to go out; the empty record
    // shows that nothing was sent.
    RunFrames(5);
    EXPECT_THAT(RecordedRequests(), IsEmpty());

    // Reachability is looked at for each new request, so the same engine works again once the
    // network is back.
    engine().device().SetNetworkReachable(true);
    EXPECT_EQ(Fetch(Url("/api/accounturl/GH1"))->error(), "");
}

TEST_F(WebRequestTest, HangingRequestLetsFramesRunAndIsCancelledWithTheEngine) {
    const auto request = WebRequest::Get(Url("/fault/hang/api/startscreen/K/eng/"));
    // Waiting until the server has recorded the request makes sure it is hanging on the answer,
    // not still waiting to be sent.
    EXPECT_TRUE(RunFramesUntil([] { return !RecordedRequests().empty(); }));
    const int frameBefore = engine().clock().frameCount();
    RunFrames(30);
    EXPECT_EQ(engine().clock().frameCount(), frameBefore + 30);
    EXPECT_FALSE(request->isDone());

    ShutDownEngine();
    // The handle outlives the engine. Shutdown finishes the request with an error, so code that
    // polls isDone() is not left waiting forever.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request cancelled");
}

TEST_F(WebRequestTest, RequestWaitingForTheLibraryIsCancelledWithTheEngine) {
    // A client opens the library from the frame after its first request, which waits till then.
    const auto request = WebRequest::Get(Url("/api/games/CD/click/"));
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(client().inFlightCount(), 1u);
    // No frame has run, so unlike in the hanging case above, shutdown must finish a request that
    // has not yet been sent.
    ShutDownEngine();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request cancelled");
}

TEST_F(WebRequestTest, TotalTimeoutEndsAHangingRequest) {
    // The value is text and may be a fraction of a second. It is set before the request starts,
    // and the server's silence leaves the timeout to end it.
    engine().appSettings().Set("web.timeoutSeconds", "0.3");
    const auto request = Fetch(Url("/fault/hang/api/startscreen/K/eng/"));
    EXPECT_THAT(request->error(), HasSubstr("timed out"));
}

TEST_F(WebRequestTest, DroppedRequestStillReachesTheServer) {
    // The returned handle is discarded at once, so the request must stay alive without it. Get
    // counts it as in flight immediately, which keeps the wait below from ending before anything
    // was sent.
    WebRequest::Get(Url("/api/games/AB/click/"));
    EXPECT_TRUE(RunFramesUntil([&] { return client().inFlightCount() == 0; }));
    EXPECT_THAT(RecordedRequests(), ::testing::ElementsAre("GET /api/games/AB/click/"));
}

// Waits for a request the way game routines do.
class AccountFetcher : public platform::Component {
public:
    explicit AccountFetcher(std::string url) : url_(std::move(url)) {}
    // Empty until the routine has finished, then either the "url" field or the error text. It also
    // stays empty if the answer has no such string field.
    std::optional<std::string> result;

protected:
    void Start() override { StartCoroutine(Fetch()); }

private:
    // Runs as a member coroutine that reads url_ and writes result through this, so the component
    // has to outlive it.
    platform::Routine Fetch() {
        const auto request = WebRequest::Get(url_);
        // Capturing by reference is sound because request lives in the coroutine's frame, which
        // persists while the routine is suspended.
        co_await platform::WaitUntil([&request] { return request->isDone(); });
        result = request->error().empty() ? JsonReader::ReadString(request->text(), "url")
                                          : request->error();
    }
    std::string url_;
};

TEST_F(WebRequestTest, RoutineWaitsForTheAnswer) {
    auto& fetcher =
        engine().CreateObject("Fetcher").AddComponent<AccountFetcher>(Url("/api/accounturl/Q"));
    // Nothing here calls Start; running frames brings the component to life and then resumes its
    // routine until the answer is in.
    EXPECT_TRUE(RunFramesUntil([&] { return fetcher.result.has_value(); }));
    EXPECT_EQ(fetcher.result, "https://play.example/store/apps/dev?id=Q");
}

// A plain TEST has no fixture to create an engine. The address itself is acceptable, so the error
// comes from the absent engine alone.
TEST(WebRequestWithoutEngine, FailsAtOnce) {
    const auto request = WebRequest::Get("http://127.0.0.1/");
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "No engine is running");
}

TEST(WebRequestImage, RecognisesPictureFormatsByTheirStart) {
    // The PNG entry gives its length, 16, because its bytes contain zeros and a plain literal
    // would end at the first one. The JPEG and GIF entries do end there, so they are recognised
    // from 4 and 7 bytes.
    const struct {
        std::string bytes;
        bool image;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), true},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF", true},
        {"GIF87a\x01\0\x01\0", true},
        {"GIF89a\x01\0\x01\0", true},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", true},
        {"\xEF\xBB\xBF\n  <?xml version=\"1.0\"?>\n<!-- art -->\n<svg/>", true},
        {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"\"><svg/>", true},
        {"\x89PNG\r\n", false},
        {"GIF88a", false},
        {"<?xml version=\"1.0\"?><html><body>svg</body></html>", false},
        {"<html><svg/></html>", false},
        {"{\"caption\": \"<svg\"}", false},
        {"", false},
    };
    // For SVG, a byte order mark, white space, an XML declaration, comments and a doctype may come
    // first, but the root element must be svg. An svg tag inside HTML or a JSON string does not
    // count.
    for (const auto& c : cases) {
        EXPECT_EQ(WebRequest::LooksLikeImage(c.bytes), c.image) << c.bytes;
    }
}

TEST(JsonReaderTest, ReadsStringFieldsOfAnObject) {
    const struct {
        const char* json;
        const char* field;
        std::optional<std::string> value;
    } cases[] = {
        {R"({"caption": "Play", "url": "https://x"})", "caption", "Play"},
        {R"({"caption": "Play", "url": "https://x"})", "url", "https://x"},
        {R"({"caption": "Играй\u0021"})", "caption", "Играй!"},
        {R"({"caption": ""})", "caption", ""},
        {R"({"caption": "Play"})", "image", std::nullopt},
        {R"({"caption": 5})", "caption", std::nullopt},
        {R"({"caption": null})", "caption", std::nullopt},
        {R"({"caption": {"text": "Play"}})", "caption", std::nullopt},
        {R"({"outer": {"caption": "Play"}})", "caption", std::nullopt},
        {R"(["caption", "Play"])", "caption", std::nullopt},
        {R"("caption")", "caption", std::nullopt},
        {R"({"caption": "Play")", "caption", std::nullopt},
        {"<html>not json</html>", "caption", std::nullopt},
        {"", "caption", std::nullopt},
        {"{\"caption\": \"\xFF\xFE\"}", "caption", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonReader::ReadString(c.json, c.field), c.value) << c.json << " / " << c.field;
    }
}

TEST(JsonReaderTest, ParseAcceptsOnlyObjectsAndArrays) {
    EXPECT_TRUE(JsonReader::Parse(R"({"a": 1})").has_value());
    EXPECT_TRUE(JsonReader::Parse("[]").has_value());
    // The first four are valid JSON but bare values, which are refused as roots. The last shows
    // that nothing may follow the first complete value.
    for (const char* text : {"42", "\"text\"", "true", "null", "", "{", "ok", "{} {}"}) {
        EXPECT_FALSE(JsonReader::Parse(text).has_value()) << text;
    }
    // Nesting within the budget parses; deeper is refused before parsing (json_reader_test).
    const std::string deep =
        std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
    EXPECT_TRUE(JsonReader::Parse(deep).has_value());
    // Dropping one opening bracket leaves a closing one too many: at a depth of 3, "[[[]]]"
    // becomes "[[]]]". The refusal is therefore about balance, not depth.
    EXPECT_FALSE(JsonReader::Parse(deep.substr(1)).has_value());
}

TEST(JsonReaderTest, OneParseServesSeveralFields) {
    const auto reader = JsonReader::Parse(R"({"caption": "Play", "url": "https://x"})");
    // Must stop the test on failure, since the lines below dereference the optional. They read
    // from the one parsed result, whereas the two-argument ReadString takes the raw text each
    // time.
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->ReadString("caption"), "Play");
    EXPECT_EQ(reader->ReadString("url"), "https://x");
    EXPECT_EQ(reader->ReadString("image"), std::nullopt);
}

}  // namespace

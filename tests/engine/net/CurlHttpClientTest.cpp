// The libcurl client against real servers on loopback: each kind of answer and failure maps
// to one status or error, completions arrive through the frame, HTTPS verifies the peer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"

namespace {

using eng::HttpError;
using eng::HttpRequest;
using eng::HttpResponse;
using testnet::LoopbackServer;
using testnet::Tls;

// Gives each test its own World and the HTTP client that belongs to it. Callbacks run while the
// world's frames are stepped, so a test has to keep stepping frames to get its answer; blocking
// would leave it waiting.
class CurlClient : public testing::Test {
 protected:
  // The constructor body runs after the members are initialised, so world already exists here
  // although it is declared further down.
  CurlClient() { client = &eng::HttpClient::of(world); }

  // Sends `request` and steps frames until its answer is in.
  HttpResponse fetch(HttpRequest request) {
    std::optional<HttpResponse> got;
    client->send(std::move(request), [&](const HttpResponse& r) { got = r; });
    // gtest's ASSERT macros need a function that returns void, so this one records the failure and
    // goes on. The caller then gets a default response instead of an exception from an empty
    // optional.
    EXPECT_TRUE(testnet::pump(world, [&] { return got.has_value(); })) << "no answer";
    return got.value_or(HttpResponse{});
  }
  HttpResponse get(const std::string& url, int timeoutMs = 2000) {
    HttpRequest r;
    r.url = url;
    r.timeoutMs = timeoutMs;
    r.connectTimeoutMs = timeoutMs;
    // These two limits are what the table below runs into: 64 KiB is far less than the 10 MB body,
    // and a page that redirects to itself soon uses up 3 redirects.
    r.maxResponseBytes = 64 * 1024;
    r.maxRedirects = 3;
    r.caFile = testnet::kTestCa;
    return fetch(r);
  }

  eng::World world;
  eng::HttpClient* client = nullptr;
};

TEST_F(CurlClient, AnswersAndFailuresEachMapToOneOutcome) {
  LoopbackServer server;
  auto& s = server.http();
  s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
  s.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  s.Get("/throttled", [](const httplib::Request&, httplib::Response& res) {
    res.status = 429;
    res.set_header("Retry-After", "120");
  });
  s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(10 * 1024 * 1024, 'x'), "text/plain");
  });
  s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  s.Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
    // The test does not open the gate while the request is pending, so the client's 50 ms run out
    // first.
    server.gate.wait();
    res.set_content("late", "text/plain");
  });
  s.Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
      // Waits up to 5 ms for the gate and stops the stream once it opens. Data thus keeps arriving
      // well inside the 60 ms limit, which shows that the timeout covers the whole request and not
      // just a silent connection.
      if (server.gate.wait(std::chrono::milliseconds(5))) return false;
      sink.write("x", 1);  // a byte at a time, never finishing
      return true;
    });
  });
  server.start();

  struct Case {
    const char* what;
    std::string url;
    int timeoutMs;
    int status;
    HttpError error;
  };
  // A status from the server counts as an answer even when it is 429 or 500, so error stays None.
  // When the client itself gives up, status is 0, even for the large body, where the server had
  // replied normally.
  const Case cases[] = {
      {"200 with a body", server.url("/ok"), 2000, 200, HttpError::None},
      {"500", server.url("/error"), 2000, 500, HttpError::None},
      {"429", server.url("/throttled"), 2000, 429, HttpError::None},
      {"a body of 10 MB", server.url("/huge"), 2000, 0, HttpError::TooLarge},
      {"a redirect loop", server.url("/loop"), 2000, 0, HttpError::TooManyRedirects},
      {"no answer in time", server.url("/hold"), 50, 0, HttpError::Timeout},
      {"a slow trickle", server.url("/trickle"), 60, 0, HttpError::Timeout},
      {"a refused connection", "http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/", 2000, 0,
       HttpError::Connect},
      {"no URL", "", 2000, 0, HttpError::Offline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpResponse r = get(c.url, c.timeoutMs);
    EXPECT_EQ(r.status, c.status) << r.errorText;
    EXPECT_EQ(r.error, c.error) << eng::toString(r.error) << ": " << r.errorText;
    if (c.error != HttpError::None) {
      EXPECT_FALSE(r.errorText.empty());
    }
  }
  HttpResponse ok = get(server.url("/ok"));
  EXPECT_EQ(ok.body, "hello");
  HttpResponse throttled = get(server.url("/throttled"));
  // The server sent the name as Retry-After, so finding it in lower case shows that header lookup
  // ignores case. A missing header gives a null pointer, hence the ASSERT before it is read.
  ASSERT_NE(throttled.header("retry-after"), nullptr);
  EXPECT_EQ(*throttled.header("retry-after"), "120");
}

TEST_F(CurlClient, PostsTheBodyWithItsHeaders) {
  LoopbackServer server;
  // The handler fills these in before it answers, and they are read after fetch() has returned
  // with that answer.
  std::string body, type;
  server.http().Post("/v1/logs", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    type = req.get_header_value("Content-Type");
    res.set_content("{}", "application/json");
  });
  server.start();
  HttpRequest r;
  r.method = eng::HttpMethod::Post;
  r.url = server.url("/v1/logs");
  r.headers = {{"Content-Type", "application/json"}};
  r.body = R"({"resourceLogs":[]})";
  HttpResponse answer = fetch(r);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(body, r.body);
  EXPECT_EQ(type, "application/json");
}

// A caller that needs only the status asks for a bounded prefix: a long body is then no
// failure. Every request says what it is, unless it names itself.
TEST_F(CurlClient, ALongBodyCutToItsPrefixIsStillTheAnswerAndRequestsSayWhoTheyAre) {
  LoopbackServer server;
  std::string agents;
  server.http().Post("/v1/logs", [&](const httplib::Request& req, httplib::Response& res) {
    // Appending lets one comparison below check both requests and their order: first the default
    // agent, then the one named by the caller, which replaces the default and is not added to it.
    agents += req.get_header_value("User-Agent") + ";";
    res.set_content(std::string(3 * 1024 * 1024, 'x'), "application/json");
  });
  server.start();
  HttpRequest r;
  r.method = eng::HttpMethod::Post;
  r.url = server.url("/v1/logs");
  r.maxResponseBytes = 1000;
  // With this set, maxResponseBytes marks where the body is cut instead of the size at which the
  // request fails.
  r.cutLongBody = true;
  HttpResponse cut = fetch(r);
  EXPECT_TRUE(cut.success()) << eng::toString(cut.error) << ": " << cut.errorText;
  EXPECT_EQ(cut.body.size(), 1000u);
  EXPECT_TRUE(cut.bodyCut);

  r.cutLongBody = false;
  r.headers = {{"User-Agent", "probe/1"}};
  EXPECT_EQ(fetch(r).error, HttpError::TooLarge) << "without the cut, a long body still fails";
  EXPECT_EQ(agents, eng::userAgent() + ";probe/1;");
  EXPECT_TRUE(eng::userAgent().starts_with("tiptoe/")) << eng::userAgent();
}

// A collector's base URL keeps its query (a token) and gains the path before it.
TEST(UrlPath, TheSuffixJoinsThePathAndTheQueryStaysAQuery) {
  struct Case {
    const char* base;
    const char* expected;  // null: refused
  };
  // Slashes at the end of the path are dropped before the suffix is added, so /otlp// becomes
  // /otlp/v1/logs, and a path that already ends in the suffix is left alone. The query and
  // fragment are put back after the new path.
  const Case cases[] = {
      {"https://c.example", "https://c.example/v1/logs"},
      {"https://c.example/", "https://c.example/v1/logs"},
      {"https://c.example/otlp//", "https://c.example/otlp/v1/logs"},
      {"https://c.example/v1/logs", "https://c.example/v1/logs"},
      {"https://c.example/?x=1", "https://c.example/v1/logs?x=1"},
      {"http://127.0.0.1:4318/a?k=1&b=2#top", "http://127.0.0.1:4318/a/v1/logs?k=1&b=2#top"},
      {"ftp://c.example/", nullptr},
      {"not a url", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    auto url = eng::appendUrlPath(c.base, "/v1/logs");
    if (c.expected == nullptr) {
      ASSERT_FALSE(url);
      // A refusal must quote the URL it was given, so that a wrong setting can be found from the
      // message.
      EXPECT_NE(url.error().find(c.base), std::string::npos) << url.error();
    } else {
      ASSERT_TRUE(url) << url.error();
      EXPECT_EQ(url.value(), c.expected);
    }
  }
}

TEST_F(CurlClient, CompletionWaitsForAFrameAndACancelledOneNeverRuns) {
  LoopbackServer server;
  server.http().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
  server.start();
  bool ran = false, cancelledRan = false;
  HttpRequest r;
  r.url = server.url("/ok");
  client->send(r, [&](const HttpResponse&) { ran = true; });
  const auto cancelled = client->send(r, [&](const HttpResponse&) { cancelledRan = true; });
  client->cancel(cancelled);
  // No frame has been run since send(), so the callback cannot have been called yet, however fast
  // the server was.
  EXPECT_FALSE(ran) << "the answer came inside send()";
  // Two requests were sent; the cancelled one stops counting at once, without waiting for a frame.
  EXPECT_EQ(client->inFlight(), 1u);
  ASSERT_TRUE(testnet::pump(world, [&] { return ran; }));
  // Extra frames after the first answer give a cancelled callback time to arrive if it were still
  // queued.
  world.runFrames(3, 0.02);
  EXPECT_FALSE(cancelledRan);
  EXPECT_EQ(client->inFlight(), 0u);
}

TEST_F(CurlClient, HttpsVerifiesThePeerAgainstTheConfiguredCa) {
  // The servers differ in the authority that signed their certificates. get() names the test CA in
  // caFile, so the same request should pass on the first server and fail on the second.
  LoopbackServer trusted(Tls::TestCa), unknown(Tls::UnknownCa);
  for (auto* s : {&trusted, &unknown})
    s->http().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
  trusted.start();
  unknown.start();

  HttpResponse good = get(trusted.url("/ok"));
  EXPECT_EQ(good.status, 200) << good.errorText;
  EXPECT_EQ(good.body, "secure");

  HttpResponse bad = get(unknown.url("/ok"));
  EXPECT_EQ(bad.error, HttpError::Tls) << bad.errorText;
  EXPECT_EQ(bad.status, 0);

  // The name must match too: the certificate is for 127.0.0.1 and localhost only.
  HttpRequest wrongName;
  // The whole 127 block is loopback on Linux, so the request stays on this machine while using an
  // address the certificate does not list.
  wrongName.url = "https://127.0.0.2:" + std::to_string(trusted.port()) + "/ok";
  wrongName.caFile = testnet::kTestCa;
  wrongName.timeoutMs = 2000;
  HttpResponse misnamed = fetch(wrongName);
  EXPECT_NE(misnamed.error, HttpError::None);
}

// libcurl and its TLS stack are loaded by the first request that has a URL, not at start-up.
TEST_F(CurlClient, LibcurlIsLoadedOnlyByARequestWithAUrl) {
  auto loaded = [] {
    // With RTLD_NOLOAD, dlopen returns null unless the library is already in the process, so
    // asking the question does not load it.
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (h != nullptr) dlclose(h);  // drops only the reference NOLOAD took
    return h != nullptr;
  };
  // Run alone (as ctest runs each test) nothing else can have loaded it.
  if (loaded()) {
    // If this is the one test selected to run, no other test can have loaded the library, and
    // finding it here is a failure. With more tests selected the cause cannot be told, so the test
    // is skipped.
    ASSERT_GT(testing::UnitTest::GetInstance()->test_to_run_count(), 1) << "libcurl was loaded at start-up";
    GTEST_SKIP() << "an earlier test in this process loaded libcurl";
  }
  // The URL is left empty, and the Offline answer still arrives through a frame like any other.
  HttpRequest offline;
  EXPECT_EQ(fetch(offline).error, HttpError::Offline);
  EXPECT_FALSE(loaded()) << "a request without a URL loaded libcurl";

  LoopbackServer server;
  server.http().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
  server.start();
  EXPECT_EQ(get(server.url("/ok")).status, 200);
  EXPECT_TRUE(loaded());
}

TEST(RetryAfter, ReadsSecondsAndDates) {
  const double now = 1'700'000'000;  // 2023-11-14T22:13:20Z
  EXPECT_EQ(eng::parseRetryAfter("120", now), 120.0);
  EXPECT_EQ(eng::parseRetryAfter(" 0 ", now), 0.0);
  // A date is turned into seconds from now: 22:15:20 is 120 s after 22:13:20. A date already past
  // gives 0, not a negative wait.
  EXPECT_EQ(eng::parseRetryAfter("Tue, 14 Nov 2023 22:15:20 GMT", now), 120.0);
  EXPECT_EQ(eng::parseRetryAfter("Mon, 13 Nov 2023 00:00:00 GMT", now), 0.0);  // in the past
  // Text that is neither a date nor a non-negative number gives an empty result, which callers can
  // tell apart from 0, a permission to retry at once.
  EXPECT_FALSE(eng::parseRetryAfter("", now));
  EXPECT_FALSE(eng::parseRetryAfter("soon", now));
  EXPECT_FALSE(eng::parseRetryAfter("-5", now));
}

}  // namespace

// The analytics upload against loopback collectors: batches in OTLP JSON, events marked sent
// only after a 2xx, retries with backoff that honour Retry-After, a collector that fails
// every other batch or cuts its answer short, and the queue's cap.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/analytics/EventUploader.h"
#include "support/LoopbackServer.h"

namespace {

namespace analytics = sdk::analytics;
using testnet::LoopbackServer;

// Takes OTLP log batches and remembers every record's sequence number (with repeats).
class Collector {
 public:
  // The handler has to be registered before the server starts, which the fixture's constructor
  // sees to. Its checks run in a fixed order: scripted failures, parsing, size, refused ids. Only
  // a batch that passes all of them is recorded.
  explicit Collector(LoopbackServer& server) {
    server.http().Post("/v1/logs", [this](const httplib::Request& req, httplib::Response& res) {
      // Held for the whole handler, because the server answers on a pool of threads and every
      // branch below touches shared members.
      std::lock_guard lock(mutex);
      ++requests;
      // Numbers requests from 1 and counts failed ones too, so `failEveryOther` hits requests 2,
      // 4, 6, while `throttleFirst` and `cutShort` hit only the first.
      const int n = requests;
      if (failEveryOther && n % 2 == 0) {
        res.status = 503;
        return;
      }
      if (throttleFirst && n == 1) {
        res.status = 429;
        res.set_header("Retry-After", "7");
        return;
      }
      // Exceptions are off, so a malformed body comes back as a discarded value and is answered
      // 400.
      auto body = nlohmann::json::parse(req.body, nullptr, false);
      if (body.is_discarded()) {
        res.status = 400;
        return;
      }
      // Kept as "key=value" only when the URL carries exactly one parameter; with none or several
      // it is left empty.
      lastQuery = req.params.size() == 1 ? req.params.begin()->first + "=" + req.params.begin()->second : "";
      std::vector<std::int64_t> batch;
      // OTLP's JSON form writes 64-bit integers as strings, hence the `stoll` on `intValue` when
      // collecting the sequence numbers.
      for (const auto& rl : body["resourceLogs"])
        for (const auto& sl : rl["scopeLogs"])
          for (const auto& r : sl["logRecords"])
            for (const auto& a : r["attributes"])
              if (a["key"].get<std::string>() == "event.sequence") batch.push_back(std::stoll(a["value"]["intValue"].get<std::string>()));
      if (maxRecords > 0 && batch.size() > maxRecords) {
        res.status = 413;
        return;
      }
      // One refused id turns the whole batch away before anything is recorded, so its good
      // neighbours do not show up in `seen` until they arrive in another batch.
      for (std::int64_t id : batch)
        if (refuse.count(id) != 0) {
          res.status = 400;
          return;
        }
      // Recorded before the kind of 2xx is chosen: a batch whose answer is then cut short counts
      // as received here although the client cannot know it.
      lastBody = body;
      seen.insert(seen.end(), batch.begin(), batch.end());
      // JSON allows leading white space, so this is still a valid answer, only 2 MB and two bytes
      // long.
      if (longAnswer) {
        res.set_content(std::string(2 * 1024 * 1024, ' ') + "{}", "application/json");
        return;
      }
      if (cutShort && n == 1) {
        // 200 with a promised body that never comes: the client sees the connection drop.
        res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
          // One byte of the promised 100 is written, then returning false makes the server abandon
          // the response.
          sink.write("{", 1);
          return false;
        });
        return;
      }
      res.set_content("{}", "application/json");
    });
  }
  // Repeats collapse here; comparing its size with `received()` shows whether anything was
  // delivered twice.
  std::set<std::int64_t> unique() {
    std::lock_guard lock(mutex);
    return {seen.begin(), seen.end()};
  }
  std::size_t received() {
    std::lock_guard lock(mutex);
    return seen.size();
  }

  std::mutex mutex;
  int requests = 0;
  bool failEveryOther = false;
  bool throttleFirst = false;
  bool cutShort = false;
  bool longAnswer = false;           // 2 MB of body with every 2xx
  std::set<std::int64_t> refuse;     // a batch holding one of these is answered 400
  std::size_t maxRecords = 0;        // a batch of more is answered 413; 0: any size
  std::string lastQuery;
  // Sequence numbers in order of arrival, repeats included, from recorded batches only; 503, 429,
  // 413 and 400 answers add nothing.
  std::vector<std::int64_t> seen;
  // The last recorded batch, so after several uploads it shows only the final one.
  nlohmann::json lastBody;
};

class Upload : public testing::Test {
 protected:
  // `collector` registers its handler on `server` first, and only then does the server start
  // listening.
  Upload() : collector(server) { server.start(); }

  // Installs an uploader in the fixture's world. The waits are in seconds of world time, which
  // `until` steps by 0.1 s a frame, so a 30 s interval is about 300 frames and little real time.
  analytics::EventUploader& uploader(int batch = 4, const std::string& path = "/") {
    analytics::UploadSettings s;
    s.collectorUrl = server.url(path);
    s.batchSize = batch;
    s.intervalSeconds = 30;
    s.retryMinSeconds = 1;
    s.retryMaxSeconds = 8;
    s.timeoutMs = 2000;
    s.deviceId = "device-1";
    s.serviceVersion = "0.1.0";
    // A raw pointer: the fixture keeps ownership, and `world` is declared after `queue` so that it
    // is destroyed first.
    s.queue = queue.get();
    // The wall clock stands still; what moves in these tests is the world's time.
    s.clockMs = [] { return std::int64_t{1'700'000'000'000}; };
    return analytics::EventUploader::install(world, s);
  }
  void queueEvents(int n) {
    for (int i = 0; i < n; ++i) {
      // Names count from 0 but the queue's sequence numbers count from 1, so `level_8` carries
      // sequence 9. Timestamps are 1 ms apart, which lets a test recognise an event by its time.
      analytics::Event e{"analytics", "level_" + std::to_string(i), {{"score", double(i)}, {"mode", std::string("a")}},
                         1'700'000'000'000 + i};
      ASSERT_TRUE(queue->append(e));
    }
  }
  // Steps frames (each 0.1 s of the world's real time) until `done`, within a bound.
  bool until(const std::function<bool()>& done) { return testnet::pump(world, done, std::chrono::seconds(10), 0.1); }

  // Declaration order matters: `collector` takes a reference to `server`, so the server must be
  // constructed before it.
  LoopbackServer server;
  Collector collector;
  std::unique_ptr<analytics::EventQueue> queue = analytics::makeMemoryEventQueue();
  eng::World world;
};

TEST_F(Upload, BatchesGoOutAsOtlpLogsAndLeaveTheQueueOnlyWhenTaken) {
  queueEvents(10);
  auto& up = uploader(4);
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  EXPECT_EQ(collector.requests, 3) << "4 + 4 + 2";
  EXPECT_EQ(collector.unique().size(), 10u);
  EXPECT_EQ(queue->stats().sent, 10);
  EXPECT_EQ(up.state().batches, 3);

  // The third batch holds the last two events, so its first record is `level_8`: 1'700'000'000'008
  // ms, written as nanoseconds with six more zeros.
  const auto& resource = collector.lastBody["resourceLogs"][0]["resource"]["attributes"];
  EXPECT_EQ(resource[2]["key"], "device.id");
  EXPECT_EQ(resource[2]["value"]["stringValue"], "device-1");
  const auto& record = collector.lastBody["resourceLogs"][0]["scopeLogs"][0]["logRecords"][0];
  EXPECT_EQ(record["body"]["stringValue"], "level_8");
  EXPECT_EQ(record["timeUnixNano"], "1700000000008000000");
  // Collected by key so the checks do not depend on the order of a record's attributes.
  std::map<std::string, nlohmann::json> attributes;
  for (const auto& a : record["attributes"]) attributes[a["key"]] = a["value"];
  EXPECT_EQ(attributes["event.name"]["stringValue"], "level_8");
  EXPECT_EQ(attributes["event.sequence"]["intValue"], "9");
  EXPECT_EQ(attributes["session.id"]["stringValue"], queue->session());
  EXPECT_EQ(attributes["score"]["doubleValue"], 8.0);
  EXPECT_EQ(attributes["mode"]["stringValue"], "a");

  // New events wait for the interval, then go.
  queueEvents(1);
  // Ten frames are 1 s of world time, far short of the 30 s interval, so the request count must
  // not move yet.
  world.runFrames(10, 0.1);
  EXPECT_EQ(collector.requests, 3);
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  EXPECT_EQ(collector.requests, 4);
}

TEST_F(Upload, FailedBatchesComeAgainAfterABackoffAndAreCountedAsRetries) {
  collector.failEveryOther = true;
  queueEvents(8);
  auto& up = uploader(2);
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  EXPECT_EQ(collector.unique().size(), 8u);
  // Eight events in pairs need four successes. With every even request failing, the run is 1
  // taken, 2 failed, 3 taken, and so on up to 7 taken.
  EXPECT_EQ(up.state().retries, 3) << "requests 2, 4 and 6 failed";
  EXPECT_EQ(up.state().failures, 0);
  EXPECT_EQ(up.state().batches, 4);
}

TEST_F(Upload, ARetryAfterIsHonoured) {
  collector.throttleFirst = true;
  queueEvents(1);
  auto& up = uploader();
  ASSERT_TRUE(until([&] { return up.state().retries == 1; }));
  // Read once the retry has been counted, so the wait is measured from when the uploader learned
  // of the 429.
  const double throttledAt = world.time().realtimeSinceStartup;
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  // The settings start the backoff at 1 s, so a wait of 7 s can only come from the header.
  EXPECT_GE(world.time().realtimeSinceStartup - throttledAt, 7.0) << "came back before the Retry-After";
  EXPECT_EQ(collector.requests, 2);
}

TEST_F(Upload, AnAnswerCutShortKeepsTheEventsSoTheyComeAgain) {
  collector.cutShort = true;
  queueEvents(3);
  auto& up = uploader(10);
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  EXPECT_EQ(up.state().retries, 1);
  EXPECT_EQ(collector.received(), 6u) << "every event twice";
  EXPECT_EQ(collector.unique().size(), 3u) << "the sequence numbers tell the copies apart";
}

// One event the collector refuses as malformed costs only itself: the batch is halved down to
// it, it is dropped and counted, and every event around it is delivered.
TEST_F(Upload, ARefusedEventIsFoundByHalvingAndOnlyItIsDropped) {
  // Sequence numbers, not names: these are `level_4` and `level_10`. In a first batch of 1 to 8,
  // halving closes in on 5 through refused batches of 8, 4, 2 and finally 1.
  collector.refuse = {5, 11};
  queueEvents(16);
  auto& up = uploader(8);
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  std::set<std::int64_t> expected;
  for (std::int64_t i = 1; i <= 16; ++i)
    if (i != 5 && i != 11) expected.insert(i);
  EXPECT_EQ(collector.unique(), expected);
  EXPECT_EQ(queue->stats().rejected, 2);
  // Fourteen sent and two rejected account for all 16; the set compared above would not reveal an
  // event delivered twice.
  EXPECT_EQ(queue->stats().sent, 14);
  EXPECT_EQ(up.state().rejectedThisRun, 2);
  EXPECT_EQ(up.state().retries, 0) << "a refusal is not a failure to back off from";
  // An upper bound rather than an exact count, since the number of requests depends on how the
  // batches fall around the two refused events.
  EXPECT_LE(collector.requests, 20);
}

// A batch too large for the collector is split until it fits, and the smaller size holds.
TEST_F(Upload, ATooLargeBatchIsSplitUntilItIsTaken) {
  collector.maxRecords = 3;
  queueEvents(10);
  auto& up = uploader(10);
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  EXPECT_EQ(collector.unique().size(), 10u);
  EXPECT_EQ(queue->stats().rejected, 0);
  // Halving rounds down: 10 and 5 are answered 413, and 5 / 2 gives 2, which is within the
  // collector's limit of 3.
  EXPECT_EQ(up.state().batchLimit, 2) << "10, 5, then 2 fit";
  EXPECT_EQ(up.state().retries, 0);
}

// A 2xx is a success however long its body: the same batch is not sent again.
TEST_F(Upload, ATakenBatchWithALongAnswerIsNotSentAgain) {
  collector.longAnswer = true;
  queueEvents(3);
  auto& up = uploader(10);
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  EXPECT_EQ(collector.requests, 1);
  EXPECT_EQ(up.state().retries, 0) << up.state().lastError;
}

// The queue's instance id rides on the resource, and a base URL's query stays a query.
TEST_F(Upload, TheResourceNamesTheQueueInstanceAndTheUrlKeepsItsQuery) {
  queueEvents(1);
  // The upload path has to go in front of the query. Appended after it, the request would miss the
  // `/v1/logs` handler and the queue would not drain.
  uploader(4, "/?token=abc");
  ASSERT_TRUE(until([&] { return queue->stats().queued == 0; }));
  EXPECT_EQ(collector.lastQuery, "token=abc");
  std::map<std::string, nlohmann::json> resource;
  for (const auto& a : collector.lastBody["resourceLogs"][0]["resource"]["attributes"]) resource[a["key"]] = a["value"];
  EXPECT_EQ(resource["service.instance.id"]["stringValue"], queue->instanceId());
  EXPECT_EQ(queue->instanceId().size(), 16u);
}

// Each kind of answer, read without throwing whatever its body holds.
TEST(UploadAnswer, EachAnswerHasOneVerdict) {
  using Kind = analytics::UploadVerdict::Kind;
  struct Case {
    const char* what;
    eng::HttpResponse answer;
    Kind kind;
    std::int64_t rejected;
  };
  // The order matters: the `Retry-After` checks after the loop pick the 429 and 503 cases by
  // index, 8 and 9. Insert new cases after those, or adjust the indexes.
  const Case cases[] = {
      {"200", eng::FakeHttpClient::answer(200, "{}"), Kind::Delivered, 0},
      {"204 with no body", eng::FakeHttpClient::answer(204, ""), Kind::Delivered, 0},
      {"a partial success",
       eng::FakeHttpClient::answer(200, R"({"partialSuccess":{"rejectedLogRecords":"2","errorMessage":"bad"}})"),
       Kind::Delivered, 2},
      {"a partial success as a number", eng::FakeHttpClient::answer(200, R"({"partialSuccess":{"rejectedLogRecords":3}})"),
       Kind::Delivered, 3},
      {"a partial success that is no count",
       eng::FakeHttpClient::answer(200, R"({"partialSuccess":{"rejectedLogRecords":"-1x"}})"), Kind::Delivered, 0},
      {"a body that is not JSON", eng::FakeHttpClient::answer(200, "ÿ<html>"), Kind::Delivered, 0},
      {"400", eng::FakeHttpClient::answer(400, "{}"), Kind::Refused, 0},
      {"413", eng::FakeHttpClient::answer(413, ""), Kind::Split, 0},
      {"429", eng::FakeHttpClient::answer(429, "", {{"retry-after", "7"}}), Kind::Retry, 0},
      {"503", eng::FakeHttpClient::answer(503, ""), Kind::Retry, 0},
      {"404", eng::FakeHttpClient::answer(404, ""), Kind::Retry, 0},
      {"no answer", eng::FakeHttpClient::failure(eng::HttpError::Timeout), Kind::Retry, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto v = analytics::readUploadAnswer(c.answer, 1'700'000'000);
    // Non-fatal checks, so one wrong verdict does not hide the cases after it; the trace names the
    // case that failed.
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.rejectedRecords, c.rejected);
  }
  // The header is given in lower case here and as `Retry-After` by the collector; both spellings
  // must be found.
  EXPECT_EQ(analytics::readUploadAnswer(cases[8].answer, 1'700'000'000).retryAfterSeconds, 7.0);
  // A negative value means the answer named no wait, which keeps it distinct from a wait of zero
  // seconds.
  EXPECT_LT(analytics::readUploadAnswer(cases[9].answer, 1'700'000'000).retryAfterSeconds, 0.0);
}

// A batch whose text is not UTF-8 (a queue of another make) is still sent as valid JSON.
TEST(UploadBody, TextThatIsNotUtf8IsWrittenReplaced) {
  analytics::QueuedEvent q;
  q.id = 1;
  // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that is missing its second
  // byte, so both the name and an attribute value are invalid.
  q.event = {"analytics", "a\xff", {{"p", std::string("\xc3")}}, 0};
  std::string body;
  // nlohmann's `dump` throws on invalid UTF-8 by default, so the text has to be replaced on the
  // way out.
  ASSERT_NO_THROW(body = analytics::EventUploader::otlpJson({q}, {}, "0000000000000001"));
  const auto parsed = nlohmann::json::parse(body, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded());
  // EF BF BD is U+FFFD, the replacement character, standing in for the single bad byte.
  EXPECT_EQ(parsed["resourceLogs"][0]["scopeLogs"][0]["logRecords"][0]["eventName"], "a\xEF\xBF\xBD");
}

TEST(UploadBackoff, DoublesUpToTheCap) {
  using U = analytics::EventUploader;
  EXPECT_EQ(U::backoff(0, 2, 600), 0);
  EXPECT_EQ(U::backoff(1, 2, 600), 2);
  EXPECT_EQ(U::backoff(2, 2, 600), 4);
  // The first retry waits the minimum and each further one doubles it: 2 * 2^8 = 512 at the ninth.
  // The tenth would be 1024, so the cap of 600 applies.
  EXPECT_EQ(U::backoff(9, 2, 600), 512);
  EXPECT_EQ(U::backoff(10, 2, 600), 600);
  // Doubling 999 times would overflow any integer, so a long outage must still come out at the
  // cap.
  EXPECT_EQ(U::backoff(1000, 2, 600), 600);
}

TEST(UploadOffline, WithoutACollectorNothingIsSentAndNothingIsLost) {
  auto queue = analytics::makeMemoryEventQueue();
  eng::World world;
  // The world owns the fake client; the plain pointer is kept only to read its request history
  // afterwards.
  auto* http = &static_cast<eng::FakeHttpClient&>(eng::HttpClient::install(world, std::make_unique<eng::FakeHttpClient>()));
  analytics::UploadSettings s;
  // `collectorUrl` is left unset, which is what makes this uploader an offline one.
  s.queue = queue.get();
  analytics::EventUploader::install(world, s);
  ASSERT_TRUE(queue->append({"analytics", "a", {}, 0}));
  world.runFrames(100, 0.1);
  EXPECT_TRUE(http->history().empty());
  EXPECT_EQ(queue->stats().queued, 1);
}

TEST(QueueCap, TheOldestUnsentEventsAreDroppedAndCounted) {
  auto queue = analytics::makeMemoryEventQueue();
  queue->setCapacity(3);
  // Appending to a full queue still succeeds: the newcomer is kept and the oldest goes, so e4
  // pushes out e1 and e5 pushes out e2.
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(queue->append({"analytics", "e" + std::to_string(i), {}, 0}));
  // Asks for more than the cap, so the three events returned are everything left unsent, oldest
  // first.
  auto unsent = queue->readUnsent(10).value();
  ASSERT_EQ(unsent.size(), 3u);
  EXPECT_EQ(unsent[0].event.name, "e3");
  EXPECT_EQ(queue->stats().dropped, 2);
  EXPECT_EQ(queue->stats().queued, 3);
}

}  // namespace

// The collector's answer to an analytics batch: a status, a Retry-After and a body. The input's
// first two bytes are the status (0 to 599, 0 for no answer at all), the text up to the first
// newline is the Retry-After value (none when empty) and the rest is the body. Whatever comes,
// the answer's verdict follows its status alone, and no event of the batch is lost: each is
// still queued, sent or rejected.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "sdk/analytics/EventUploader.h"

namespace {

namespace analytics = sdk::analytics;
using Kind = analytics::UploadVerdict::Kind;

Kind expectedKind(const eng::HttpResponse& r) {
  if (r.success()) return Kind::Delivered;
  if (r.answered() && r.status == 413) return Kind::Split;
  if (r.answered() && r.status == 400) return Kind::Refused;
  return Kind::Retry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  if (size < 2) return 0;
  const int status = ((data[0] << 8) | data[1]) % 600;
  const std::string rest = fuzz::text(data + 2, size - 2);
  const auto newline = rest.find('\n');
  const std::string retryAfter = newline == std::string::npos ? std::string() : rest.substr(0, newline);
  const std::string body = newline == std::string::npos ? rest : rest.substr(newline + 1);
  eng::HttpResponse answer = status == 0 ? eng::FakeHttpClient::failure(eng::HttpError::Protocol)
                                         : eng::FakeHttpClient::answer(status, body);
  if (!retryAfter.empty()) answer.headers.emplace_back("retry-after", retryAfter);

  const auto verdict = analytics::readUploadAnswer(answer, 1'700'000'000);
  fuzz::expect(verdict.kind == expectedKind(answer), "the status alone decides the verdict");
  fuzz::expect(verdict.retryAfterSeconds <= 86400, "a Retry-After is honoured up to a day");
  fuzz::expect(verdict.rejectedRecords >= 0, "a partial success rejects no negative count");

  // The same answer to a live batch of three.
  auto queue = analytics::makeMemoryEventQueue();
  for (int i = 0; i < 3; ++i) queue->append({"analytics", "e" + std::to_string(i), {{"p", std::string("v")}}, i});
  eng::World world;
  auto& http = static_cast<eng::FakeHttpClient&>(eng::HttpClient::install(world, std::make_unique<eng::FakeHttpClient>()));
  analytics::UploadSettings settings;
  settings.collectorUrl = "http://collector.invalid/";
  settings.batchSize = 3;
  settings.queue = queue.get();
  settings.clockMs = [] { return std::int64_t{1'700'000'000'000}; };
  auto& uploader = analytics::EventUploader::install(world, settings);
  world.runFrames(1, 0.1);
  fuzz::expect(http.respond(answer), "the batch is sent");
  world.runFrames(1, 0.1);
  const auto stats = queue->stats();
  fuzz::expect(stats.queued + stats.sent + stats.rejected == 3, "every event is queued, sent or rejected");
  fuzz::expect((verdict.kind == Kind::Delivered) == (stats.sent == 3), "a delivered batch is sent whole");
  fuzz::expect(stats.rejected == 0, "a batch of three is halved, never dropped");
  const bool halved = verdict.kind == Kind::Split || verdict.kind == Kind::Refused;
  fuzz::expect(uploader.state().inFlight == halved, "only a halved batch goes again at once");
  fuzz::expect(!halved || uploader.state().batchLimit == 1, "a refused batch of three goes again as one");
  return 0;
}

// The parts of HttpClient every backend shares: the world slot, the fake and null backends
// and the Retry-After reader.
#include "engine/net/HttpClient.h"

#ifndef __EMSCRIPTEN__
#include "CurlLibrary.h"
#endif

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace eng {

// Requests go through one client per world, and an answer reaches its callback only in
// afterUpdate, never from inside send. The fake client parks each request that has a URL until
// respond supplies an answer; the null client queues an offline failure at once. Both then move
// the finished entries to a ready list that the next afterUpdate empties. The free functions at
// the end turn a server's retry hint into seconds to wait and extend the path of a base URL, using
// libcurl or the browser.
const char* toString(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::Offline: return "offline";
    case HttpError::Timeout: return "timeout";
    case HttpError::Connect: return "connect";
    case HttpError::Tls: return "tls";
    case HttpError::TooLarge: return "too_large";
    case HttpError::TooManyRedirects: return "too_many_redirects";
    case HttpError::Protocol: return "protocol";
    case HttpError::Other: return "other";
  }
  // Reached only by a value that matches no enumerator above.
  return "other";
}

// The comparison is exact, so names must be stored in lower case and asked for in lower case. With
// duplicates the first wins. The pointer refers into headers and lasts only as long as that entry.
const std::string* HttpResponse::header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerName) return &value;
  return nullptr;
}

// The platform's backend is created only if the slot is empty, so a client installed before the
// first call here is the one returned.
HttpClient& HttpClient::of(World& world) {
  if (auto* c = world.service<HttpClient>()) return *c;
#ifdef __EMSCRIPTEN__
  return world.addService<HttpClient>(makeFetchHttpClient());
#else
  return world.addService<HttpClient>(makeCurlHttpClient());
#endif
}

HttpClient& HttpClient::install(World& world, std::unique_ptr<HttpClient> client) {
  // The service table keeps one entry per type; a second install takes over the slot and
  // the first client idles (its requests still complete, into their own callbacks).
  return world.addService<HttpClient>(std::move(client));
}

// --- Fake -----------------------------------------------------------------------------------

HttpRequestId FakeHttpClient::send(HttpRequest request, Done done) {
  const HttpRequestId id = next_++;
  // Copied before the request is moved below, so the history also holds requests without a URL and
  // ones cancelled later.
  history_.push_back(request);
  if (request.url.empty()) {
    ready_.push_back({id, std::move(done), failure(HttpError::Offline, "no URL configured")});
    return id;
  }
  // The request and its callback sit in separate lists, joined by id; respond and cancel must take
  // both out.
  waiting_.push_back({id, std::move(request)});
  dones_.push_back({id, std::move(done), {}});
  return id;
}

void FakeHttpClient::cancel(HttpRequestId id) {
  std::erase_if(waiting_, [id](const Pending& p) { return p.id == id; });
  std::erase_if(dones_, [id](const Entry& e) { return e.id == id; });
  std::erase_if(ready_, [id](const Entry& e) { return e.id == id; });
}

// Answers the oldest waiting request, and its callback runs at the next afterUpdate. After sends
// 1, 2 and 3 and a cancel of 2, two calls answer 1 and then 3.
bool FakeHttpClient::respond(HttpResponse response) {
  if (waiting_.empty()) return false;
  const HttpRequestId id = waiting_.front().id;
  waiting_.erase(waiting_.begin());
  auto it = std::find_if(dones_.begin(), dones_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == dones_.end()) return false;
  ready_.push_back({id, std::move(it->done), std::move(response)});
  dones_.erase(it);
  return true;
}

void FakeHttpClient::afterUpdate(World&) {
  // The batch is taken out first because a callback may call send, which can append to ready_;
  // such an entry waits for the next afterUpdate.
  auto ready = std::move(ready_);
  ready_.clear();
  for (auto& e : ready)
    if (e.done) e.done(e.response);
}

HttpResponse FakeHttpClient::answer(int status, std::string body, HttpHeaders headers) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

HttpResponse FakeHttpClient::failure(HttpError error, std::string text) {
  HttpResponse r;
  r.error = error;
  // An empty text falls back to the error's name, so a Timeout without text reads "timeout".
  r.errorText = text.empty() ? toString(error) : std::move(text);
  return r;
}

// --- Null -----------------------------------------------------------------------------------

namespace {

class NullHttpClient final : public HttpClient {
 public:
  // The request is never looked at: even one without a URL gets the "no network" answer.
  HttpRequestId send(HttpRequest, Done done) override {
    ready_.push_back({next_, std::move(done)});
    return next_++;
  }
  void cancel(HttpRequestId id) override {
    std::erase_if(ready_, [id](const auto& e) { return e.first == id; });
  }
  std::size_t inFlight() const override { return ready_.size(); }
  void afterUpdate(World&) override {
    auto ready = std::move(ready_);
    ready_.clear();
    const HttpResponse offline = FakeHttpClient::failure(HttpError::Offline, "no network");
    for (auto& [id, done] : ready)
      if (done) done(offline);
  }

 private:
  std::vector<std::pair<HttpRequestId, Done>> ready_;
  HttpRequestId next_ = 1;
};

}  // namespace

std::unique_ptr<HttpClient> makeNullHttpClient() { return std::make_unique<NullHttpClient>(); }

// --- Retry-After ------------------------------------------------------------------------------

#ifdef __EMSCRIPTEN__
double browserHttpDate(const std::string& text);
#endif

// Accepts a count of seconds or an HTTP date, and returns the seconds left from nowEpochSeconds.
// "120" gives 120; a date 90 seconds ahead gives 90.
std::optional<double> parseRetryAfter(std::string_view value, double nowEpochSeconds) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long long seconds = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // A count too large for long long still means a very long wait, so it becomes a huge number
    // instead of "no value".
    if (ec == std::errc::result_out_of_range) return 1e18;
    if (ec != std::errc()) return std::nullopt;
    return static_cast<double>(seconds);
  }
  // A string_view need not end in a null, which both date readers rely on.
  const std::string text(value);
#ifdef __EMSCRIPTEN__
  const double at = browserHttpDate(text);  // FetchHttpClient.cpp
#else
  const curl::Library* lib = curl::library();
  // Without libcurl only dates are lost; plain seconds have already returned above.
  if (lib == nullptr) return std::nullopt;
  const time_t at = lib->getdate(text.c_str(), nullptr);
#endif
  if (at == -1) return std::nullopt;
  // A date already past gives 0, not a negative wait.
  return std::max(0.0, static_cast<double>(at) - nowEpochSeconds);
}

}  // namespace eng

// --- URLs -------------------------------------------------------------------------------------

namespace eng {

#ifndef __EMSCRIPTEN__  // the web build reads URLs with the browser's URL (FetchHttpClient.cpp)
// Trailing slashes go first and the suffix is added only if missing, so with "/chat" the paths
// "/v1", "/v1/" and "/v1/chat/" all end as "/v1/chat". Only the path part is replaced, so a query
// in the base stays.
Result<std::string> appendUrlPath(const std::string& base, std::string_view suffix) {
  const curl::Library* lib = curl::library();
  if (lib == nullptr) return Result<std::string>::fail(base + ": cannot read URLs: " + curl::why());
  using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
  Url url(lib->url(), lib->url_cleanup);
  if (!url) return Result<std::string>::fail(base + ": cannot read URLs");
  // Flags of 0 make libcurl refuse text without a scheme instead of guessing one.
  if (lib->url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
    return Result<std::string>::fail("\"" + base + "\" is not a URL");
  char* scheme = nullptr;
  lib->url_get(url.get(), CURLUPART_SCHEME, &scheme, 0);
  const std::string s = scheme != nullptr ? scheme : "";
  // Strings from url_get belong to libcurl's allocator, so each is copied and then released with
  // its own free.
  lib->free(scheme);
  if (s != "http" && s != "https") return Result<std::string>::fail("\"" + base + "\" is not an http or https URL");
  char* rawPath = nullptr;
  lib->url_get(url.get(), CURLUPART_PATH, &rawPath, 0);
  std::string path = rawPath != nullptr ? rawPath : "";
  lib->free(rawPath);
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (!std::string_view(path).ends_with(suffix)) path += suffix;
  if (lib->url_set(url.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK)
    return Result<std::string>::fail("\"" + base + "\": cannot add " + std::string(suffix) + " to its path");
  char* full = nullptr;
  if (lib->url_get(url.get(), CURLUPART_URL, &full, 0) != CURLUE_OK || full == nullptr)
    return Result<std::string>::fail("\"" + base + "\": cannot build the URL");
  std::string out = full;
  lib->free(full);
  return out;
}
#endif

std::string userAgent() { return std::string("tiptoe/") + TIPTOE_VERSION; }

}  // namespace eng

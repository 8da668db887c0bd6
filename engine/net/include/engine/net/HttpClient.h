// HttpClient: web requests (GET and POST over HTTP and HTTPS) for the services that talk to
// the outside: remote configuration, the country lookup, the analytics upload.
//
// Contract: send() returns at once; the exchange runs off the main thread and its `done`
// runs on the main thread, in the afterUpdate phase of a later frame (never inside send()).
// A request with an empty URL is answered with HttpError::Offline the same way, so a run
// without endpoints takes exactly the path of one whose requests fail.
//
// Backends: the libcurl one (makeCurlHttpClient, what HttpClient::of installs), the null one
// (every request Offline) and FakeHttpClient, whose answers a test gives by hand. HTTPS is
// always verified, peer and host name, against the system's certificates or the request's
// CA file; there is no setting that turns that off.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace eng {

enum class HttpMethod { Get, Post };

enum class HttpError {
  None,              // an HTTP answer arrived (any status)
  Offline,           // no URL configured: nothing was sent
  Timeout,           // the connect or whole-exchange time-out passed
  Connect,           // refused, unreachable or the name did not resolve
  Tls,               // the certificate or the host name did not verify, or the handshake failed
  TooLarge,          // the answer's body passed maxResponseBytes
  TooManyRedirects,  // more than maxRedirects redirects
  Protocol,          // a malformed answer, or the peer closed the connection early
  Other,
};
const char* toString(HttpError error);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;                       // http:// or https://; empty: Offline
  HttpHeaders headers;                   // sent as given
  std::string body;                      // POST only
  int timeoutMs = 10000;                 // the whole exchange, redirects included
  int connectTimeoutMs = 5000;           // each connection's set-up
  std::size_t maxResponseBytes = 1 << 20;  // longer answers fail with TooLarge, unless:
  // Keep the first maxResponseBytes of a longer body and skip the rest: the answer is not a
  // failure, and HttpResponse::bodyCut says it was cut (for a caller that needs only the status).
  bool cutLongBody = false;
  int maxRedirects = 5;                  // 0: a redirect is returned as the answer
  std::string caFile;                    // PEM file of trusted roots; empty: the system's
};

struct HttpResponse {
  int status = 0;            // 0 when no HTTP answer arrived
  HttpHeaders headers;       // of the final answer; names in lower case
  std::string body;
  HttpError error = HttpError::None;
  std::string errorText;     // says what went wrong when error is not None
  bool bodyCut = false;      // the body is the first maxResponseBytes of a longer one
  bool answered() const { return error == HttpError::None; }
  bool success() const { return answered() && status >= 200 && status < 300; }
  // The first header of that name (give it in lower case), or null.
  const std::string* header(std::string_view lowerName) const;
};

using HttpRequestId = std::uint64_t;

class HttpClient : public WorldService {
 public:
  using Done = std::function<void(const HttpResponse&)>;

  // The world's client; installs the libcurl backend on first use.
  static HttpClient& of(World& world);
  // Replaces (or sets) the world's client; for tests and the driver, before anything sends.
  static HttpClient& install(World& world, std::unique_ptr<HttpClient> client);

  // Starts the exchange; `done` runs on the main thread in a later frame.
  virtual HttpRequestId send(HttpRequest request, Done done) = 0;
  // Drops a request still in flight: its `done` never runs.
  virtual void cancel(HttpRequestId id) = 0;
  // Requests sent whose `done` has not run yet.
  virtual std::size_t inFlight() const = 0;
};

std::unique_ptr<HttpClient> makeCurlHttpClient();
#ifdef __EMSCRIPTEN__
// The browser's fetch(), what HttpClient::of installs in the web build.
std::unique_ptr<HttpClient> makeFetchHttpClient();
#endif
std::unique_ptr<HttpClient> makeNullHttpClient();

// Answers by hand: requests wait in requests() until respond() (or respondAll()); the answer
// is delivered in the next afterUpdate, as a real client's would be.
class FakeHttpClient final : public HttpClient {
 public:
  struct Pending {
    HttpRequestId id;
    HttpRequest request;
  };
  HttpRequestId send(HttpRequest request, Done done) override;
  void cancel(HttpRequestId id) override;
  std::size_t inFlight() const override { return waiting_.size() + ready_.size(); }
  void afterUpdate(World&) override;

  const std::vector<Pending>& requests() const { return waiting_; }
  // Every request ever sent, oldest first.
  const std::vector<HttpRequest>& history() const { return history_; }
  // Answers the oldest waiting request (false when none waits).
  bool respond(HttpResponse response);
  static HttpResponse answer(int status, std::string body, HttpHeaders headers = {});
  static HttpResponse failure(HttpError error, std::string text = {});

 private:
  struct Entry {
    HttpRequestId id;
    Done done;
    HttpResponse response;
  };
  std::vector<Pending> waiting_;
  std::vector<Entry> dones_;  // callbacks of waiting requests, by id
  std::vector<Entry> ready_;
  std::vector<HttpRequest> history_;
  HttpRequestId next_ = 1;
};

// The wait a Retry-After header asks for, in seconds from `nowEpochSeconds`: delta seconds
// or an HTTP date. Empty for a value that is neither; never negative.
std::optional<double> parseRetryAfter(std::string_view value, double nowEpochSeconds);

// `base` (an http or https URL) with `suffix` added to its path unless the path ends with it
// already, its query and fragment kept where they belong ("https://c.example/a?k=1" and
// "/v1/logs" give "https://c.example/a/v1/logs?k=1"). Fails with one line for a base that is
// not an http or https URL.
Result<std::string> appendUrlPath(const std::string& base, std::string_view suffix);

// What every request says it is ("tiptoe/<version>") unless it sets its own User-Agent.
std::string userAgent();

}  // namespace eng

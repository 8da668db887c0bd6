// The browser's backend of HttpClient: the page's fetch() through Emscripten's fetch API. The
// browser runs the exchange and calls back on the main thread; the answer waits here for the
// next afterUpdate, as the contract asks. The browser follows redirects by itself and checks
// certificates against its own roots (a request's caFile has no meaning in a page), and a
// cross-origin request needs the server's CORS answer.
#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
#include <emscripten/fetch.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpClient.h"

// Seconds since 1970 of an HTTP date, or -1.
EM_JS(double, tiptoe_http_date, (const char* text), {
  const ms = Date.parse(UTF8ToString(text));
  return Number.isNaN(ms) ? -1 : Math.floor(ms / 1000);
});

// `base` with `suffix` added to its path (as appendUrlPath does); a malloc'd string, or null with
// the reason in *error: 1 not a URL, 2 not http or https.
EM_JS(char*, tiptoe_append_url_path, (const char* base, const char* suffix, int* error), {
  let url;
  try { url = new URL(UTF8ToString(base)); } catch (e) { HEAP32[error >> 2] = 1; return 0; }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') { HEAP32[error >> 2] = 2; return 0; }
  let path = url.pathname;
  while (path.endsWith('/')) path = path.slice(0, -1);
  const s = UTF8ToString(suffix);
  if (!path.endsWith(s)) path += s;
  url.pathname = path;
  const out = url.href;
  const n = lengthBytesUTF8(out) + 1;
  const p = _malloc(n);
  stringToUTF8(out, p, n);
  return p;
});

namespace eng {

double browserHttpDate(const std::string& text) { return tiptoe_http_date(text.c_str()); }

Result<std::string> appendUrlPath(const std::string& base, std::string_view suffix) {
  int error = 0;
  const std::string s(suffix);
  char* full = tiptoe_append_url_path(base.c_str(), s.c_str(), &error);
  if (full == nullptr)
    return Result<std::string>::fail(error == 2 ? "\"" + base + "\" is not an http or https URL"
                                                : "\"" + base + "\" is not a URL");
  std::string out = full;
  free(full);
  return out;
}

namespace {

class FetchHttpClient final : public HttpClient {
 public:
  ~FetchHttpClient() override {
    // The browser's callbacks still point at their Exchange: close every fetch still running.
    for (auto& [id, ex] : running_)
      if (ex->fetch) emscripten_fetch_close(ex->fetch);
  }

  HttpRequestId send(HttpRequest request, Done done) override {
    const HttpRequestId id = next_++;
    if (request.url.empty()) {
      ready_.push_back({id, std::move(done), FakeHttpClient::failure(HttpError::Offline, "no URL configured")});
      return id;
    }
    auto ex = std::make_unique<Exchange>();
    ex->owner = this;
    ex->id = id;
    ex->done = std::move(done);
    ex->request = std::move(request);
    for (const auto& [name, value] : ex->request.headers) {
      ex->headerText.push_back(name);
      ex->headerText.push_back(value);
    }
    for (const auto& s : ex->headerText) ex->headerPointers.push_back(s.c_str());
    ex->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s",
                  ex->request.method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(ex->request.timeoutMs, 1));
    attr.requestHeaders = ex->headerPointers.data();
    if (ex->request.method == HttpMethod::Post) {
      attr.requestData = ex->request.body.data();
      attr.requestDataSize = ex->request.body.size();
    }
    attr.userData = ex.get();
    attr.onsuccess = &FetchHttpClient::finished;
    attr.onerror = &FetchHttpClient::finished;
    Exchange* raw = ex.get();
    running_.emplace(id, std::move(ex));
    raw->fetch = emscripten_fetch(&attr, raw->request.url.c_str());
    return id;
  }

  void cancel(HttpRequestId id) override {
    if (auto it = running_.find(id); it != running_.end()) {
      if (it->second->fetch) emscripten_fetch_close(it->second->fetch);
      running_.erase(it);
    }
    std::erase_if(ready_, [id](const Ready& r) { return r.id == id; });
  }

  std::size_t inFlight() const override { return running_.size() + ready_.size(); }

  void afterUpdate(World&) override {
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& r : ready)
      if (r.done) r.done(r.response);
  }

 private:
  struct Exchange {
    FetchHttpClient* owner = nullptr;
    HttpRequestId id = 0;
    Done done;
    HttpRequest request;
    std::vector<std::string> headerText;
    std::vector<const char*> headerPointers;
    emscripten_fetch_t* fetch = nullptr;
  };
  struct Ready {
    HttpRequestId id;
    Done done;
    HttpResponse response;
  };

  static void finished(emscripten_fetch_t* fetch) {
    auto* ex = static_cast<Exchange*>(fetch->userData);
    ex->owner->complete(*ex, *fetch);
  }

  void complete(Exchange& ex, emscripten_fetch_t& fetch) {
    HttpResponse r;
    // A status of 0 is a failure the page may not see into: refused, no such host, blocked by
    // CORS, or timed out.
    if (fetch.status == 0) {
      r = FakeHttpClient::failure(HttpError::Connect, "the browser's fetch failed (network, CORS or time-out)");
    } else if (fetch.numBytes > ex.request.maxResponseBytes && !ex.request.cutLongBody) {
      r = FakeHttpClient::failure(HttpError::TooLarge, "the answer is longer than " +
                                                           std::to_string(ex.request.maxResponseBytes) + " bytes");
    } else {
      r.status = fetch.status;
      const std::size_t n = std::min<std::size_t>(fetch.numBytes, ex.request.maxResponseBytes);
      r.body.assign(fetch.data, n);
      r.bodyCut = n < fetch.numBytes;
      r.headers = headersOf(fetch);
    }
    const HttpRequestId id = ex.id;
    Done done = std::move(ex.done);
    emscripten_fetch_close(&fetch);
    running_.erase(id);  // destroys ex
    ready_.push_back({id, std::move(done), std::move(r)});
  }

  static HttpHeaders headersOf(emscripten_fetch_t& fetch) {
    HttpHeaders out;
    const std::size_t length = emscripten_fetch_get_response_headers_length(&fetch);
    if (length == 0) return out;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(&fetch, text.data(), text.size());
    std::size_t start = 0;
    while (start < length) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos || end > length) end = length;
      std::string line = text.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      std::size_t v = colon + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      out.emplace_back(std::move(name), line.substr(v));
    }
    return out;
  }

  std::unordered_map<HttpRequestId, std::unique_ptr<Exchange>> running_;
  std::vector<Ready> ready_;
  HttpRequestId next_ = 1;
};

}  // namespace

std::unique_ptr<HttpClient> makeFetchHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace eng
#endif

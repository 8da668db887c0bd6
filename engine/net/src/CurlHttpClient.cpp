// The libcurl backend of HttpClient. One worker thread drives a curl multi handle; send()
// hands the request over and wakes it, and finished exchanges come back through a locked
// list that afterUpdate() drains on the main thread. The thread starts with the first request
// that has a URL, so a world that never talks to the network never starts one.
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpClient.h"

namespace eng {
namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One exchange on the worker; owns everything curl points into.
struct Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool tooLarge = false;
  std::string userAgent = eng::userAgent();
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->response.body.size() + n > t->request.maxResponseBytes) {
    if (t->request.cutLongBody) {
      // Only the prefix is wanted; the rest is read and let go, so the answer completes.
      t->response.body.append(data, t->request.maxResponseBytes - t->response.body.size());
      t->response.bodyCut = true;
      return n;
    }
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->response.body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    t->response.headers.clear();  // a new answer (after a redirect or a 100 Continue)
    return n;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string name(line.substr(0, colon));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
  t->response.headers.emplace_back(std::move(name), std::string(value));
  return n;
}

HttpError classify(CURLcode code, bool tooLarge) {
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: return HttpError::Tls;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    case CURLE_WRITE_ERROR: return tooLarge ? HttpError::TooLarge : HttpError::Other;
    case CURLE_TOO_MANY_REDIRECTS: return HttpError::TooManyRedirects;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::Protocol;
    default: return HttpError::Other;
  }
}

class CurlHttpClient final : public HttpClient {
 public:
  ~CurlHttpClient() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    if (multi_) curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(multi_);
  }

  HttpRequestId send(HttpRequest request, Done done) override {
    const HttpRequestId id = next_++;
    dones_[id] = std::move(done);
    if (request.url.empty()) {
      HttpResponse r;
      r.error = HttpError::Offline;
      r.errorText = "no URL configured";
      std::lock_guard lock(mutex_);
      finished_.emplace_back(id, std::move(r));
      return id;
    }
    startWorker();
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(t));
    }
    curl_multi_wakeup(multi_);
    return id;
  }

  void cancel(HttpRequestId id) override {
    if (dones_.erase(id) == 0) return;
    {
      std::lock_guard lock(mutex_);
      cancelled_.push_back(id);
    }
    if (multi_) curl_multi_wakeup(multi_);
  }

  std::size_t inFlight() const override { return dones_.size(); }

  void afterUpdate(World&) override {
    std::vector<std::pair<HttpRequestId, HttpResponse>> finished;
    {
      std::lock_guard lock(mutex_);
      finished.swap(finished_);
    }
    for (auto& [id, response] : finished) {
      auto it = dones_.find(id);
      if (it == dones_.end()) continue;  // cancelled
      Done done = std::move(it->second);
      dones_.erase(it);
      if (done) done(response);
    }
  }

 private:
  void startWorker() {
    if (worker_.joinable()) return;
    globalInit();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
  }

  static void configure(Transfer& t) {
    const HttpRequest& r = t.request;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Only the web: no file://, no other protocol reachable through a redirect, and an
    // https request never follows a redirect down to plain http.
    const bool secure = r.url.rfind("https://", 0) == 0;
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutMs));
    if (!r.cutLongBody) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
    // Sent unless the request names its own in its headers, which curl then sends instead.
    curl_easy_setopt(e, CURLOPT_USERAGENT, t.userAgent.c_str());
    // Verification is fixed on: the peer's chain and its name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    for (const auto& [name, value] : r.headers) t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    if (r.method == HttpMethod::Post) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      // No "Expect: 100-continue" round trip before the body.
      t.headers = curl_slist_append(t.headers, "Expect:");
    }
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }

  void finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.error = classify(code, t.tooLarge);
    if (t.response.error == HttpError::None) {
      t.response.status = static_cast<int>(status);
    } else {
      t.response.status = 0;
      t.response.body.clear();
      t.response.errorText = curl_easy_strerror(code);
      if (t.errorBuffer[0] != '\0') t.response.errorText += std::string(": ") + t.errorBuffer;
      if (t.response.error == HttpError::TooLarge)
        t.response.errorText = "answer longer than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    }
    std::lock_guard lock(mutex_);
    finished_.emplace_back(t.id, std::move(t.response));
  }

  void run() {
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> incoming;
      std::vector<HttpRequestId> cancelled;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        incoming.swap(incoming_);
        cancelled.swap(cancelled_);
      }
      for (auto& t : incoming) {
        t->easy = curl_easy_init();
        if (!t->easy) {
          t->response.error = HttpError::Other;
          finish(*t, CURLE_FAILED_INIT);
          continue;
        }
        configure(*t);
        curl_multi_add_handle(multi_, t->easy);
        const HttpRequestId id = t->id;
        active[id] = std::move(t);
      }
      for (HttpRequestId id : cancelled) {
        auto it = active.find(id);
        if (it == active.end()) continue;
        curl_multi_remove_handle(multi_, it->second->easy);
        active.erase(it);
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        const CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi_, msg->easy_handle);
        if (!t) continue;
        finish(*t, code);
        active.erase(t->id);
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, t] : active) curl_multi_remove_handle(multi_, t->easy);
  }

  // Main thread only.
  std::map<HttpRequestId, Done> dones_;
  HttpRequestId next_ = 1;
  // Shared with the worker.
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<HttpRequestId> cancelled_;
  std::vector<std::pair<HttpRequestId, HttpResponse>> finished_;
  bool stop_ = false;
  CURLM* multi_ = nullptr;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace eng

// The libcurl backend of HttpClient. One worker thread drives a curl multi handle; send()
// hands the request over and wakes it, and finished exchanges come back through a locked
// list that afterUpdate() drains on the main thread. The thread starts, and libcurl is loaded,
// with the first request that has a URL, so a world that never talks to the network does
// neither.
#include "CurlLibrary.h"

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

// Only reached once the library has loaded (send() checks).
const curl::Library& api() { return *curl::library(); }

// One exchange on the worker; owns everything curl points into.
struct Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // Set by onBody when it stops the exchange itself, so classify can tell that from other write
  // errors.
  bool tooLarge = false;
  std::string userAgent = eng::userAgent();
  // curl keeps the address of this buffer and of the Transfer, so a Transfer stays behind its
  // unique_ptr and is never moved.
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (headers) api().slist_free_all(headers);
    if (easy) api().easy_cleanup(easy);
  }
};

// Receives the body piece by piece; returning anything but n makes curl abort. With a limit of 10,
// 8 bytes held and 5 arriving, a cutting request keeps 2 more and still returns 5, while any other
// request fails. A body of exactly the limit passes.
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

// Called once per header line, line ending included. "Retry-After: 120" is stored as "retry-after"
// and "120"; a repeated name gets an entry of its own each time.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    t->response.headers.clear();  // a new answer (after a redirect or a 100 Continue)
    return n;
  }
  const auto colon = line.find(':');
  // Also skips the blank line that ends the headers.
  if (colon == std::string_view::npos) return n;
  std::string name(line.substr(0, colon));
  // The cast to unsigned char matters: tolower is undefined for negative char values.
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
    // An announced length over the limit ends here; a body that grows past it while arriving ends
    // as a write error with tooLarge set.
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
  // The order matters: the worker must see stop_ and be joined before the multi handle it uses is
  // cleaned up. Callbacks still waiting are dropped without being run.
  ~CurlHttpClient() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    if (multi_) api().multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    if (multi_) api().multi_cleanup(multi_);
  }

  // The callback is stored before anything can fail, so every outcome reaches it by the same route
  // through afterUpdate().
  HttpRequestId send(HttpRequest request, Done done) override {
    const HttpRequestId id = next_++;
    dones_[id] = std::move(done);
    if (request.url.empty()) return failAtOnce(id, HttpError::Offline, "no URL configured");
    // This call is what loads libcurl, so an empty URL has to be answered before it.
    if (curl::library() == nullptr) return failAtOnce(id, HttpError::Other, curl::why());
    startWorker();
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(t));
    }
    api().multi_wakeup(multi_);
    return id;
  }

  // Erasing the callback is what guarantees that it never runs, even if the answer already waits
  // in finished_. Telling the worker only ends the exchange early.
  void cancel(HttpRequestId id) override {
    if (dones_.erase(id) == 0) return;
    {
      std::lock_guard lock(mutex_);
      cancelled_.push_back(id);
    }
    // Null while no request has started the worker; there is nothing to wake then.
    if (multi_) api().multi_wakeup(multi_);
  }

  std::size_t inFlight() const override { return dones_.size(); }

  // Takes the whole list under the lock and runs the callbacks without it, because a callback may
  // call send() or cancel(), which lock the same mutex. Failures queued by such a send() wait for
  // the next call.
  void afterUpdate(World&) override {
    std::vector<std::pair<HttpRequestId, HttpResponse>> finished;
    {
      std::lock_guard lock(mutex_);
      finished.swap(finished_);
    }
    for (auto& [id, response] : finished) {
      // Looked up one at a time, so a callback can still cancel a later answer of the same batch.
      auto it = dones_.find(id);
      if (it == dones_.end()) continue;  // cancelled
      // Moved out and erased before the call, so inFlight() no longer counts it and the callback
      // is free to change dones_.
      Done done = std::move(it->second);
      dones_.erase(it);
      if (done) done(response);
    }
  }

 private:
  // Answered on the next frame without reaching the worker.
  HttpRequestId failAtOnce(HttpRequestId id, HttpError error, std::string text) {
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(text);
    std::lock_guard lock(mutex_);
    finished_.emplace_back(id, std::move(r));
    return id;
  }

  // multi_ is set before the thread starts, so the worker can read it without the lock.
  void startWorker() {
    if (worker_.joinable()) return;
    multi_ = api().multi_init();
    worker_ = std::thread([this] { run(); });
  }

  static void configure(Transfer& t) {
    const HttpRequest& r = t.request;
    CURL* e = t.easy;
    api().easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // Lets run() get from a finished easy handle back to its Transfer.
    api().easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Keeps curl from using signals for time-outs, which does not go well with threads.
    api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    api().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Only the web: no file://, no other protocol reachable through a redirect, and an
    // https request never follows a redirect down to plain http.
    const bool secure = r.url.rfind("https://", 0) == 0;
    api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    api().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    api().easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
    api().easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    api().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
    api().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutMs));
    // Refuses an answer by its announced length before reading it. Left out when the body may be
    // cut, as it would fail the very answers that are to be shortened.
    if (!r.cutLongBody) api().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
    // Sent unless the request names its own in its headers, which curl then sends instead.
    api().easy_setopt(e, CURLOPT_USERAGENT, t.userAgent.c_str());
    // Verification is fixed on: the peer's chain and its name.
    api().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    api().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) api().easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
    api().easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    api().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    api().easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    api().easy_setopt(e, CURLOPT_HEADERDATA, &t);
    // slist_append copies the string, so the temporary may go.
    for (const auto& [name, value] : r.headers) t.headers = api().slist_append(t.headers, (name + ": " + value).c_str());
    if (r.method == HttpMethod::Post) {
      api().easy_setopt(e, CURLOPT_POST, 1L);
      // curl does not copy the body; it reads from the request held in the Transfer. The explicit
      // size lets a body contain zero bytes.
      api().easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      api().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      // No "Expect: 100-continue" round trip before the body.
      t.headers = api().slist_append(t.headers, "Expect:");
    }
    // The list is not copied either and is freed in ~Transfer.
    if (t.headers) api().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }

  // Turns curl's result into the response and queues it for the main thread. A failed exchange
  // reports status 0 and no body, even if part of an answer had arrived.
  void finish(Transfer& t, CURLcode code) {
    long status = 0;
    api().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.error = classify(code, t.tooLarge);
    if (t.response.error == HttpError::None) {
      t.response.status = static_cast<int>(status);
    } else {
      t.response.status = 0;
      t.response.body.clear();
      t.response.errorText = api().easy_strerror(code);
      if (t.errorBuffer[0] != '\0') t.response.errorText += std::string(": ") + t.errorBuffer;
      // Replaces curl's text, which for a body stopped by onBody would only speak of a write
      // error.
      if (t.response.error == HttpError::TooLarge)
        t.response.errorText = "answer longer than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    }
    std::lock_guard lock(mutex_);
    finished_.emplace_back(t.id, std::move(t.response));
  }

  // The worker's loop: take over new and cancelled requests, let curl work, hand back what
  // finished, then sleep. active belongs to this thread alone and needs no lock.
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
        t->easy = api().easy_init();
        // Still reported as finished, or its callback would stay in dones_ for good.
        if (!t->easy) {
          t->response.error = HttpError::Other;
          finish(*t, CURLE_FAILED_INIT);
          continue;
        }
        configure(*t);
        api().multi_add_handle(multi_, t->easy);
        const HttpRequestId id = t->id;
        active[id] = std::move(t);
      }
      // Runs after the new requests are added, so one sent and cancelled within the same pass is
      // found. An id that has already finished, or never came here, is skipped.
      for (HttpRequestId id : cancelled) {
        auto it = active.find(id);
        if (it == active.end()) continue;
        api().multi_remove_handle(multi_, it->second->easy);
        active.erase(it);
      }
      int running = 0;
      api().multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = api().multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        api().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Read before the handle is removed, since removal invalidates msg.
        const CURLcode code = msg->data.result;
        api().multi_remove_handle(multi_, msg->easy_handle);
        if (!t) continue;
        finish(*t, code);
        active.erase(t->id);
      }
      // Sleeps for at most a second, or until there is socket activity or a wakeup. A wakeup sent
      // before the poll begins makes it return at once, so no hand-over is missed.
      api().multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Easy handles must leave the multi handle before they are cleaned up, which happens when
    // active goes out of scope.
    for (auto& [id, t] : active) api().multi_remove_handle(multi_, t->easy);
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
  // Made before the worker starts and cleaned up after it is joined. In between the main thread
  // only calls multi_wakeup on it, which curl allows from another thread.
  CURLM* multi_ = nullptr;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace eng

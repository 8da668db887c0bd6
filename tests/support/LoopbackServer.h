// LoopbackServer: a cpp-httplib server on 127.0.0.1 on a free port, plain or HTTPS with the
// test CA's server certificate (tests/support/tls), running on its own thread from the
// constructor until the destructor. Handlers run on the server's threads; a handler that
// must hold an answer back waits on a Gate, which the destructor opens so nothing hangs.
//
// pump() ticks a world until a condition holds: completions arrive through the world's
// frame, so a test steps frames (no sleeping) until the answer is in, with a bound on the
// real time it may take so a fault fails the test rather than hanging it.
#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/World.h"

namespace testnet {

inline const std::string kTlsDir = std::string(TIPTOE_SOURCE_DIR) + "/tests/support/tls";
inline const std::string kTestCa = kTlsDir + "/ca.pem";

// A latch a handler waits on.
class Gate {
 public:
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  // Waits until open (or `limit` passes); true when opened.
  bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, limit, [this] { return open_; });
  }
  bool isOpen() {
    std::lock_guard lock(m_);
    return open_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

enum class Tls { Off, TestCa, UnknownCa };

class LoopbackServer {
 public:
  explicit LoopbackServer(Tls tls = Tls::Off) : tls_(tls) {
    if (tls == Tls::Off) {
      server_ = std::make_unique<httplib::Server>();
    } else {
      const std::string name = tls == Tls::TestCa ? "server" : "other-server";
      server_ = std::make_unique<httplib::SSLServer>((kTlsDir + "/" + name + ".pem").c_str(),
                                                     (kTlsDir + "/" + name + "-key.pem").c_str());
    }
    server_->new_task_queue = [] { return new httplib::ThreadPool(4); };
    // One exchange per connection: a kept-alive one would hold stop() for the read time-out.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(1, 0);
  }
  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& http() { return *server_; }
  // Binds to a free port and serves; call after the handlers are set.
  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
  }
  void stop() {
    gate.open();
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string url(const std::string& path = "/") const {
    return std::string(tls_ == Tls::Off ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) + path;
  }

  Gate gate;  // opened by stop(); handlers that hold back wait on it

 private:
  Tls tls_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
inline int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Time-outs that tests give their clients, stretched by TIPTOE_TEST_SLOWDOWN (a whole factor,
// default 1) where the whole process runs slower than a loopback answer expects, as under an
// emulator (scripts/test-arm64 sets it).
inline int scaledMs(int ms) {
  static const int factor = [] {
    const char* s = std::getenv("TIPTOE_TEST_SLOWDOWN");
    const int f = s ? std::atoi(s) : 1;
    return f >= 1 && f <= 1000 ? f : 1;
  }();
  return ms * factor;
}

// Ticks `world` in frames of `dt` until `done` holds; false when `limit` of real time passed.
inline bool pump(eng::World& world, const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10), double dt = 0.02) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    world.runFrames(1, dt);
    std::this_thread::yield();
  }
  return true;
}

}  // namespace testnet

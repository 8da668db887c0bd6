/*
 * Loads libcurl at run time and binds its functions into one table. This happens once, on the
 * first call to library() or why(), and the result is kept, a failure included. Either the whole
 * table is usable, or library() gives null and why() says what went wrong.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>

namespace eng::curl {
namespace {

// Debian's libcurl4 (the OpenSSL flavour, whose headers the build uses).
constexpr const char* kFile = "libcurl.so.4";

struct Loaded {
  Library api;
  bool ok = false;
  std::string why;

  Loaded() {
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a request. The handle
    // is never closed, so the bound pointers stay valid.
    void* handle = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* e = dlerror();
      why = std::string("cannot load ") + kFile + (e != nullptr ? std::string(": ") + e : std::string());
      return;
    }
#define TIPTOE_CURL_BIND(name)                                                          \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(handle, "curl_" #name));        \
  if (api.name == nullptr) {                                                            \
    why = std::string(kFile) + " has no curl_" #name " (libcurl 7.85 or later is needed)"; \
    return;                                                                             \
  }
    TIPTOE_CURL_FUNCTIONS(TIPTOE_CURL_BIND)
#undef TIPTOE_CURL_BIND
    if (const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
      why = std::string(kFile) + ": curl_global_init failed: " + api.easy_strerror(code);
      return;
    }
    ok = true;
  }
};

const Loaded& loaded() {
  // Initialised once, even if several threads get here together.
  static const Loaded once;
  return once;
}

}  // namespace

const Library* library() { return loaded().ok ? &loaded().api : nullptr; }
const std::string& why() { return loaded().why; }

}  // namespace eng::curl

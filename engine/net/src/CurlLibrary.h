// libcurl, opened the first time a request with a URL (or a URL to read) needs it. The game
// links neither libcurl nor the TLS stack behind it, so a run without endpoints never maps
// them: about 5 MB resident, and the loader's relocations of a dozen libraries at start-up.
// The declarations are still Debian's <curl/curl.h>; only the binding moves to run time.
#pragma once
#include <curl/curl.h>

#include <string>

namespace eng::curl {

// Every libcurl function the engine calls, without its curl_ prefix.
#define TIPTOE_CURL_FUNCTIONS(X) \
  X(global_init)                 \
  X(easy_init)                   \
  X(easy_cleanup)                \
  X(easy_setopt)                 \
  X(easy_getinfo)                \
  X(easy_strerror)               \
  X(slist_append)                \
  X(slist_free_all)              \
  X(multi_init)                  \
  X(multi_cleanup)               \
  X(multi_add_handle)            \
  X(multi_remove_handle)         \
  X(multi_perform)               \
  X(multi_info_read)             \
  X(multi_poll)                  \
  X(multi_wakeup)                \
  X(getdate)                     \
  X(url)                         \
  X(url_cleanup)                 \
  X(url_set)                     \
  X(url_get)                     \
  X(free)

struct Library {
#define TIPTOE_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  TIPTOE_CURL_FUNCTIONS(TIPTOE_CURL_MEMBER)
#undef TIPTOE_CURL_MEMBER
};

// The library, loaded and globally initialised once per process (thread-safe), or nullptr
// when it cannot be: then why() says which file or function is missing. It stays loaded until
// exit, since the TLS libraries under it keep process-wide state.
const Library* library();
const std::string& why();

}  // namespace eng::curl

/*
 * Opens no browser: one opener logs the address and the other records it, and both refuse an empty
 * one.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

namespace eng {

Status LogUrlOpener::open(std::string_view url) {
  if (url.empty()) return Status::fail("cannot open an empty URL");
  Log::info("Open URL: " + std::string(url));
  return {};
}

Status FakeUrlOpener::open(std::string_view url) {
  if (url.empty()) return Status::fail("cannot open an empty URL");
  opened_.emplace_back(url);
  return {};
}

}  // namespace eng

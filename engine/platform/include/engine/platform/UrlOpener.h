// UrlOpener: hands a URL (a store page, the privacy policy) to the system's browser.
// LogUrlOpener is the headless default, which only logs; the window layer supplies one that
// opens the browser. FakeUrlOpener records for tests. Registered in the world as a service.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace eng {

class UrlOpener : public WorldService {
 public:
  // Fails for an empty URL or one the system cannot open.
  virtual Status open(std::string_view url) = 0;
};

class LogUrlOpener final : public UrlOpener {
 public:
  Status open(std::string_view url) override;
};

class FakeUrlOpener final : public UrlOpener {
 public:
  Status open(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace eng

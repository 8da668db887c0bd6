// The store a run gets when its data folder can be read but not written: the stored values
// are read from the file, and this run's writes and deletions are kept in memory over them.
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace eng {
namespace {

class OverlayKeyValueStore final : public KeyValueStore {
 public:
  explicit OverlayKeyValueStore(std::unique_ptr<KeyValueStore> base) : base_(std::move(base)) {}

  int getInt(std::string_view key, int fallback) const override {
    return read(key, fallback, [&](const KeyValueStore& s) { return s.getInt(key, fallback); });
  }
  float getFloat(std::string_view key, float fallback) const override {
    return read(key, fallback, [&](const KeyValueStore& s) { return s.getFloat(key, fallback); });
  }
  std::string getString(std::string_view key, std::string_view fallback) const override {
    return read(key, std::string(fallback), [&](const KeyValueStore& s) { return s.getString(key, fallback); });
  }
  void setInt(std::string_view key, int value) override {
    wrote(key);
    changes_->setInt(key, value);
  }
  void setFloat(std::string_view key, float value) override {
    wrote(key);
    changes_->setFloat(key, value);
  }
  void setString(std::string_view key, std::string_view value) override {
    wrote(key);
    changes_->setString(key, value);
  }
  bool hasKey(std::string_view key) const override {
    return read(key, false, [&](const KeyValueStore& s) { return s.hasKey(key); });
  }
  void deleteKey(std::string_view key) override {
    changes_->deleteKey(key);
    std::lock_guard lock(mutex_);
    hidden_.emplace(key);
  }
  void deleteAll() override {
    changes_->deleteAll();
    std::lock_guard lock(mutex_);
    hidden_.clear();
    allHidden_ = true;
  }

 private:
  // A key this run wrote reads from memory; one it deleted reads as absent; any other from
  // the file.
  template <class T, class Read>
  T read(std::string_view key, T fallback, Read&& from) const {
    if (changes_->hasKey(key)) return from(*changes_);
    {
      std::lock_guard lock(mutex_);
      if (allHidden_ || hidden_.count(std::string(key)) != 0) return fallback;
    }
    return base_ ? from(*base_) : fallback;
  }
  void wrote(std::string_view key) {
    std::lock_guard lock(mutex_);
    hidden_.erase(std::string(key));
  }

  std::unique_ptr<KeyValueStore> base_;  // null: the file holds no store yet
  std::unique_ptr<KeyValueStore> changes_ = makeMemoryStore();
  mutable std::mutex mutex_;
  std::set<std::string> hidden_;  // keys this run deleted
  bool allHidden_ = false;        // deleteAll ran
};

}  // namespace

std::unique_ptr<KeyValueStore> makeOverlayStore(std::unique_ptr<KeyValueStore> base) {
  return std::make_unique<OverlayKeyValueStore>(std::move(base));
}

}  // namespace eng

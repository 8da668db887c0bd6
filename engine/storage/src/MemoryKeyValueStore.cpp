// MemoryKeyValueStore: the KeyValueStore that keeps nothing after the process ends.
// Tests use it, and the game falls back to it when no store file can be opened.
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace eng {

class MemoryKeyValueStore final : public KeyValueStore {
 public:
  int getInt(std::string_view key, int fallback) const override { return read<int>(key, fallback); }
  float getFloat(std::string_view key, float fallback) const override { return read<float>(key, fallback); }
  std::string getString(std::string_view key, std::string_view fallback) const override {
    return read<std::string>(key, std::string(fallback));
  }
  void setInt(std::string_view key, int value) override { write(key, value); }
  void setFloat(std::string_view key, float value) override { write(key, value); }
  void setString(std::string_view key, std::string_view value) override { write(key, std::string(value)); }

  bool hasKey(std::string_view key) const override {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
  }
  void deleteKey(std::string_view key) override {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  void deleteAll() override {
    std::lock_guard lock(mutex_);
    values_.clear();
  }

 private:
  // The alternative held is the key's kind.
  using Value = std::variant<int, float, std::string>;

  template <class T>
  T read(std::string_view key, T fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v != nullptr ? *v : fallback;
  }

  void write(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) {
      it->second = std::move(value);
    } else {
      values_.emplace(std::string(key), std::move(value));
    }
  }

  // Same locking contract as the SQLite store, so either can back Prefs.
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
};

std::unique_ptr<KeyValueStore> makeMemoryStore() { return std::make_unique<MemoryKeyValueStore>(); }

}  // namespace eng

// NamedTable: items kept by case-insensitive name under stable ids, each with a version that
// every replacement bumps, so the renderer re-uploads what changed. The mesh and texture
// libraries hold one each.
#pragma once
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng::gfx {

template <class T>
class NamedTable {
 public:
  // Adds `item` under `name`, or replaces the item of that name (same id, version + 1).
  int put(std::string_view name, T item) {
    std::string key = lowered(name);
    if (auto it = ids_.find(key); it != ids_.end()) {
      Entry& e = entries_[static_cast<std::size_t>(it->second)];
      e.item = std::move(item);
      ++e.version;
      return it->second;
    }
    entries_.push_back({std::move(item), 1});
    const int id = static_cast<int>(entries_.size()) - 1;
    ids_.emplace(std::move(key), id);
    return id;
  }
  // -1 when no item has that name.
  int find(std::string_view name) const {
    auto it = ids_.find(lowered(name));
    return it == ids_.end() ? -1 : it->second;
  }
  const T& at(int id) const { return entries_.at(static_cast<std::size_t>(id)).item; }
  std::uint32_t version(int id) const { return entries_.at(static_cast<std::size_t>(id)).version; }
  int size() const { return static_cast<int>(entries_.size()); }

  static std::string lowered(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

 private:
  struct Entry {
    T item;
    std::uint32_t version = 1;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> ids_;
};

}  // namespace eng::gfx

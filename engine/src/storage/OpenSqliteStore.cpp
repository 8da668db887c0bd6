// openSqliteStore: the policy around SqliteKeyValueStore::open. Creates the directory,
// moves a file that is not a store aside and starts fresh, so the game always boots.
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "storage/SqliteKeyValueStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using StoreResult = Result<std::unique_ptr<KeyValueStore>>;

// Bounds the search for a free "<path>.corrupt-<n>" name.
constexpr int kMaxAsideCopies = 1000;

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Moves `path` to "<path>.corrupt-<n>" (n the first free number) with its -wal and
// -journal files, which would otherwise be replayed into the fresh store. The -shm
// index is only a cache of the -wal and is removed.
Result<std::string> moveAside(const std::string& path) {
  std::string aside;
  for (int n = 1; n <= kMaxAsideCopies && aside.empty(); ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    if (!exists(candidate)) aside = std::move(candidate);
  }
  if (aside.empty()) return Result<std::string>::fail("no free name to move " + path + " aside");
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return Result<std::string>::fail("cannot move " + path + " aside: " + ec.message());
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!exists(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) return Result<std::string>::fail("cannot move " + path + suffix + " aside: " + ec.message());
  }
  fs::remove(path + "-shm", ec);
  return aside;
}

StoreResult toResult(SqliteKeyValueStore::Opened opened) {
  return std::unique_ptr<KeyValueStore>(std::move(opened.store));
}

}  // namespace

StoreResult openSqliteStore(const std::string& path, const SqliteStoreOptions& options) {
  // SQLite reads "" as a private temporary file, which would keep nothing.
  if (path.empty()) return StoreResult::fail("KeyValueStore: no path given");
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return StoreResult::fail("KeyValueStore: cannot create " + parent.string() + ": " + ec.message());
  }

  auto first = SqliteKeyValueStore::open(path, options);
  if (first.store) return toResult(std::move(first));
  if (first.error != SqliteKeyValueStore::OpenError::NotAStore)
    return StoreResult::fail("KeyValueStore: cannot open " + path + ": " + first.message);

  auto aside = moveAside(path);
  if (!aside) return StoreResult::fail("KeyValueStore: " + path + " is not a readable store and " + aside.error());
  Log::warning("KeyValueStore: " + path + " is not a readable store (" + first.message + "); moved it to " +
               aside.value() + " and started a fresh store");

  auto fresh = SqliteKeyValueStore::open(path, options);
  if (fresh.store) return toResult(std::move(fresh));
  return StoreResult::fail("KeyValueStore: cannot create a fresh store at " + path + ": " + fresh.message);
}

std::unique_ptr<KeyValueStore> openStoreOrMemory(const std::string& path, const SqliteStoreOptions& options) {
  auto opened = openSqliteStore(path, options);
  if (opened) return std::move(opened.value());
  Log::warning(opened.error() + "; using a memory store, nothing is kept after this run");
  return makeMemoryStore();
}

}  // namespace eng

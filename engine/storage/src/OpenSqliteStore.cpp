// openSqliteStore: the policy around SqliteKeyValueStore::open. Creates the directory,
// moves a file that is not a store aside and starts fresh, so the game always boots.
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteDatabase.h"
#include "SqliteKeyValueStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using StoreResult = Result<std::unique_ptr<KeyValueStore>>;

// Upcasts the concrete store to the interface type that StoreResult carries. The status is dropped
// here, so call it only after checking that opened.store is set.
StoreResult toResult(SqliteKeyValueStore::Opened opened) {
  return std::unique_ptr<KeyValueStore>(std::move(opened.store));
}

}  // namespace

StoreResult openSqliteStore(const std::string& path, const SqliteStoreOptions& options) {
  // SQLite reads "" as a private temporary file, which would keep nothing.
  if (path.empty()) return StoreResult::fail("KeyValueStore: no path given");
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name such as "prefs.db" has an empty parent and needs no directory. A directory
  // that already exists is not an error for create_directories.
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return StoreResult::fail("KeyValueStore: cannot create " + parent.string() + ": " + ec.message());
  }

  auto first = SqliteKeyValueStore::open(path, options);
  if (first.store) return toResult(std::move(first));
  // Only a file whose content is at fault may be moved. A lock held by another game instance comes
  // back as Unusable, and renaming the file then would pull a good store out from under its owner.
  if (first.status.error != SqliteError::NotADatabase)
    return StoreResult::fail("KeyValueStore: cannot open " + path + ": " + first.status.message);

  // moveAside needs the path closed: the failed open has already destroyed its connection by the
  // time it returns.
  auto aside = SqliteDatabase::moveAside(path);
  if (!aside) return StoreResult::fail("KeyValueStore: " + path + " is not a readable store and " + aside.error());
  Log::warning("KeyValueStore: " + path + " is not a readable store (" + first.status.message + "); moved it to " +
               aside.value() + " and started a fresh store");

  // The path is free now, so this open creates the file. It is tried once, and a second failure of
  // either kind goes back to the caller.
  auto fresh = SqliteKeyValueStore::open(path, options);
  if (fresh.store) return toResult(std::move(fresh));
  return StoreResult::fail("KeyValueStore: cannot create a fresh store at " + path + ": " + fresh.status.message);
}

std::unique_ptr<KeyValueStore> openStoreOrMemory(const std::string& path, const SqliteStoreOptions& options) {
  auto opened = openSqliteStore(path, options);
  if (opened) return std::move(opened.value());
  Log::warning(opened.error() + "; using a memory store, nothing is kept after this run");
  return makeMemoryStore();
}

}  // namespace eng

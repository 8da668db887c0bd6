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

// openSqliteStore, with the kind of the failure in `why`.
StoreResult openWritable(const std::string& path, const SqliteStoreOptions& options, SqliteError& why) {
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
  why = first.status.error;
  if (first.status.error == SqliteError::TooNew) return StoreResult::fail("KeyValueStore: " + path + ": " + first.status.message);
  if (first.status.error != SqliteError::NotADatabase)
    return StoreResult::fail("KeyValueStore: cannot open " + path + ": " + first.status.message);

  auto aside = SqliteDatabase::moveAside(path);
  if (!aside) return StoreResult::fail("KeyValueStore: " + path + " is not a readable store and " + aside.error());
  Log::warning("KeyValueStore: " + path + " is not a readable store (" + first.status.message + "); moved it to " +
               aside.value() + " and started a fresh store");

  auto fresh = SqliteKeyValueStore::open(path, options);
  if (fresh.store) return toResult(std::move(fresh));
  return StoreResult::fail("KeyValueStore: cannot create a fresh store at " + path + ": " + fresh.status.message);
}

}  // namespace

StoreResult openSqliteStore(const std::string& path, const SqliteStoreOptions& options) {
  SqliteError why = SqliteError::None;
  return openWritable(path, options, why);
}

std::unique_ptr<KeyValueStore> openStoreOrMemory(const std::string& path, const SqliteStoreOptions& options) {
  SqliteError why = SqliteError::None;
  auto opened = openWritable(path, options, why);
  if (opened) return std::move(opened.value());
  std::error_code ec;
  if (why == SqliteError::Unusable && fs::is_regular_file(path, ec)) {
    // Readable but not writable: the stored values still hold for this run.
    auto read = SqliteKeyValueStore::openToRead(path, options);
    if (read.status && read.status.error == SqliteError::None) {
      Log::warning(opened.error() + "; using its stored values, and this run's changes are kept in memory only");
      return makeOverlayStore(std::move(read.store));
    }
  }
  Log::warning(opened.error() + "; using a memory store, nothing is kept after this run");
  return makeMemoryStore();
}

}  // namespace eng

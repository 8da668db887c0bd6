// KeyValueStore: the persistent store of ints, floats and strings that gameplay and the
// ads package read and write by key. An absent key reads 0, 0.0f or "".
// A key holds one value of one kind; writing another kind replaces it, and reading it as
// a different kind gives that kind's default.
//
// Backends: SqliteKeyValueStore (the real one, every write durable on return) and
// MemoryKeyValueStore (tests, and the fallback when no file can be opened).
// Prefs is the process-wide facade that game code calls.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace eng {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
};

std::unique_ptr<KeyValueStore> makeMemoryStore();
// Reads `base` (null: empty) and keeps every write and deletion in memory over it; nothing
// reaches `base`.
std::unique_ptr<KeyValueStore> makeOverlayStore(std::unique_ptr<KeyValueStore> base);

struct SqliteStoreOptions {
  // How long to wait for another process (a second game instance, one still shutting
  // down) to let go of the file before giving up, in milliseconds.
  int lockWaitMs = 500;
};

// Opens (or creates) the SQLite store at `path`. A file that is not a readable store is
// renamed aside ("<path>.corrupt-<n>") with a warning in the log and a fresh store is
// created in its place. Fails only when no store can be created at `path` at all.
// Missing parent directories are created. Every write is on disk when it returns.
// The store holds the file's lock while it lives: one open store per file, so a second
// one (in this or another process) fails after options.lockWaitMs.
// Both backends are safe to call from several threads.
Result<std::unique_ptr<KeyValueStore>> openSqliteStore(const std::string& path, const SqliteStoreOptions& options = {});

// openSqliteStore, or, when that fails, a warning in the log and a memory store: the
// game runs on defaults and keeps nothing. A store that can be read but not written (a
// read-only data folder or file) is read: the run uses its values and keeps its own
// writes in memory, with a warning that says so. A store written by a newer version of the
// game is neither read nor written.
std::unique_ptr<KeyValueStore> openStoreOrMemory(const std::string& path, const SqliteStoreOptions& options = {});

// The user's data directory: $XDG_DATA_HOME/tiptoe, else $HOME/.local/share/tiptoe,
// else ./tiptoe-data. Unset, empty and (for XDG) relative variables are skipped.
std::string defaultDataDir();

// Process-wide access for game code. Until a store is installed a memory store is used.
class Prefs {
 public:
  // Installs `store` as the process store; the previous one (null if none was ever used)
  // is returned to the caller. Installing null goes back to a fresh memory store.
  // Call on the main thread while no other thread uses Prefs: references from store()
  // die with the store they refer to.
  static std::unique_ptr<KeyValueStore> install(std::unique_ptr<KeyValueStore> store);
  static KeyValueStore& store();

  static int GetInt(std::string_view key, int fallback = 0) { return store().getInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0) { return store().getFloat(key, fallback); }
  static std::string GetString(std::string_view key, std::string_view fallback = "") {
    return store().getString(key, fallback);
  }
  static void SetInt(std::string_view key, int v) { store().setInt(key, v); }
  static void SetFloat(std::string_view key, float v) { store().setFloat(key, v); }
  static void SetString(std::string_view key, std::string_view v) { store().setString(key, v); }
  static bool HasKey(std::string_view key) { return store().hasKey(key); }
  static void DeleteKey(std::string_view key) { store().deleteKey(key); }
  static void DeleteAll() { store().deleteAll(); }
};

}  // namespace eng

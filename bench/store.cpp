// Key/value store costs: a durable write (WAL fsync per commit) and reads, on a file in
// a fresh directory under the system temp dir ($TMPDIR), which must sit on the disk
// under test: on tmpfs the fsync is free and the write figure means nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/KeyValueStore.h"

namespace {

// A store in its own temp directory, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    auto opened = eng::openSqliteStore(dir_ + "/prefs.db");
    if (opened) store_ = std::move(opened.value());
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  eng::KeyValueStore* get() { return store_.get(); }

 private:
  std::string dir_;
  std::unique_ptr<eng::KeyValueStore> store_;
};

// One setInt: one commit, durable when it returns. Wall time, since the cost is the
// wait for the disk and not CPU.
void BM_DurableSetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open a store in the temp dir");
  int i = 0;
  for (auto _ : state) store.get()->setInt("coins", ++i);
}
BENCHMARK(BM_DurableSetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A new key each time: the table grows as a save file with many keys does.
void BM_DurableSetStringNewKeys(benchmark::State& state) {
  BenchStore store;
  if (!store.get()) return state.SkipWithError("cannot open a store in the temp dir");
  int i = 0;
  for (auto _ : state) store.get()->setString("level" + std::to_string(++i), "completed with 3 stars");
}
BENCHMARK(BM_DurableSetStringNewKeys)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A read among 1000 keys: page cache, no disk.
void BM_GetInt(benchmark::State& state) {
  // Filled once: every key is a durable write, and the runs would refill it each time.
  static BenchStore store;
  static const bool filled = [] {
    if (store.get())
      for (int k = 0; k < 1000; ++k) store.get()->setInt("key" + std::to_string(k), k);
    return store.get() != nullptr;
  }();
  if (!filled) return state.SkipWithError("cannot open a store in the temp dir");
  int sum = 0;
  for (auto _ : state) {
    sum += store.get()->getInt("key500");
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_GetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

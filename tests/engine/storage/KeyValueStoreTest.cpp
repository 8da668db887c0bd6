// The KeyValueStore contract, run as one table of cases on every backend. The SQLite
// backend also checks each case again after closing and reopening the file.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/storage/ScopedTempDir.h"

namespace eng {
namespace {

using namespace std::string_literals;

// What a key should hold after a case; monostate means absent.
using Value = std::variant<std::monostate, int, float, std::string>;

// One write step of a case. The value is used by Set alone; the two delete kinds leave it as
// monostate.
struct Op {
  enum class Kind { Set, Delete, DeleteAll };
  Kind kind;
  std::string key;
  Value value;
};
Op set(std::string key, Value v) { return {Op::Kind::Set, std::move(key), std::move(v)}; }
Op erase(std::string key) { return {Op::Kind::Delete, std::move(key), {}}; }
Op eraseAll() { return {Op::Kind::DeleteAll, {}, {}}; }

// Runs ops in order on a fresh store, then checks expect. A key left out of expect is not checked,
// so a key that must be gone has to be listed with kAbsent.
struct Case {
  const char* name;
  std::vector<Op> ops;
  std::vector<std::pair<std::string, Value>> expect;
};

// gtest finds this by argument lookup and prints the case's name instead of a dump of the object.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A default-constructed variant holds its first alternative, here monostate.
constexpr Value kAbsent{};

// Builds a float from exact bits, for a NaN with chosen payload bits that numeric_limits does not
// offer.
float floatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

const std::string kLongString(70000, 'z');
const std::string kHostileKey = "x'); DROP TABLE kv;--";

// The table is a local static, built on the first call and shared by later ones. The s suffix
// matters in literals with a NUL: "a\0b\0"s has four bytes, while a plain literal turned into a
// string would stop after "a".
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"AbsentKeysReadTheFallback", {}, {{"missing", kAbsent}, {"", kAbsent}}},
      {"IntsKeepEveryValue",
       {set("zero", 0), set("one", 1), set("minus", -1), set("max", std::numeric_limits<int>::max()),
        set("min", std::numeric_limits<int>::min())},
       {{"zero", 0}, {"one", 1}, {"minus", -1}, {"max", std::numeric_limits<int>::max()},
        {"min", std::numeric_limits<int>::min()}}},
      {"FloatsRoundTripBitExact",
       {set("tenth", 0.1f), set("third", 1.0f / 3.0f), set("negzero", -0.0f), set("zero", 0.0f),
        set("denorm", std::numeric_limits<float>::denorm_min()), set("max", std::numeric_limits<float>::max()),
        set("lowest", std::numeric_limits<float>::lowest()), set("inf", std::numeric_limits<float>::infinity()),
        set("ninf", -std::numeric_limits<float>::infinity()), set("nan", std::numeric_limits<float>::quiet_NaN()),
        set("nanpayload", floatFromBits(0xffc12345u)), set("integral", 16777216.0f)},
       {{"tenth", 0.1f}, {"third", 1.0f / 3.0f}, {"negzero", -0.0f}, {"zero", 0.0f},
        {"denorm", std::numeric_limits<float>::denorm_min()}, {"max", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()}, {"inf", std::numeric_limits<float>::infinity()},
        {"ninf", -std::numeric_limits<float>::infinity()}, {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"nanpayload", floatFromBits(0xffc12345u)}, {"integral", 16777216.0f}}},
      {"StringsKeepEveryByte",
       {set("empty", ""s), set("unicode", "héllo wörld ✓ 🎮 日本語"s), set("nul", "a\0b\0"s),
        set("notutf8", "\xff\xfe\x80"s), set("long", kLongString), set("digits", "42"s)},
       {{"empty", ""s}, {"unicode", "héllo wörld ✓ 🎮 日本語"s}, {"nul", "a\0b\0"s}, {"notutf8", "\xff\xfe\x80"s},
        {"long", kLongString}, {"digits", "42"s}}},
      {"SameKindOverwrites",
       {set("i", 1), set("i", 2), set("f", 1.5f), set("f", -2.5f), set("s", "a"s), set("s", "b"s)},
       {{"i", 2}, {"f", -2.5f}, {"s", "b"s}}},
      {"AnotherKindReplaces",
       {set("intToFloat", 7), set("intToFloat", 1.5f), set("floatToString", 2.5f), set("floatToString", "x"s),
        set("stringToInt", "y"s), set("stringToInt", 9), set("chain", 1), set("chain", "two"s), set("chain", 3.0f)},
       {{"intToFloat", 1.5f}, {"floatToString", "x"s}, {"stringToInt", 9}, {"chain", 3.0f}}},
      {"DeleteRemovesOnlyThatKey",
       {set("a", 1), set("b", "kept"s), set("c", 0.5f), erase("a"), erase("never-set")},
       {{"a", kAbsent}, {"b", "kept"s}, {"c", 0.5f}, {"never-set", kAbsent}}},
      {"DeleteAllThenWrite",
       {set("a", 1), set("b", "two"s), set("c", 3.0f), eraseAll(), set("d", 4)},
       {{"a", kAbsent}, {"b", kAbsent}, {"c", kAbsent}, {"d", 4}}},
      {"KeysAreExactBytes",
       {set("key", 1), set("Key", 2), set("key ", 3), set(" key", 4), set("a", 5), set("a\0b"s, 6), set("", 7)},
       {{"key", 1}, {"Key", 2}, {"key ", 3}, {" key", 4}, {"a", 5}, {"a\0b"s, 6}, {"", 7}, {"KEY", kAbsent}}},
      {"HostileKeysAndValuesAreData",
       {set("coins", 10), set(kHostileKey, "'); DELETE FROM kv; --"s), set("?1", 5), set("%_*", 0.25f),
        set("ключ🔑", "значение ✓ 🎮 日本語"s), set("\"quoted\" 'single'", "it's \"fine\""s),
        erase("x' OR '1'='1"), erase("%")},
       {{"coins", 10}, {kHostileKey, "'); DELETE FROM kv; --"s}, {"?1", 5}, {"%_*", 0.25f},
        {"ключ🔑", "значение ✓ 🎮 日本語"s}, {"\"quoted\" 'single'", "it's \"fine\""s}}},
  };
  return table;
}

// The persistent flag says whether data should outlive the store object, which decides if a case
// is checked again after reopening.
struct Backend {
  const char* name;
  bool persistent;
};
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }
const Backend kBackends[] = {{"Memory", false}, {"Sqlite", true}};

// Owns the store of one backend, in its own directory when it keeps a file.
class BackendStore {
 public:
  explicit BackendStore(Backend backend) : backend_(backend) {}

  // A failed ASSERT returns from this function only, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE; otherwise the test would go on and dereference a null store.
  void open() {
    if (!backend_.persistent) {
      store_ = makeMemoryStore();
      return;
    }
    auto opened = openSqliteStore(dir_.file("prefs.db"));
    ASSERT_TRUE(opened) << opened.error();
    store_ = std::move(opened.value());
  }
  void reopen() {
    // Closes the old store before opening the new one. Assigning over it would keep it alive
    // during the open, and the SQLite file refuses a second opener while the first holds it.
    store_.reset();
    open();
  }
  KeyValueStore& operator*() { return *store_; }
  KeyValueStore* operator->() { return store_.get(); }

 private:
  Backend backend_;
  test::ScopedTempDir dir_;
  // Declared after dir_ so that it is destroyed first: the file is closed before its directory is
  // removed.
  std::unique_ptr<KeyValueStore> store_;
};

// Shows a NUL byte as \0 so that "a" and "a\0b" can be told apart in a failure trace. Other bytes
// pass through unchanged.
std::string printable(const std::string& key) {
  std::string out;
  for (char c : key) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return "key \"" + out + "\"";
}

// Checks every read of `key` with the default and with a custom fallback.
void expectHolds(const KeyValueStore& store, const std::string& key, const Value& want) {
  SCOPED_TRACE(printable(key));
  // At most one of these pointers is set. A getter of another kind than the stored one must return
  // its fallback: for a key holding 1.5f, getInt gives 0 and then -41, while getFloat gives 1.5f
  // both times.
  const int* i = std::get_if<int>(&want);
  const float* f = std::get_if<float>(&want);
  const std::string* s = std::get_if<std::string>(&want);
  EXPECT_EQ(store.hasKey(key), !std::holds_alternative<std::monostate>(want));
  EXPECT_EQ(store.getInt(key), i ? *i : 0);
  // The second fallback tells a stored zero from an absent key: with 0 stored this read gives 0,
  // with nothing stored it gives -41.
  EXPECT_EQ(store.getInt(key, -41), i ? *i : -41);
  // Compared as bits because float equality is wrong for this at both ends: NaN never equals
  // itself, and -0.0f equals 0.0f.
  EXPECT_EQ(bitsOf(store.getFloat(key)), bitsOf(f ? *f : 0.0f));
  EXPECT_EQ(bitsOf(store.getFloat(key, 2.5f)), bitsOf(f ? *f : 2.5f));
  EXPECT_EQ(store.getString(key), s ? *s : "");
  EXPECT_EQ(store.getString(key, "fallback"), s ? *s : "fallback");
}

void apply(KeyValueStore& store, const Op& op) {
  switch (op.kind) {
    case Op::Kind::Set:
      // The type held by the variant picks the setter. A Set holding monostate matches none of the
      // three and writes nothing.
      if (auto* i = std::get_if<int>(&op.value)) store.setInt(op.key, *i);
      if (auto* f = std::get_if<float>(&op.value)) store.setFloat(op.key, *f);
      if (auto* s = std::get_if<std::string>(&op.value)) store.setString(op.key, *s);
      break;
    case Op::Kind::Delete: store.deleteKey(op.key); break;
    case Op::Kind::DeleteAll: store.deleteAll(); break;
  }
}

class KeyValueStoreCases : public testing::TestWithParam<std::tuple<Backend, Case>> {
 protected:
  // gtest sets the parameter before it constructs the fixture, so GetParam() can be used in a
  // member initializer.
  BackendStore store_{std::get<0>(GetParam())};
};

TEST_P(KeyValueStoreCases, ReadsBackWhatWasWritten) {
  const auto& [backend, c] = GetParam();
  ASSERT_NO_FATAL_FAILURE(store_.open());
  for (const auto& op : c.ops) apply(*store_, op);
  for (const auto& [key, want] : c.expect) expectHolds(*store_, key, want);
  // A memory store has no file to come back to, so its cases end here.
  if (!backend.persistent) return;
  SCOPED_TRACE("after reopening");
  ASSERT_NO_FATAL_FAILURE(store_.reopen());
  for (const auto& [key, want] : c.expect) expectHolds(*store_, key, want);
}

// Pairs both backends with every case and names each test after the two, as in
// Sqlite_DeleteAllThenWrite. Case names must therefore be unique and use only characters gtest
// allows in test names.
INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreCases, testing::Combine(testing::ValuesIn(kBackends), testing::ValuesIn(cases())),
                         [](const testing::TestParamInfo<KeyValueStoreCases::ParamType>& p) {
                           return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

class KeyValueStoreBackend : public testing::TestWithParam<Backend> {
 protected:
  // Opening in SetUp means a failed open skips the test body, which uses the store without a
  // check.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(store_.open()); }
  BackendStore store_{GetParam()};
};

// A default-constructed view has no data pointer; it still names the empty key and value.
TEST_P(KeyValueStoreBackend, NullViewsAreEmptyStrings) {
  store_->setString(std::string_view{}, std::string_view{});
  EXPECT_TRUE(store_->hasKey(""));
  // The fallback differs from the stored value, so an empty result proves that the key was found.
  // The next read reaches the same entry through a null view.
  EXPECT_EQ(store_->getString("", "fallback"), "");
  EXPECT_EQ(store_->getString(std::string_view{}, "fallback"), "");
  // Here the fallback itself is the null view, returned for a key that was never set.
  EXPECT_EQ(store_->getString("absent", std::string_view{}), "");
  store_->deleteKey(std::string_view{});
  EXPECT_FALSE(store_->hasKey(""));
}

// "t<thread>_<n>", built by appending: GCC 12 warns falsely on "t" + std::to_string().
std::string threadKey(int thread, int n) {
  std::string key = "t";
  key += std::to_string(thread);
  key += '_';
  key += std::to_string(n);
  return key;
}

// Each thread writes its own keys and all of them overwrite one shared key, so both separate and
// contended writes are covered.
TEST_P(KeyValueStoreBackend, ThreadsWritingAtOnceLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kWritesEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int j = 0; j < kWritesEach; ++j) {
        const std::string key = threadKey(t, j);
        // Values are distinct across threads because j stays below 1000: thread 2, write 7 stores
        // 2007 under t2_7, so a value landing under the wrong key would show.
        store_->setInt(key, t * 1000 + j);
        (void)store_->getInt(key);
        store_->setString("shared", key);
      }
    });
  }
  // All writes must be finished before the checks, and destroying a thread that is still joinable
  // would terminate the process.
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t)
    for (int j = 0; j < kWritesEach; ++j) EXPECT_EQ(store_->getInt(threadKey(t, j), -1), t * 1000 + j);
  // Which thread writes last is not fixed, so only the start of the value is checked. With
  // position 0, rfind looks for the 't' at the front alone and does not search the rest.
  EXPECT_EQ(store_->getString("shared").rfind('t', 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreBackend, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace eng

// AdRecorder: what the ad controller was asked and what it did, for tests and the driver's
// "ads" query: ad requests with their outcome, every call made on the mediation SDK, every
// SDK callback as it reached the main thread, and reward decisions. Keeps the most recent
// kCapacity entries. A world service, main thread only. Keys are never recorded.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace ads {

enum class RecordKind {
  Request,   // "ShowAd INTERSTITIAL Inter_Pause"
  Decision,  // what came of it: "interstitial capped", "rewarded shown Get_Hints_Rwd"
  SdkCall,   // "loadAd interstitial 0123456789abcdef"
  Callback,  // "interstitial loaded", "rewarded load_failed NoFill"
  Reward,    // "granted Get_Hints_Rwd", "skipped Get_Hints_Rwd"
  State,     // "timeScale 0", "sound off"
};
const char* toString(RecordKind kind);

struct AdRecord {
  std::int64_t seq = 0;      // 1, 2, ... for the whole run
  double realTime = 0;       // the world's real seconds since start-up
  RecordKind kind = RecordKind::Request;
  std::string text;
};

class AdRecorder final : public eng::WorldService {
 public:
  static constexpr std::size_t kCapacity = 4000;

  explicit AdRecorder(eng::World& world) : world_(world) {}
  static AdRecorder& of(eng::World& world);

  void add(RecordKind kind, std::string text);
  const std::deque<AdRecord>& records() const { return records_; }
  // Texts of one kind, oldest first.
  std::vector<std::string> texts(RecordKind kind) const;
  // Entries of `kind` whose text equals `text`, or starts with it when `prefix` is set.
  int count(RecordKind kind, std::string_view text, bool prefix = false) const;
  void clear() { records_.clear(); }
  // The last `last` entries (all when 0) as [{"seq", "t", "kind", "text"}...].
  nlohmann::json toJson(std::size_t last = 0) const;

 private:
  eng::World& world_;
  std::deque<AdRecord> records_;
  std::int64_t nextSeq_ = 1;
};

}  // namespace ads

/*
 * Keeps a bounded, time-stamped log of ad events, one recorder per World. of finds the recorder or
 * creates it on first use, add appends and drops the oldest records beyond kCapacity, and the
 * remaining methods read what is still held.
 */
#include "ads/core/AdRecorder.h"

#include <memory>

namespace ads {

const char* toString(RecordKind kind) {
  switch (kind) {
    case RecordKind::Request: return "request";
    case RecordKind::Decision: return "decision";
    case RecordKind::SdkCall: return "sdk";
    case RecordKind::Callback: return "callback";
    case RecordKind::Reward: return "reward";
    case RecordKind::State: return "state";
  }
  // Reached only by a value outside the named kinds.
  return "?";
}

AdRecorder& AdRecorder::of(eng::World& world) {
  if (auto* r = world.service<AdRecorder>()) return *r;
  return world.addService(std::make_unique<AdRecorder>(world));
}

void AdRecorder::add(RecordKind kind, std::string text) {
  // The sequence number keeps rising when old records are dropped, so a first record above the
  // starting number shows that earlier ones are gone.
  records_.push_back({nextSeq_++, world_.time().realtimeSinceStartup, kind, std::move(text)});
  while (records_.size() > kCapacity) records_.pop_front();
}

std::vector<std::string> AdRecorder::texts(RecordKind kind) const {
  std::vector<std::string> out;
  for (const AdRecord& r : records_)
    if (r.kind == kind) out.push_back(r.text);
  return out;
}

// Counts only records still held. With prefix set, an empty text matches every record of the kind.
int AdRecorder::count(RecordKind kind, std::string_view text, bool prefix) const {
  int n = 0;
  for (const AdRecord& r : records_)
    if (r.kind == kind && (prefix ? std::string_view(r.text).starts_with(text) : r.text == text)) ++n;
  return n;
}

nlohmann::json AdRecorder::toJson(std::size_t last) const {
  nlohmann::json out = nlohmann::json::array();
  // Zero means all records, as does a number at or above the size. With 10 records held, last = 3
  // starts at index 7.
  const std::size_t from = last == 0 || last >= records_.size() ? 0 : records_.size() - last;
  for (std::size_t i = from; i < records_.size(); ++i) {
    const AdRecord& r = records_[i];
    out.push_back({{"seq", r.seq}, {"t", r.realTime}, {"kind", toString(r.kind)}, {"text", r.text}});
  }
  return out;
}

}  // namespace ads

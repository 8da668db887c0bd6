// Pieces the rendering benchmarks share: percentiles of samples, the process's CPU time, and
// the cold start of the executable measured from its own summary line.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

namespace bench {

// The q-quantile (0..1) of the samples, nearest rank; 0 for none.
inline double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// CPU seconds used by every thread of this process so far (llvmpipe renders on its own threads).
inline double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

// Runs `cmd` (a `tiptoe --screenshot ...` that prints its summary line) once per iteration and
// reports the median time to its first frame, its peak resident memory and the whole
// process's wall time, as counters.
inline void coldStart(benchmark::State& state, const std::string& cmd) {
  std::vector<double> first, wall, rss;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return state.SkipWithError("cannot start tiptoe");
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    const auto line = nlohmann::json::parse(out, nullptr, false);
    if (status != 0 || !line.is_object()) return state.SkipWithError(("tiptoe failed: " + out).c_str());
    first.push_back(line["firstFrameMs"].get<double>());
    rss.push_back(line["peakResidentMB"].get<double>());
    state.SetIterationTime(first.back() / 1000.0);
  }
  state.counters["first_frame_ms"] = percentile(first, 0.5);
  state.counters["process_wall_ms"] = percentile(wall, 0.5);
  state.counters["peak_rss_mb"] = percentile(rss, 0.5);
}

}  // namespace bench

// EndpointSettings: where the ads-and-analytics package talks to the outside, and how long it
// waits. Read from one JSON file: the file given to `tiptoe --settings FILE`, else
// $TIPTOE_ENDPOINTS, else the shipped ads/data/endpoints.json, whose empty URLs mean
// "offline": every fetch fails at once, exactly as it would on a device without a network.
//
// File format (every member optional; an unknown member or a value out of range is an error
// that names the file and the member):
//   remoteConfigUrl   GET: a JSON object of remote key -> value
//   countryUrl        GET: the caller's two-letter country code as plain text
//   collectorUrl      the OpenTelemetry collector's base; events go to <collectorUrl>/v1/logs
//   caFile            PEM file of trusted roots in place of the system's (a private CA)
//   connectTimeoutMs, remoteConfigTimeoutMs, countryTimeoutMs, uploadTimeoutMs
//   uploadBatchSize, uploadIntervalSeconds, retryMinSeconds, retryMaxSeconds, queueCapacity
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace ads {

struct EndpointSettings {
  std::string remoteConfigUrl;
  std::string countryUrl;
  std::string collectorUrl;
  std::string caFile;
  int connectTimeoutMs = 5000;        // each connection's set-up, 1..60000
  int remoteConfigTimeoutMs = 10000;  // one remote-configuration fetch, 1..120000
  int countryTimeoutMs = 5000;        // the country lookup, 1..60000
  int uploadTimeoutMs = 15000;        // one batch of events, 1..120000
  int uploadBatchSize = 500;          // events per batch, 1..5000
  double uploadIntervalSeconds = 30;  // real seconds between uploads when all is sent, 0..86400
  double retryMinSeconds = 2;         // first wait after a failed batch, 0.01..3600
  double retryMaxSeconds = 600;       // the backoff never waits longer, retryMin..86400
  int queueCapacity = 100000;         // events kept unsent at most; the oldest go first, 100..10000000

  // On an error nothing is returned and the message names the member.
  static eng::Result<EndpointSettings> fromJson(const nlohmann::json& j);
  static eng::Result<EndpointSettings> loadFile(const std::string& path);
  // $TIPTOE_ENDPOINTS when set, else the shipped file.
  static std::string defaultFile();

  // The settings in force: the file set with use(), else defaultFile() on first use (an
  // unreadable default file logs an error and leaves everything offline).
  static const EndpointSettings& current();
  // Loads `path` and puts it in force for the rest of the run.
  static eng::Status use(const std::string& path);
  static void set(const EndpointSettings& settings);
  // Back to "not loaded": the next current() reads defaultFile() again (tests).
  static void reset();
};

}  // namespace ads

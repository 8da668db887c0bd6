// JsonHelper: reads a JSON array of any element type by wrapping it as the one member of an
// object ({ "array": <text>}) and reading that member, as the remote values that hold lists
// are written. A text that is not such an array is an error, never an exception.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> array;
  };

  template <class T>
  static eng::Result<std::vector<T>> FromJson(const std::string& json) {
    const std::string wrapped = "{ \"array\": " + json + "}";
    auto j = nlohmann::json::parse(wrapped, nullptr, false);
    if (j.is_discarded()) return eng::Result<std::vector<T>>::fail("not a JSON array");
    const auto& a = j["array"];
    if (!a.is_array()) return eng::Result<std::vector<T>>::fail("not a JSON array");
    try {
      Wrapper<T> w{a.get<std::vector<T>>()};
      return w.array;
    } catch (const nlohmann::json::exception& e) {
      return eng::Result<std::vector<T>>::fail(std::string("an element of the wrong type (") + e.what() + ")");
    }
  }
};

/*
 * Describes the registered component types as one JSON document, then prints that document as it
 * is, as plain text or as Markdown. Both readable forms walk the same document and share the
 * helpers for types, defaults and summary lines, so their wording agrees. The helpers index
 * constant JSON, where a missing key is undefined behaviour rather than null, so the schema has to
 * carry every key they read without a test. Arguments are all read before the registry is built,
 * so a refused one leaves standard output empty.
 */
#include "TypesCommand.h"

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "engine/core/JsonText.h"

namespace tiptoe {
namespace {

using Json = nlohmann::json;

const char* kTypesUsage =
    "usage: tiptoe types [--json | --markdown]\n"
    "\n"
    "  Prints every component type that scene data may use: its fields with their types,\n"
    "  defaults, ranges or names, and help, and the methods listeners may call.\n"
    "\n"
    "  --json       the schema as one JSON document\n"
    "  --markdown   the component reference of scenes/README.md\n";

// A float with a whole value loses its fraction, so 1.0 prints as "1", while 0.5 and integers go
// through dumpJson.
std::string number(const Json& n) {
  if (n.is_number_float() && n.get<double>() == static_cast<double>(static_cast<long long>(n.get<double>())))
    return std::to_string(static_cast<long long>(n.get<double>()));
  return eng::dumpJson(n);
}

// "float, 0 to 1", "enum: Directional, Point", "int (read-only)".
std::string typeText(const Json& f) {
  std::string t = f["type"];
  if (f.contains("values")) {
    t += ":";
    bool first = true;
    for (auto& v : f["values"]) {
      t += (first ? " " : ", ") + v.get<std::string>();
      first = false;
    }
  }
  // Only "min" is tested, so a field that has a minimum must have a maximum as well.
  if (f.contains("min")) t += ", " + number(f["min"]) + " to " + number(f["max"]);
  if (f.value("readOnly", false)) t += " (read-only)";
  return t;
}

std::string defaultText(const Json& f) {
  const Json& d = f["default"];
  if (d.is_null()) return "null";
  if (d.is_number()) return number(d);
  // Text keeps its JSON quotes here, which leaves an empty string visible as a pair of quotes.
  return eng::dumpJson(d);
}

// Joins up to three parts with "; ", leaving the separator out while the line is still empty: no
// help and base Light give "derives from Light", without a leading semicolon.
std::string typeLine(const Json& t) {
  std::string line = t["help"].get<std::string>();
  if (!t["base"].is_null()) line += (line.empty() ? "" : "; ") + std::string("derives from ") + t["base"].get<std::string>();
  if (t["abstract"].get<bool>()) line += (line.empty() ? "" : "; ") + std::string("a base, never added itself");
  return line;
}

void printText(const Json& schema) {
  for (auto& t : schema["types"]) {
    std::printf("%s: %s\n", t["name"].get<std::string>().c_str(), typeLine(t).c_str());
    for (auto& f : t["fields"])
      std::printf("  %s  %s  = %s  %s\n", f["name"].get<std::string>().c_str(), typeText(f).c_str(),
                  defaultText(f).c_str(), f["help"].get<std::string>().c_str());
    for (auto& m : t["methods"]) {
      // The schema writes "none" for a method without an argument; it prints as empty brackets.
      std::string arg = m["argument"];
      std::string help = m["help"];
      std::printf("  %s(%s)%s%s\n", m["name"].get<std::string>().c_str(), arg == "none" ? "" : arg.c_str(),
                  help.empty() ? "" : "  ", help.c_str());
    }
  }
}

// A bare pipe would end a table cell early, even inside backticks, so "a|b" becomes "a\|b".
std::string cell(std::string s) {
  std::string out;
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

void printMarkdown(const Json& schema) {
  for (auto& t : schema["types"]) {
    std::printf("### %s\n\n%s\n\n", t["name"].get<std::string>().c_str(), cell(typeLine(t)).c_str());
    // A type without fields gets no table, not even the header. The blank line after the rows ends
    // the table, so that what follows is not read as another row.
    if (!t["fields"].empty()) {
      std::printf("| field | type | default | meaning |\n|---|---|---|---|\n");
      for (auto& f : t["fields"])
        std::printf("| `%s` | %s | `%s` | %s |\n", f["name"].get<std::string>().c_str(), cell(typeText(f)).c_str(),
                    cell(defaultText(f)).c_str(), cell(f["help"]).c_str());
      std::printf("\n");
    }
    if (!t["methods"].empty()) {
      std::printf("Methods:");
      bool first = true;
      for (auto& m : t["methods"]) {
        std::string arg = m["argument"];
        std::printf("%s `%s(%s)`", first ? "" : ",", m["name"].get<std::string>().c_str(),
                    arg == "none" ? "" : arg.c_str());
        first = false;
      }
      std::printf("\n\n");
    }
  }
}

}  // namespace

int runTypesCommand(int argc, char** argv) {
  // The scoped enum keeps Form::Json apart from the Json alias used below. When several forms are
  // given the last one wins.
  enum class Form { Text, Json, Markdown } form = Form::Text;
  // Starts at 1 because argv[0] is the subcommand's own name. Arguments take effect in order:
  // --help before an unknown argument returns 0, after it the result is 2.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--json") form = Form::Json;
    else if (a == "--markdown") form = Form::Markdown;
    else if (a == "--help" || a == "-h") {
      std::fputs(kTypesUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "tiptoe types: unknown argument '%s' (see tiptoe types --help)\n", argv[i]);
      return 2;
    }
  }
  eng::TypeRegistry registry;
  // The registry starts local and has to be filled before it is described; no world or scene is
  // opened for this.
  Tamsel::registerGameTypes(registry);
  Json schema = eng::describeTypes(registry);
  if (form == Form::Json) std::printf("%s\n", eng::dumpJson(schema).c_str());
  else if (form == Form::Markdown) printMarkdown(schema);
  else printText(schema);
  return 0;
}

}  // namespace tiptoe

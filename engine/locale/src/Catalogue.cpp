/*
 * Reads a translation catalogue from a PO file or from its compiled form, then translates English
 * texts with it. Both loaders settle the language first, because the plural rules judge every
 * plural entry, then fill entries_ and finish with index(), which maps each msgid to a pointer
 * into entries_. A damaged file makes a loader fail, while a bad entry usually costs one line in
 * problems and stays English. translate() looks a text up as it stands, then again with its
 * numbers turned into %d, and formatCounts() puts the numbers back into the form chosen.
 */
#include "engine/locale/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#ifndef __EMSCRIPTEN__
#include <gettext-po.h>
#endif

namespace eng::locale {

#ifdef __EMSCRIPTEN__
// The browser build has no PO reader: it draws English.
Result<Catalogue> Catalogue::load(const std::string& path, std::vector<std::string>&) {
  return Result<Catalogue>::fail(path + ": catalogues are not read in the browser build");
}
#else
namespace {

// The library reports through C callbacks; a read collects them here.
struct Report {
  std::string path;
  std::vector<std::pair<std::size_t, std::string>> unplaced;  // syntax errors: line, why
  std::vector<std::pair<po_message_t, std::string>> byMessage;  // format errors: entry, "line: why"
};
// The callbacks take no user pointer, so the current read is found through this variable. It is
// per thread, so reads on two threads do not mix their reports.
thread_local Report* tReport = nullptr;

// Builds "de.po:12: why". A line of -1 is the library's way to say it has none, and then the
// number is left out.
std::string lineText(const char* filename, std::size_t line, const char* text) {
  std::string out = filename ? filename : "";
  if (line != static_cast<std::size_t>(-1)) out += ":" + std::to_string(line);
  out += ": ";
  std::string why = text ? text : "";
  while (!why.empty() && why.back() == '\n') why.pop_back();
  return out + why;
}

void onError(int severity, po_message_t message, const char* filename, std::size_t line, std::size_t,
             int, const char* text) {
  // Warnings are about missing header fields and the like: nothing a player would see.
  // A fatal error returns too: reading goes on with every limit lifted.
  if (severity == PO_SEVERITY_WARNING || !tReport) return;
  // A report that brings no file name takes the path of the catalogue being read.
  if (!filename) filename = tReport->path.c_str();
  if (message)
    tReport->byMessage.emplace_back(message, lineText(filename, line, text));
  else
    tReport->unplaced.emplace_back(line, lineText(filename, line, text));
}

// Called for a problem that spans two messages. Both texts are joined into one report, which is
// filed under the first message and its line.
void onError2(int severity, po_message_t message1, const char* filename1, std::size_t line1, std::size_t column1,
              int multiline1, const char* text1, po_message_t, const char*, std::size_t, std::size_t, int,
              const char* text2) {
  const std::string both = std::string(text1 ? text1 : "") + " " + (text2 ? text2 : "");
  onError(severity, message1, filename1, line1, column1, multiline1, both.c_str());
}

const po_xerror_handler kHandler{onError, onError2};

// The line of every entry's msgid, in file order (obsolete "#~" entries are not read).
std::vector<int> msgidLines(const std::string& path) {
  // The space in "msgid " keeps msgid_plural lines out, so an entry adds one line. The header's
  // empty msgid counts as well, which is why load() counts the header in its index.
  std::vector<int> lines;
  std::ifstream in(path);
  std::string s;
  for (int n = 1; std::getline(in, s); ++n)
    if (s.starts_with("msgid ")) lines.push_back(n);
  return lines;
}

bool hasPercent(const char* s) { return s && std::string_view(s).find('%') != std::string_view::npos; }

}  // namespace

// Fails as a whole only when the file is absent or the library cannot open it. Otherwise each
// rejected entry is described in problems and left out, and the rest of the catalogue is kept.
Result<Catalogue> Catalogue::load(const std::string& path, std::vector<std::string>& problems) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Result<Catalogue>::fail(path + ": no such catalogue");
  Report report;
  report.path = path;
  // The report lives on this stack frame, so tReport has to be cleared on each way out after this
  // line or it would dangle.
  tReport = &report;
  std::unique_ptr<std::remove_pointer_t<po_file_t>, void (*)(po_file_t)> file(po_file_read(path.c_str(), &kHandler),
                                                                              po_file_free);
  if (!file) {
    tReport = nullptr;
    return Result<Catalogue>::fail(path + ": cannot be read as a PO catalogue");
  }
  // The file name gives the language ("de.po" gives "de") unless the header has a Language field
  // that is not empty.
  std::string language = std::filesystem::path(path).stem().string();
  // The header comes back as a fresh copy (libgettextpo 0.21), the field too: both are ours.
  if (const char* header = po_file_domain_header(file.get(), nullptr)) {
    if (char* field = po_header_field(header, "Language")) {
      if (*field) language = field;
      std::free(field);
    }
    std::free(const_cast<char*>(header));
  }
  Catalogue cat(language);
  cat.path_ = path;

  const std::vector<int> lines = msgidLines(path);
  std::set<std::size_t> brokenBySyntax;  // indexes into lines
  for (const auto& [line, why] : report.unplaced) {
    problems.push_back(why);
    // The entry the bad line belongs to: the last msgid at or above it.
    std::size_t i = lines.size();
    while (i > 0 && static_cast<std::size_t>(lines[i - 1]) > line) --i;
    if (i > 0) brokenBySyntax.insert(i - 1);
  }

  po_message_iterator_t it = po_message_iterator(file.get(), nullptr);
  // Runs in step with lines. It goes up in the loop's header, so an entry left by continue is
  // still counted.
  std::size_t index = 0;
  for (po_message_t m; (m = po_next_message(it)) != nullptr; ++index) {
    const char* msgid = po_message_msgid(m);
    if (!msgid || !*msgid || po_message_is_obsolete(m)) continue;  // the header
    const int line = index < lines.size() ? lines[index] : 0;
    // The syntax error was already added to problems in the loop above, so the entry is dropped
    // without a second line.
    if (brokenBySyntax.contains(index)) continue;
    const char* plural = po_message_msgid_plural(m);
    const char* single = po_message_msgstr(m);
    // An entry without a translation has nothing to compare with its msgid, so it skips the format
    // check. For a plural entry, forms 0 and 1 must both be missing or empty to count as
    // untranslated.
    const char* first = plural ? po_message_msgstr_plural(m, 0) : single;
    const bool untranslated = (!first || !*first) && (!plural || !po_message_msgstr_plural(m, 1) ||
                                                        !*po_message_msgstr_plural(m, 1));
    // Every entry with a % is a printf format: its translation must take the same numbers.
    if (hasPercent(msgid) || hasPercent(plural)) po_message_set_format(m, "c-format", 1);
    // Emptied before each check, so whatever is in it afterwards belongs to this entry.
    report.byMessage.clear();
    if (!untranslated) po_message_check_format(m, &kHandler);
    if (!report.byMessage.empty()) {
      // Only the first report is passed on, so an entry with several format errors gives one line.
      problems.push_back(report.byMessage.front().second);
      continue;
    }
    CatalogueEntry e;
    e.msgid = msgid;
    e.line = line;
    if (plural) {
      e.msgidPlural = plural;
      // The library returns null for an index past the last form, which ends the loop.
      for (int n = 0; const char* s = po_message_msgstr_plural(m, n); ++n) e.forms.emplace_back(s);
      // A plural entry with some text must have exactly as many forms as the language takes, since
      // translate() indexes forms with formFor() and no further check. A Russian entry with two
      // forms is rejected, as Russian takes three.
      const bool translated = std::any_of(e.forms.begin(), e.forms.end(), [](const std::string& s) { return !s.empty(); });
      if (translated && static_cast<int>(e.forms.size()) != cat.plurals_.formCount()) {
        problems.push_back(path + ":" + std::to_string(line) + ": \"" + e.msgid + "\" has " +
                           std::to_string(e.forms.size()) + " plural forms; " + language + " takes " +
                           std::to_string(cat.plurals_.formCount()));
        continue;
      }
      // Empty forms mean "no translation": index() passes over such an entry and its text is drawn
      // in English.
      if (!translated) e.forms.clear();
    } else if (single && *single) {
      e.forms.emplace_back(single);
    }
    if (po_message_is_fuzzy(m)) e.forms.clear();  // a guess waiting for review shows in English
    cat.entries_.push_back(std::move(e));
  }
  // The iterator walks messages owned by file, so it is freed before file goes out of scope.
  po_message_iterator_free(it);
  tReport = nullptr;
  cat.index();
  return cat;
}
#endif

namespace {

// The value of one "Field: value" line of a catalogue's header.
std::string headerField(std::string_view header, std::string_view field) {
  // The name must start a line and be followed at once by a colon, so asking for "Language" does
  // not match "Language-Team: x". From "Language: de" it returns "de". A missing field and an
  // empty one both give an empty string.
  for (std::size_t at = 0; at < header.size();) {
    std::size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(at, end - at);
    if (line.size() > field.size() && line.starts_with(field) && line[field.size()] == ':') {
      std::string_view v = line.substr(field.size() + 1);
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      return std::string(v);
    }
    at = end + 1;
  }
  return {};
}

}  // namespace

// Reads the whole file into memory and checks every offset against its size before following it. A
// string out of bounds fails the whole catalogue, while a wrong number of plural forms drops only
// that entry.
Result<Catalogue> Catalogue::loadCompiled(const std::string& path, std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<Catalogue>::fail(path + ": no such catalogue");
  // The extra brackets round the first iterator keep this from being parsed as a function
  // declaration.
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto bad = [&](const std::string& why) { return Result<Catalogue>::fail(path + ": not a compiled catalogue (" + why + ")"); };
  // The layout: a magic number that also gives the byte order, a revision, the string count
  // and the offsets of two tables (originals, translations) of (length, offset) pairs.
  bool swap = false;
  // Puts four bytes together by hand, so neither the machine's byte order nor alignment matters.
  // It does no bounds check: callers make sure that at + 4 is within data. It sees later changes
  // to swap, as it captures by reference.
  auto word = [&](std::size_t at) -> std::uint32_t {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at);
    return swap ? (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3])
                : (std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0]);
  };
  // The five header words read below, at 0, 4, 8, 12 and 16, take 20 bytes.
  if (data.size() < 20) return bad("too short");
  if (word(0) != 0x950412deu) {
    swap = true;
    if (word(0) != 0x950412deu) return bad("no magic number");
  }
  // The upper 16 bits are the major revision, and 0 and 1 are accepted. The lower half is ignored,
  // so 0x00010001 passes and 0x00020000 does not.
  if (word(4) >> 16 > 1) return bad("revision " + std::to_string(word(4) >> 16));
  const std::uint64_t count = word(8), originals = word(12), translations = word(16);
  // The sums are done in 64 bits, so a huge count cannot wrap round and pass. A table at 28 with 3
  // strings needs 28 + 3 * 8 = 52 bytes.
  if (originals + count * 8 > data.size() || translations + count * 8 > data.size()) return bad("tables past the end");
  // String i of a table; false when it runs past the end of the file or lacks its end zero.
  auto string = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
    const std::uint64_t length = word(static_cast<std::size_t>(table + i * 8));
    const std::uint64_t at = word(static_cast<std::size_t>(table + i * 8 + 4));
    // The comparison is >= because the end zero at at + length must lie inside the file too.
    if (at + length >= data.size() || data[static_cast<std::size_t>(at + length)] != '\0') return false;
    out = std::string_view(data).substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
    return true;
  };

  std::string_view header;
  // A first pass just for the header, whose msgid is empty: the language and plural rules must be
  // known before any entry is judged. Unreadable strings are passed over here and reported by the
  // second pass.
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string_view id, str;
    if (string(originals, i, id) && id.empty() && string(translations, i, str)) header = str;
  }
  std::string language = headerField(header, "Language");
  if (language.empty()) language = std::filesystem::path(path).stem().string();
  Catalogue cat(language);
  cat.path_ = path;
  // fromHeader() changes its target only when it succeeds, so after a failure plurals_ still holds
  // the rules it had.
  if (const std::string forms = headerField(header, "Plural-Forms"); !forms.empty()) {
    std::string why;
    if (!PluralRules::fromHeader(forms, cat.plurals_, why))
      problems.push_back(path + ": Plural-Forms: " + why + " (" + language + "'s own rules are used)");
  }

  for (std::uint64_t i = 0; i < count; ++i) {
    std::string_view id, str;
    if (!string(originals, i, id) || !string(translations, i, str)) return bad("string " + std::to_string(i) + " past the end");
    if (id.empty() || id.find('\x04') != std::string_view::npos) continue;  // the header; entries with a context
    CatalogueEntry e;
    // A plural entry stores both its English texts in one string with a zero between, as "%d
    // file", zero, "%d files". Without a zero, substr takes the whole string as msgid.
    const std::size_t split = id.find('\0');
    e.msgid = std::string(id.substr(0, split));
    // The translated forms are separated by zeros in the same way. The piece after the last zero
    // is added before the loop ends, so forms gets at least one item.
    for (std::size_t at = 0;;) {
      const std::size_t end = str.find('\0', at);
      e.forms.emplace_back(str.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
      if (end == std::string_view::npos) break;
      at = end + 1;
    }
    if (split != std::string_view::npos) {
      e.msgidPlural = std::string(id.substr(split + 1));
      if (static_cast<int>(e.forms.size()) != cat.plurals_.formCount()) {
        problems.push_back(path + ": \"" + e.msgid + "\" has " + std::to_string(e.forms.size()) + " plural forms; " +
                           language + " takes " + std::to_string(cat.plurals_.formCount()));
        continue;
      }
    }
    cat.entries_.push_back(std::move(e));
  }
  cat.index();
  return cat;
}

// A plural entry is reachable by its singular and its plural text. emplace keeps the first entry
// when a key repeats. The pointers refer to entries_, so this must run again after any change to
// it.
void Catalogue::index() {
  byMsgid_.clear();
  for (const CatalogueEntry& e : entries_) {
    if (e.forms.empty()) continue;
    byMsgid_.emplace(e.msgid, &e);
    if (!e.msgidPlural.empty()) byMsgid_.emplace(e.msgidPlural, &e);
  }
}

// "Wave 3 of 10" becomes the pattern "Wave %d of %d" with counts 3 and 10. A text the catalogue
// lacks comes back unchanged.
std::string Catalogue::translate(std::string_view english) const {
  if (byMsgid_.empty() || english.empty()) return std::string(english);
  // Tried first, so an entry that spells out its own digits wins over the %d pattern. Plural
  // entries are left to the lookup below, as they need a count to choose a form.
  if (auto it = byMsgid_.find(english); it != byMsgid_.end() && it->second->msgidPlural.empty())
    return it->second->forms.front();
  // The numbers become %d (and a lone % stays %%, as the entry spells it).
  std::string pattern;
  std::vector<long long> counts;
  for (std::size_t i = 0; i < english.size();) {
    const char c = english[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      long long n = 0;
      // Once n reaches 100000000000 further digits are consumed but not added, which keeps n far
      // below the limit of long long.
      for (; i < english.size() && std::isdigit(static_cast<unsigned char>(english[i])); ++i)
        n = n < 100000000000LL ? n * 10 + (english[i] - '0') : n;
      counts.push_back(n);
      pattern += "%d";
      continue;
    }
    pattern += c == '%' ? "%%" : std::string(1, c);
    ++i;
  }
  auto it = byMsgid_.find(pattern);
  // The choice of form below calls counts.front(), so at least one number must have been found.
  if (it == byMsgid_.end() || counts.empty()) return std::string(english);
  const CatalogueEntry& e = *it->second;
  // The first number in the text chooses the form: "3 of 10 files" goes by 3. The index is in
  // range because the loaders keep a translated plural entry only when it has formCount() forms,
  // and formFor() stays below that.
  const std::string& form =
      e.msgidPlural.empty() ? e.forms.front() : e.forms[static_cast<std::size_t>(plurals_.formFor(counts.front()))];
  return formatCounts(form, counts);
}

// A plain %d takes the next count in turn, while %N$d takes the Nth, counted from 1, and does not
// move the turn on. With counts 3 and 10, "%2$d / %1$d" gives "10 / 3".
std::string formatCounts(std::string_view format, const std::vector<long long>& counts) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %d, or %N$d for a translation that puts the numbers in another order.
    std::size_t j = i + 1, arg = next;
    std::size_t pos = 0;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) pos = pos * 10 + (format[j++] - '0');
    // pos > 0 keeps "%0$d" from wrapping round to a huge index.
    if (j < format.size() && format[j] == '$' && pos > 0) {
      arg = pos - 1;
      ++j;
    } else {
      // The digits were no position, so reading goes back to just after the %.
      j = i + 1;
      ++next;
    }
    if (j < format.size() && format[j] == 'd') {
      // A placeholder without a matching count prints nothing.
      if (arg < counts.size()) out += std::to_string(counts[arg]);
      i = j;
    } else {
      // Not a placeholder known here: only the % is written, and the next rounds copy what follows
      // as plain text.
      out += '%';
    }
  }
  return out;
}

}  // namespace eng::locale

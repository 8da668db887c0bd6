/*
 * Reads whole files and vets the names that lead to them, handing failures back as short reasons
 * in words. A name relative to a folder passes two stages: a test of its text alone, then a
 * comparison of real paths with links resolved. Passing both does not mean that the file exists or
 * opens; the reader reports that itself.
 */
#include "engine/core/FileText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace eng {

namespace {

// The system's words for an error, as the rest of the line is written: "permission denied".
std::string reasonOf(int error) {
  // These two use the same words as the early checks in readFileText, so a cause reads alike
  // wherever it is noticed.
  if (error == ENOENT) return "no such file";
  if (error == EISDIR) return "is a directory";
  std::string s = std::strerror(error);
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

Result<std::string> readFileText(std::string_view path) {
  const std::string name(path);
  auto fail = [&](const std::string& reason) {
    // A NUL is shown as "\0", so that the line is not cut short where it is printed.
    std::string shown = name.empty() ? "\"\"" : "";
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return Result<std::string>::fail(shown + ": cannot be read: " + reason);
  };
  // c_str() would end at the NUL, and fopen would then open a shorter, different name.
  if (name.find('\0') != std::string::npos) return fail("the name holds a NUL byte");
  if (name.empty()) return fail("no such file");
  std::error_code ec;
  // On some systems fopen accepts a directory and only the read fails, so this is tested first.
  if (std::filesystem::is_directory(name, ec)) return fail("is a directory");
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(name.c_str(), "rb"));
  if (!f) return fail(reasonOf(errno));
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
    text.append(buffer, n);
    // A short count means the end or an error, which ferror tells apart below. A file of exactly
    // 65536 bytes takes a second read, which returns 0.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(f.get())) return fail(reasonOf(errno ? errno : EIO));
  return text;
}

std::string relativeNameProblem(std::string_view relative) {
  if (relative.find('\0') != std::string_view::npos) return "the name holds a NUL byte";
  if (relative.empty() || relative.front() == '/') return "must be a path relative to the folder";
  // Whole components are compared: "a..b" passes, while "a/../b" is refused although it would stay
  // inside.
  for (const auto& part : std::filesystem::path(relative))
    if (part == "..") return "must not step out of the folder with \"..\"";
  return {};
}

Result<std::string> fileInsideFolder(std::string_view folder, std::string_view relative) {
  namespace fs = std::filesystem;
  using R = Result<std::string>;
  if (std::string why = relativeNameProblem(relative); !why.empty()) return R::fail(why);
  const fs::path rel(relative);
  const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
  const fs::path full = base / rel.lexically_normal();
  std::error_code ec;
  const fs::path realBase = fs::weakly_canonical(base, ec);
  if (ec) return R::fail(std::string(folder) + ": cannot be read: " + ec.message());
  // Resolves links in the part that exists and tolerates a missing rest, so an absent file is
  // still judged by where it would lie.
  const fs::path realFull = fs::weakly_canonical(full, ec);
  if (ec) return R::fail(full.string() + ": cannot be read: " + ec.message());
  // Going by components keeps "/data2/x" out of "/data", which a plain text prefix would let in.
  // The base must be used up, except for the empty last component that a trailing slash leaves.
  auto [b, f] = std::mismatch(realBase.begin(), realBase.end(), realFull.begin(), realFull.end());
  if (b != realBase.end() && !(b->empty() && std::next(b) == realBase.end()))
    return R::fail("leads out of the folder " + std::string(folder) + " (to " + realFull.string() + ")");
  return full.string();
}

bool fileExists(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::path(path), ec)) return true;
  // A loop of links or a name too long is something there that cannot be read: reading says why.
  return ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
}

}  // namespace eng

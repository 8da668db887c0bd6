// Where a process's resident memory lies, by what it is mapped from: this executable, each
// group of shared libraries, the heap. Read from /proc/self/smaps, so it needs nothing but the
// C++ library; the floor program and the house's memory benchmark share it, and the difference
// of the two names each megabyte the game adds to the machine's floor.
#pragma once
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace resident {

// A group's name and the file-name fragments that put a mapping in it, first match wins.
// Unlisted shared libraries go to "other libraries"; anonymous mappings to "heap".
inline const std::vector<std::pair<std::string, std::vector<std::string>>>& groups() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> g = {
      // What libcurl brings for TLS, authentication and name handling.
      {"curl_tls", {"libcurl", "libcrypto", "libssl", "libgnutls", "libp11-kit", "libkrb5", "libk5crypto", "libgssapi",
                    "libnettle", "libhogweed", "libgmp", "libidn2", "libunistring", "libtasn1", "libssh", "librtmp",
                    "libnghttp2", "libpsl", "libldap", "liblber", "libsasl2", "libbrotli", "libkeyutils", "libcom_err",
                    "libkrb5support", "libresolv", "libffi"}},
      {"sqlite", {"libsqlite3"}},
      {"epoxy", {"libepoxy"}},
      {"bullet", {"libBullet", "libLinearMath"}},
      // SDL and the sound, input and desktop-bus libraries it links.
      {"sdl", {"libSDL2", "libasound", "libpulse", "libsndfile", "libvorbis", "libogg", "libFLAC", "libopus", "libmp3lame",
               "libmpg123", "libdbus", "libsystemd", "libgcrypt", "libgpg-error", "libxkbcommon", "libdecor",
               "libsamplerate", "libpipewire", "libcap", "liblz4", "libudev", "libwrap", "libapparmor", "libasyncns"}},
      // Mesa's llvmpipe and what it loads: the floor of any renderer here.
      {"gl_driver", {"libgallium", "_dri.so", "libLLVM", "libGLESv2", "libEGL", "libGLX", "libGLdispatch", "libglapi",
                     "libgbm", "libdrm", "libexpat", "libxcb", "libX", "libwayland", "libelf", "libedit", "libtinfo",
                     "libxml2", "libsensors", "libz3", "swrast", "libz.so", "libzstd", "liblzma", "libicu", "libbsd", "libmd"}},
      {"c_runtime", {"libc.so", "libstdc++", "libm.so", "libgcc_s", "ld-linux", "libpthread", "libdl", "librt"}},
  };
  return g;
}

// Resident kB of this process by group: "executable", the groups above, "other libraries",
// "heap" (the brk heap and anonymous mappings: malloc's arenas, thread stacks, driver buffers)
// and "other" (the stack, vdso, files that are not libraries).
inline std::map<std::string, double> byGroupKB() {
  std::map<std::string, double> kb;
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string self = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  std::ifstream in("/proc/self/smaps");
  std::string group = "other";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Rss:", 0) == 0) {
      kb[group] += std::stod(line.substr(4));
      continue;
    }
    // A mapping's header: "start-end perms offset dev inode [path]"; field lines start "Name:".
    const auto dash = line.find('-');
    const auto colon = line.find(':');
    if (dash == std::string::npos || (colon != std::string::npos && colon < dash)) continue;
    std::string path;
    int fields = 0;
    std::size_t i = 0;
    while (i < line.size() && fields < 5) {
      while (i < line.size() && line[i] != ' ') ++i;
      while (i < line.size() && line[i] == ' ') ++i;
      ++fields;
    }
    path = line.substr(i);
    const std::string name = path.substr(path.rfind('/') + 1);
    group = "other";
    if (path.empty() || path == "[heap]" || path.rfind("[anon", 0) == 0) {
      group = "heap";
    } else if (!self.empty() && path == self) {
      group = "executable";
    } else if (path[0] == '/') {
      group = name.find(".so") != std::string::npos ? "other libraries" : "other";
      for (const auto& [g, fragments] : groups())
        for (const auto& f : fragments)
          if (name.find(f) != std::string::npos && group == "other libraries") group = g;
    }
  }
  return kb;
}

// The same in MB, named as counters are: "res_<group>_mb", spaces as underscores.
inline std::map<std::string, double> byGroupCounters() {
  std::map<std::string, double> out;
  for (const auto& [g, kb] : byGroupKB()) {
    std::string name = "res_" + g + "_mb";
    for (char& c : name)
      if (c == ' ') c = '_';
    out[name] = kb / 1024.0;
  }
  return out;
}

}  // namespace resident

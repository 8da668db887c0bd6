// The floor of the machine: what any renderer on this GL driver pays, with none of the game's
// engine. Plain SDL2 and OpenGL ES 3, a hidden 1280x720 window as the house's flight opens it.
//
//   floor --flight [--out FILE]      three scenes, each timed as the house's flight times its
//                                    frames (draw, present, glFinish; 30 frames of warm-up, then
//                                    3 passes of 300 frames): "clear" (a clear and a present),
//                                    "textured" (1.2 full-screen layers, bilinear-textured, with a
//                                    depth test) and "untextured" (the same layers, one colour).
//                                    Counters: median_ms, p95_ms, cpu_ms (all threads, per frame).
//   floor --first-frame              draws one textured frame in a fresh process and prints one
//                                    JSON line: firstFrameMs (from the program's static start,
//                                    as the game's screenshot counts it), peakResidentMB and
//                                    residentMB (the resident memory by what it is mapped from).
//   floor --cold-start [--out FILE]  runs itself with --first-frame 5 times: the medians of the
//                                    first frame and of the peak memory, and the last run's map.
//
// --out writes the figures in Google Benchmark's JSON layout, so the benchmark summary reads
// them as it reads every other program's. The flight's scenes are named by the cores it may
// use, as the house's flight is: ".../two_cores" on two or fewer, ".../all_cores" otherwise.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "ResidentMap.h"

namespace {

// Taken while the program's statics start, before main, as the game takes its own.
const auto kProcessStart = std::chrono::steady_clock::now();

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmUp = 30, kFrames = 300, kPasses = 3, kColdStarts = 5;
constexpr int kTextureSize = 256;  // texels a side, repeated 5 times across the screen
constexpr double kSecondLayer = 0.2;  // of the screen's height: the layers cover 1.2 screens

double peakResidentMB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "floor: %s: %s\n", what.c_str(), SDL_GetError());
  std::exit(1);
}

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
out vec2 vUv;
void main() { vUv = uv; gl_Position = vec4(position, 1.0); })";

const char* kTextured = R"(#version 300 es
precision mediump float;
uniform sampler2D tex;
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(tex, vUv); })";

const char* kUntextured = R"(#version 300 es
precision mediump float;
in vec2 vUv;
out vec4 colour;
void main() { colour = vec4(0.55, 0.48, 0.40, 1.0); })";

GLuint compile(GLenum type, const char* source) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "floor: shader: %s\n", log);
    std::exit(1);
  }
  return s;
}

GLuint program(const char* fragment) {
  const GLuint p = glCreateProgram();
  glAttachShader(p, compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(p, compile(GL_FRAGMENT_SHADER, fragment));
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::fprintf(stderr, "floor: a program did not link\n");
    std::exit(1);
  }
  return p;
}

enum class Scene { Clear, Textured, Untextured };

struct Floor {
  SDL_Window* window = nullptr;
  GLuint textured = 0, untextured = 0, vao = 0, vbo = 0, texture = 0;

  Floor() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("SDL");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) fail("no window");
    if (!SDL_GL_CreateContext(window)) fail("no OpenGL ES 3.0 context");
    SDL_GL_SetSwapInterval(0);

    textured = program(kTextured);
    untextured = program(kUntextured);
    // Two quads, each two triangles: the whole screen behind, a strip of a fifth of it in front.
    const float far = 0.5f, near = 0.3f, top = static_cast<float>(-1.0 + 2.0 * kSecondLayer), r = 5.0f;
    const float v[] = {-1, -1, far, 0, 0,  1, -1, far, r, 0,  1, 1, far, r, r,
                       -1, -1, far, 0, 0,  1, 1,  far, r, r,  -1, 1, far, 0, r,
                       -1, -1, near, 0, 0, 1, -1, near, r, 0, 1, top, near, r, 1,
                       -1, -1, near, 0, 0, 1, top, near, r, 1, -1, top, near, 0, 1};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

    // A checker of soft squares: every texel differs from its neighbours, so the bilinear
    // filter does real work.
    std::vector<unsigned char> texels(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y)
      for (int x = 0; x < kTextureSize; ++x) {
        unsigned char* t = &texels[static_cast<std::size_t>((y * kTextureSize + x) * 4)];
        const bool light = ((x / 32) + (y / 32)) % 2 == 0;
        t[0] = static_cast<unsigned char>((light ? 180 : 90) + x % 32);
        t[1] = static_cast<unsigned char>((light ? 160 : 70) + y % 32);
        t[2] = static_cast<unsigned char>(light ? 140 : 60);
        t[3] = 255;
      }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.2f, 0.22f, 0.25f, 1);
  }

  void frame(Scene scene) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (scene != Scene::Clear) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      const GLuint p = scene == Scene::Textured ? textured : untextured;
      glUseProgram(p);
      if (scene == Scene::Textured) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(glGetUniformLocation(p, "tex"), 0);
      }
      glBindVertexArray(vao);
      // Back to front, so both layers pass the depth test: 1.2 screens shaded.
      glDrawArrays(GL_TRIANGLES, 0, 12);
    }
    SDL_GL_SwapWindow(window);
    glFinish();
  }
};

struct Figures {
  std::string name;
  std::map<std::string, double> counters;
};

// Google Benchmark's layout: one field a line, as the benchmark summary reads it.
void writeJson(const std::string& path, const std::vector<Figures>& all) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "floor: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fprintf(f, "{\n  \"benchmarks\": [\n");
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::fprintf(f, "    {\n      \"name\": \"%s\",\n      \"time_unit\": \"ms\"", all[i].name.c_str());
    for (const auto& [k, v] : all[i].counters) std::fprintf(f, ",\n      \"%s\": %.6g", k.c_str(), v);
    std::fprintf(f, "\n    }%s\n", i + 1 < all.size() ? "," : "");
  }
  std::fprintf(f, "  ]\n}\n");
  std::fclose(f);
}

void print(const std::vector<Figures>& all) {
  for (const auto& fig : all) {
    std::printf("%-32s", fig.name.c_str());
    for (const auto& [k, v] : fig.counters)
      if (k.rfind("res_", 0) != 0) std::printf(" %s=%.3g", k.c_str(), v);
    std::printf("\n");
  }
}

std::string coresName() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  return cores > 0 && cores <= 2 ? "two_cores" : "all_cores";
}

std::vector<Figures> flight() {
  Floor floor;
  std::vector<Figures> out;
  const std::pair<Scene, const char*> scenes[] = {
      {Scene::Clear, "clear"}, {Scene::Textured, "textured"}, {Scene::Untextured, "untextured"}};
  for (const auto& [scene, name] : scenes) {
    for (int i = 0; i < kWarmUp; ++i) floor.frame(scene);
    std::vector<double> ms;
    const double cpu0 = processCpuSeconds();
    for (int i = 0; i < kFrames * kPasses; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      floor.frame(scene);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpu = (processCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(ms.size());
    out.push_back({std::string("BM_FloorFlight/") + name + "/" + coresName(),
                   {{"median_ms", percentile(ms, 0.5)}, {"p95_ms", percentile(ms, 0.95)}, {"cpu_ms", cpu}}});
  }
  return out;
}

int firstFrame() {
  Floor floor;
  floor.frame(Scene::Textured);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
  std::printf("{\"firstFrameMs\": %.1f, \"peakResidentMB\": %.2f, \"residentMB\": {", ms, peakResidentMB());
  bool first = true;
  for (const auto& [g, kb] : resident::byGroupKB()) {
    std::printf("%s\"%s\": %.2f", first ? "" : ", ", g.c_str(), kb / 1024.0);
    first = false;
  }
  std::printf("}}\n");
  return 0;
}

// Runs this program with --first-frame, each time in a fresh process.
std::vector<Figures> coldStart() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) fail("cannot find itself");
  self[n] = '\0';
  std::vector<double> first, peak;
  std::map<std::string, double> map;
  for (int i = 0; i < kColdStarts; ++i) {
    const std::string cmd = std::string("'") + self + "' --first-frame";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) fail("cannot start itself");
    std::string line;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, p)) line += buf;
    if (pclose(p) != 0) {
      std::fprintf(stderr, "floor: --first-frame failed: %s\n", line.c_str());
      std::exit(1);
    }
    double ms = 0, mb = 0;
    if (std::sscanf(line.c_str(), "{\"firstFrameMs\": %lf, \"peakResidentMB\": %lf", &ms, &mb) != 2) {
      std::fprintf(stderr, "floor: --first-frame printed: %s\n", line.c_str());
      std::exit(1);
    }
    first.push_back(ms);
    peak.push_back(mb);
    // The last run's map: "name": MB pairs after "residentMB".
    map.clear();
    for (auto at = line.find('"', line.find("\"residentMB\"") + 13); at != std::string::npos; at = line.find('"', at)) {
      const auto end = line.find('"', at + 1);
      std::string key = "res_" + line.substr(at + 1, end - at - 1) + "_mb";
      for (char& c : key)
        if (c == ' ') c = '_';
      map[key] = std::strtod(line.c_str() + end + 2, nullptr);
      at = line.find_first_of(",}", end);
    }
  }
  Figures f{"BM_FloorColdStart", map};
  f.counters["first_frame_ms"] = percentile(first, 0.5);
  f.counters["peak_rss_mb"] = percentile(peak, 0.5);
  return {f};
}

int usage() {
  std::fprintf(stderr, "usage: floor --flight|--cold-start [--out FILE] | floor --first-frame\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string mode, out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--flight" || a == "--first-frame" || a == "--cold-start") mode = a;
    else return usage();
  }
  if (mode == "--first-frame") return firstFrame();
  std::vector<Figures> figures;
  if (mode == "--flight") figures = flight();
  else if (mode == "--cold-start") figures = coldStart();
  else return usage();
  print(figures);
  if (!out.empty()) writeJson(out, figures);
  return 0;
}

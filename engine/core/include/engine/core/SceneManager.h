// SceneManager: loads scene data files into the World, singly or additively, at once or
// asynchronously, and keeps the active scene and the build list.
//
// A scene is a JSON file (see docs in scenes/README.md). Names resolve to
// "<sceneDirectory>/<Name>.json"; a name with a '/' or ending in ".json" is a path.
// An object may instance a prefab file ("prefab": "prefabs/Door.json", relative to the scene
// directory and inside it), overriding its fields and its children's; each file is read once
// per load. `./` references resolve from the innermost instance's root.
// The build list (scenes/build.json: an array of names) gives build indices; the first entry
// is the start-up scene, index 0. A scene not on the list has build index -1.
//
// Loads requested during a frame happen at its end (World.h, step 9). A scene whose data is
// bad is not loaded at all: the error names the file, the object path and the field.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Result.h"

namespace eng {

class World;

enum class LoadSceneMode { Single, Additive };

struct SceneInfo {
  SceneId id;
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool isLoaded = false;
};

// The handle of an asynchronous load. progress climbs to 0.9 while the data is read and
// the objects are prepared; with allowSceneActivation false it stays there. Once allowed,
// the scene activates at the end of a frame, progress reads 1 and isDone turns true.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // The error when the load failed (isDone is then true and no scene was loaded).
  const std::string& error() const { return error_; }
  SceneId scene() const { return scene_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
  SceneId scene_;
};

class SceneManager {
 public:
  // Bounds on scene data, so that no file can exhaust the stack of the code that walks it:
  // objects nested as children (a root is level 1), lists and objects inside one field's
  // value, and JSON nesting overall (well above what the first two need, so that they are
  // the ones a level designer meets).
  static constexpr int kMaxChildDepth = 256;
  static constexpr int kMaxValueDepth = 64;
  static constexpr int kMaxSceneJsonDepth = 2048;

  explicit SceneManager(World& world, std::string sceneDirectory);
  ~SceneManager();

  void setSceneDirectory(std::string dir);
  const std::string& sceneDirectory() const { return dir_; }
  // Sets the build list explicitly (names); otherwise "<dir>/build.json" is read if present.
  void setBuildList(std::vector<std::string> names);
  int buildIndexOf(std::string_view name) const;

  // Loads now: parses, validates, builds the objects and activates them before returning.
  Result<SceneId> loadNow(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  // Builds a scene from JSON text (tests and tools); `file` names it in errors.
  Result<SceneId> loadFromText(std::string_view json, std::string_view file,
                               LoadSceneMode mode = LoadSceneMode::Additive);
  // Requests a load at the end of this frame. Errors are logged.
  void loadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
  void loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view nameOrPath,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads a loaded scene at the end of the frame; its objects are destroyed.
  void unloadScene(SceneId id);

  // The scene new objects go to. The first scene loaded becomes active; a single load makes
  // the new scene active.
  const SceneInfo* activeScene() const;
  bool setActiveScene(SceneId id);
  const SceneInfo* scene(SceneId id) const;
  const SceneInfo* findLoaded(std::string_view name) const;
  // Loaded scenes in load order (the objects kept across loads are not a scene here).
  std::vector<const SceneInfo*> loadedScenes() const;
  // The pseudo-scene that holds objects kept across scene loads.
  SceneId keptScene() const { return kept_; }
  // Called after a scene has activated.
  void onSceneLoaded(std::function<void(const SceneInfo&, LoadSceneMode)> fn) { loadedHooks_.push_back(std::move(fn)); }

  // Internal: run by the World at the end of each frame.
  void endOfFrame();
  bool hasPendingWork() const;

 private:
  struct Pending;
  struct Prepared;
  std::string resolvePath(std::string_view nameOrPath, std::string* name) const;
  Result<nlohmann::json> readFile(const std::string& path) const;
  Result<std::unique_ptr<Prepared>> prepare(const nlohmann::json& data, const std::string& file,
                                            const std::string& name);
  SceneId activate(std::unique_ptr<Prepared> prepared, LoadSceneMode mode);
  void discard(Prepared& prepared);
  SceneInfo& newScene(const std::string& name, const std::string& path);
  void loadBuildList();

  World& world_;
  std::string dir_;
  std::vector<std::string> build_;
  bool buildLoaded_ = false;
  std::vector<SceneInfo> scenes_;
  int nextId_ = 2;  // 1 is the kept-objects scene
  SceneId kept_{1};
  SceneId active_;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<SceneId> unloads_;
  std::vector<std::function<void(const SceneInfo&, LoadSceneMode)>> loadedHooks_;
};

}  // namespace eng

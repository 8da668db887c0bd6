// MeshAssets: reads the generated meshes of an asset folder into MeshLibrary: the list
// meshes/meshes.json, the Wavefront OBJ files it names and the MTL palette they use.
// createGlRenderer calls loadMeshAssets with RenderSettings::assetDirectory.
#pragma once
#include <string>

#include "engine/core/Result.h"
#include "engine/gfx/MeshLibrary.h"

namespace eng::gfx {

// One OBJ file as a mesh, its MTL files read from the OBJ's folder. Every corner of a face
// takes the diffuse colour (Kd) of the face's material as its vertex colour; white without
// one. Polygons are fanned into triangles; a face keeps the file's winding (the engine's,
// as the asset tool writes it) unless its normals point the other way. Fails with
// "<path>: line N: why" (without the line where the fault has none).
Result<MeshData> loadObjMesh(const std::string& path);

// Adds every mesh that <assetDir>/meshes/meshes.json lists to `library` under its listed
// name. A mesh whose file fails is skipped and the rest still load; when the list gives its
// bounds and the library has no mesh of that name yet, a box of those bounds stands in, so
// the object still shows. Fails with one line per fault, each also logged as a warning; a
// missing folder or list is one such fault and adds nothing.
Status loadMeshAssets(const std::string& assetDir, MeshLibrary& library = MeshLibrary::instance());

}  // namespace eng::gfx

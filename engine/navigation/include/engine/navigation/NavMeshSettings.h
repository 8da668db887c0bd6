// NavMeshSettings: how a navigation mesh is baked for one kind of walker. NavMesh::build reads
// it and the baked bytes carry it, so a loaded mesh reports what it was baked with.
// The defaults suit a person walking through a furnished house, in metres.
#pragma once
#include "engine/math/Vector3.h"

namespace eng {

// How the walkable voxels are cut into regions before they become polygons.
enum class NavPartition {
  Watershed,  // best polygons, slowest; the choice for baked meshes
  Monotone,   // fastest, long thin polygons; fine for meshes built at run time
  Layers,     // in between; tidy around overlapping floors
};

struct NavMeshSettings {
  // The walker the mesh is baked for. The walkable area keeps agentRadius clear of walls,
  // so a path may pass any point of the mesh without the walker touching geometry.
  float agentRadius = 0.3f;   // metres; a 1 m door leaves a 0.4 m wide passage
  float agentHeight = 1.8f;   // metres; floor under anything lower (tables, shelves) is not walkable
  float maxClimb = 0.3f;      // metres; tallest step walked up or down (stair risers, thresholds)
  float maxSlope = 45.0f;     // degrees from horizontal; steeper surfaces are not walkable

  // Voxel grid the geometry is sampled into. Smaller cells follow the geometry more closely
  // and take longer to build (time grows with the square of 1 / cellSize).
  float cellSize = 0.1f;      // metres, horizontal; about a third of agentRadius
  float cellHeight = 0.05f;   // metres, vertical; at most maxClimb / 4 keeps steps exact. Mesh
                              // heights sit up to one cellHeight above the geometry
  int tileSize = 64;          // cells per side of a square tile; tiles bake in parallel, and
                              // small ones share the work out evenly

  float minRegionArea = 2.0f;    // square metres; separate islands smaller than this are dropped
                                 // (tops of beds and wardrobes, window sills)
  float mergeRegionArea = 4.0f;  // square metres; regions smaller than this merge into neighbours
  float maxEdgeLength = 6.0f;    // metres; longer border edges are split (0: no limit)
  float maxEdgeError = 0.13f;    // metres the polygon outline may stray from the voxel outline
  float detailSampleDistance = 0.6f;  // metres between height samples (0: polygon heights only)
  float detailMaxError = 0.05f;       // metres the height detail may stray from the geometry
  NavPartition partition = NavPartition::Watershed;
  // Threads that bake tiles at once (0: one per hardware thread). The mesh comes out the
  // same for any count; it is not part of the baked bytes.
  int buildThreads = 0;

  // Half size of the box searched around a point to snap it onto the mesh (nearestPoint, path
  // ends, agent destinations). Points are feet positions: keep y under a storey's height so
  // a point in a room does not snap to the floor above or the roof.
  Vector3 queryExtents{2.0f, 1.0f, 2.0f};  // metres
};

}  // namespace eng

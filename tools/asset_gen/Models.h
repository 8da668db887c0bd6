// The meshes the asset tool writes: furniture and props, and the parent and the dog in the
// poses the game shows. Each mesh stands on y = 0 and faces +Z.
#pragma once
#include <vector>

#include "MeshBuilder.h"

namespace assetgen {

// table, chair, bed, door, drawer, oven, oven_door, keypad_lock, meat, mop, dog_bowl, ceiling_lamp,
// pendant_lamp, lamp, bulb, keys.
std::vector<Mesh> furnitureMeshes();
// parent_idle, parent_walking, parent_sitting, parent_attack, dog_idle, dog_attack, dog_eating.
std::vector<Mesh> figureMeshes();

}  // namespace assetgen

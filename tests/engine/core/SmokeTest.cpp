/*
 * Creates a world and checks that a new object starts active.
 */
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(WorldSmoke, Creates) { eng::World w; auto* g = w.createObject("a"); EXPECT_TRUE(g->activeInHierarchy()); }

// GL shader programs for the renderer: compiling, linking and the uniform locations.
#pragma once
#include <epoxy/gl.h>

#include <string>

#include "engine/core/Result.h"

namespace eng::gfx {

// Builds a program from GLSL ES 3.00 sources; `defines` go after the #version line.
Result<GLuint> buildProgram(const char* vertexSource, const char* fragmentSource, const std::string& defines = "");

// The sources, kept in GlShaders.cpp.
namespace shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
}  // namespace shaders

}  // namespace eng::gfx

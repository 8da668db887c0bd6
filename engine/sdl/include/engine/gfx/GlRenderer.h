// The OpenGL ES 3.0 renderer. Needs a current GLES 3 context (a Window from the SDL platform
// makes one); fails when there is none or the shaders do not build. Lives in tiptoe_sdl.
#pragma once
#include <memory>

#include "engine/core/Result.h"
#include "engine/gfx/Renderer.h"

namespace eng::gfx {

Result<std::unique_ptr<Renderer>> createGlRenderer(const RenderSettings& settings = {});

// Whether the current context rasterises on the CPU (Mesa's llvmpipe or softpipe,
// SwiftShader), where every pixel's sampling counts.
bool softwareRasteriser();

}  // namespace eng::gfx

// <epoxy/gl.h> for the web build: the browser's WebGL 2 is OpenGL ES 3.0, whose entry points
// Emscripten links directly, so no loader stands between the renderer and GL.
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

// The context SDL makes on the web is WebGL 2 (OpenGL ES 3.0), or none at all.
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
inline bool epoxy_has_gl_extension(const char*) { return false; }

/*
 * Turns GLSL ES 3.00 sources into linked programs and holds the vertex and fragment text for lit
 * meshes, depth only, outlines and quads. buildProgram sends both stages through compile with the
 * same defines, links them and returns the program, or a failure carrying the driver's log. The
 * mesh vertex shaders share one block of inputs, so a single vertex and instance layout feeds the
 * lit, depth and outline passes, while the quad pair has its own layout. The GL calls need a
 * current context on the calling thread.
 */
#include <vector>

#include "GlProgram.h"

namespace eng::gfx {

namespace {

// Returns a shader the caller must delete; on failure the shader is already deleted and the result
// holds the log. The source needs a line break after its "#version" line, since the defines go in
// right behind it, and the defines must end in a line break themselves or the last one runs into
// the next line of source.
Result<GLuint> compile(GLenum kind, const char* source, const std::string& defines) {
  std::string text(source);
  // Keep "#version" first; the defines follow it.
  const auto eol = text.find('\n');
  text.insert(eol + 1, defines);
  const char* p = text.c_str();
  GLuint s = glCreateShader(kind);
  // GL copies the text during this call, so the local string may go away on return.
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // At least one zeroed char, so that data() is a valid empty string even when the driver
    // reports a log length of 0.
    std::vector<char> log(static_cast<std::size_t>(n > 0 ? n : 1));
    glGetShaderInfoLog(s, n, nullptr, log.data());
    glDeleteShader(s);
    return Result<GLuint>::fail(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data());
  }
  return s;
}

}  // namespace

// The caller owns the returned program. Both stages get the same defines because a switch such as
// TEXTURED adds an output to one stage and the matching input to the other; setting it in the
// fragment stage alone would fail to link.
Result<GLuint> buildProgram(const char* vs, const char* fs, const std::string& defines) {
  auto v = compile(GL_VERTEX_SHADER, vs, defines);
  if (!v) return v.status();
  auto f = compile(GL_FRAGMENT_SHADER, fs, defines);
  if (!f) {
    glDeleteShader(v.value());
    return f.status();
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v.value());
  glAttachShader(p, f.value());
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here and go when the program does, so this one
  // place covers both a good and a failed link.
  glDeleteShader(v.value());
  glDeleteShader(f.value());
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> log(static_cast<std::size_t>(n > 0 ? n : 1));
    glGetProgramInfoLog(p, n, nullptr, log.data());
    glDeleteProgram(p);
    return Result<GLuint>::fail(std::string("link: ") + log.data());
  }
  return p;
}

namespace shaders {

// Mesh vertices (locations 0-4 and 9, the vertex colour) and one instance's model rows and
// colour (5-8).
#define TIPTOE_MESH_INPUTS                     \
  "layout(location = 0) in vec3 aPosition;\n"  \
  "layout(location = 1) in vec3 aNormal;\n"    \
  "layout(location = 2) in vec2 aUv;\n"        \
  "layout(location = 3) in vec3 aUAxis;\n"     \
  "layout(location = 4) in vec3 aVAxis;\n"     \
  "layout(location = 5) in vec4 iRow0;\n"      \
  "layout(location = 6) in vec4 iRow1;\n"      \
  "layout(location = 7) in vec4 iRow2;\n"      \
  "layout(location = 8) in vec4 iColor;\n"     \
  "layout(location = 9) in vec4 aColor;\n"     \
  "uniform mat4 uViewProj;\n"                  \
  "invariant gl_Position;\n"                   \
  "vec3 toWorld(vec4 p) { return vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p)); }\n"

// uPointCount must not exceed 8, the size of the light arrays. Falloff is (1 - d2 / range^2)
// squared: with range 4, w is 0.0625, and at distance 2 the factor is 0.75 * 0.75 = 0.5625,
// reaching 0 at the range. For a spot with w 0.8, the cone term rises from 0 at cosine 0.8 to 1 at
// 0.85. With uTile 0.5, a U axis 3 metres long in the world turns aUv.x 0 to 1 into 0 to 6, so
// texture density survives scaling.
const char* const kLitVertex = "#version 300 es\n" TIPTOE_MESH_INPUTS R"(
uniform float uTile;  // metres per texture repeat; 0 stretches over each face
uniform vec3 uAmbient;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];  // xyz position, w 1 / range^2 (per square metre)
uniform vec3 uPointColor[8];
uniform vec4 uPointDir[8];  // a spot light's axis and the cosine of its half cone; w < -1: a point light
uniform float uBakedScale;  // multiplies a baked mesh's vertex light (a dark night)
uniform float uBaked;  // 1: the vertex colour is the light baked there (MeshData::bakedLight); 0: a tint
// All light is summed per vertex: on a software renderer the pixels are the cost, and the
// renderer cuts large lit boxes into cells so the point lights still fall off across them.
out vec3 vLit;  // colour times ambient, sun and point light
flat out float vAlpha;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  vec3 world = toWorld(vec4(aPosition, 1.0));
  // The normal matrix is the model's inverse transpose; its cofactor matrix points the same
  // way (it only lacks the 1 / determinant), costs three cross products instead of an
  // inverse, and the determinant's sign keeps mirrored objects lit on the outside.
  vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x), c1 = vec3(iRow0.y, iRow1.y, iRow2.y), c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
  vec3 k0 = cross(c1, c2);
  vec3 n = normalize((k0 * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z) * sign(dot(c0, k0)));
  // Ambient comes a little more from above. A baked mesh's vertex colour is, in place of a
  // tint, its ambient and sun (with their occlusion) and its baked lamps' light, as below.
  vec3 light = mix(uAmbient * (0.85 + 0.15 * n.y) + uSunColor * max(dot(n, uToSun), 0.0), aColor.rgb * uBakedScale, uBaked);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosRange[i].xyz - world;
    float d2 = dot(d, d);
    float f = max(1.0 - d2 * uPointPosRange[i].w, 0.0);
    float inv = inversesqrt(d2 + 1e-4);
    // A spot light fades out over the outer quarter of its cone.
    vec4 spot = uPointDir[i];
    float c = dot(-d * inv, spot.xyz);
    float cone = spot.w < -1.0 ? 1.0 : smoothstep(spot.w, mix(spot.w, 1.0, 0.25), c);
    light += uPointColor[i] * (f * f * cone * max(dot(n, d), 0.0) * inv);
  }
  vLit = iColor.rgb * mix(aColor.rgb, vec3(1.0), uBaked) * light;
  vAlpha = iColor.a * aColor.a;
#ifdef TEXTURED
  vec2 metres = vec2(length(toWorld(vec4(aUAxis, 0.0))), length(toWorld(vec4(aVAxis, 0.0))));
  vUv = uTile > 0.0 ? aUv * metres / uTile : aUv;
#endif
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The light arrives finished from the vertex stage, so this only multiplies in the texel. vAlpha
// has to be flat here as well, to match the vertex output.
const char* const kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vLit;
flat in float vAlpha;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  fragColor = vec4(vLit * t.rgb, vAlpha * t.a);
#else
  fragColor = vec4(vLit, vAlpha);
#endif
}
)";

// Position is computed by the same expression as in kLitVertex, and the shared inputs declare it
// invariant, so both passes give equal depth for the same mesh. Change one without the other and
// an equal depth test between them would break up.
const char* const kDepthVertex = "#version 300 es\n" TIPTOE_MESH_INPUTS R"(
void main() { gl_Position = uViewProj * vec4(toWorld(vec4(aPosition, 1.0)), 1.0); }
)";

const char* const kDepthFragment = R"(#version 300 es
precision lowp float;
void main() {}
)";

const char* const kOutlineVertex = "#version 300 es\n" TIPTOE_MESH_INPUTS R"(
uniform vec2 uViewport;  // pixels
uniform float uWidth;    // pixels
uniform vec3 uCamera;    // camera position, world
uniform float uPull;     // metres the shell moves towards the camera
out vec4 vColor;
void main() {
  vec3 world = toWorld(vec4(aPosition, 1.0));
  // Pulled towards the camera so the rim shows over the floor or table the object stands on.
  world += normalize(uCamera - world) * uPull;
  vec4 clip = uViewProj * vec4(world, 1.0);
  // Push out from the centre rather than along split face normals, so box corners stay closed.
  vec3 dir = dot(aPosition, aPosition) > 1e-6 ? aPosition : aNormal;
  vec4 clipDir = uViewProj * vec4(toWorld(vec4(dir, 0.0)), 0.0);
  vec2 d = clipDir.xy;
  if (dot(d, d) > 1e-12) clip.xy += normalize(d) * (uWidth * 2.0 / uViewport) * clip.w;
  vColor = iColor;
  gl_Position = clip;
}
)";

const char* const kOutlineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Locations 1 and 2 mean UV and colour here, unlike in the mesh inputs, so the two vertex layouts
// can't be swapped.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// In coverage mode a texel with red 0.5 becomes (1, 1, 1, 0.5), so the vertex colour keeps its RGB
// and only its alpha is halved.
const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;  // 1: the texture's red channel is coverage (the font atlas)
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
)";

#undef TIPTOE_MESH_INPUTS

}  // namespace shaders

}  // namespace eng::gfx

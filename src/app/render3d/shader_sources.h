#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace citydrive::shader_sources {

/// Lit meshes (still city and instances): sun with a shadow map, sky and ground ambient, lamps, fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// Text boards: a texture of texts over a background colour.
extern const char* const kSignVertex;
extern const char* const kSignFragment;
/// A full-screen picture with premultiplied alpha (the 2D overlay).
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace citydrive::shader_sources

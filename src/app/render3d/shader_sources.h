#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
#include <string>

namespace citydrive::shader_sources {

/// What a lit program draws.
enum class LitKind {
    Things,   ///< instanced models: paint tinted per instance, lamps, sirens, glass, translucency
    Still,    ///< the still city but its walls: plain surfaces in world coordinates, opaque
    Facades,  ///< the still city's walls with their windows
    Ground,   ///< the still city's ground: as Still, with each kind of ground's grain
};
/// Lit meshes: sun with a shadow map, sky and ground ambient, fog, and what `kind` needs beside.
std::string LitVertex(LitKind kind);
std::string LitFragment(LitKind kind);
/// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// Text boards: a texture of texts over a background colour.
extern const char* const kSignVertex;
extern const char* const kSignFragment;
/// A full-screen picture with premultiplied alpha (the 2D overlay).
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
/// A backdrop's colour over the bars beside the canvas (with kOverlayVertex).
extern const char* const kBackdropFragment;

}  // namespace citydrive::shader_sources

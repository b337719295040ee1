#pragma once
// How many samples a pixel of the 3D scene gets. On a graphics card four samples smooth every edge for
// little cost; on a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader) keeping and testing four
// samples of colour and depth per pixel, then resolving them, costs more than all the rest of the frame, so
// there the game draws with one sample and keeps its frame rate (`citydrive screenshot`, which has no frame
// rate to keep, takes four everywhere). CITYDRIVE_SAMPLES (1 or 4) overrides the choice for a run.
#include <optional>
#include <string>

namespace citydrive {

class SampleCount {
  public:
    static constexpr int kOnGraphicsCards = 4;
    static constexpr int kOnSoftwareRasterisers = 1;
    static constexpr const char* kOverrideVariable = "CITYDRIVE_SAMPLES";

    /// Whether the driver that names itself `renderer` (GL_RENDERER) draws on the CPU.
    static bool IsSoftwareRasteriser(const std::string& renderer);
    /// The samples for a driver named `renderer`, or what `override` (the variable's text, null when unset)
    /// asks for; an override that is not 1 or 4 is ignored, with the reason in `note`.
    static int Choose(const std::string& renderer, const char* override, std::string& note);
    /// The count `override` (the variable's text, null when unset) asks for, or nothing when it is unset or
    /// not 1 or 4: an override that is ignored changes nothing anywhere.
    static std::optional<int> Override(const char* override);
};

}  // namespace citydrive

#pragma once
namespace citydrive {

class Renderer;

/// True when the front end would draw `renderer` this frame: it is enabled and active, and its footprint
/// (size times the object's scale, taken as a circle so turning does not matter) overlaps the view of the
/// camera the front end draws through. The view is `viewHeight` world units tall at the reference canvas's
/// aspect ratio, centred on the camera and turned with it.
bool IsVisibleToCamera(const Renderer& renderer);

}  // namespace citydrive

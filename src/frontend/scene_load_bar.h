#pragma once
// Following a scene load frame by frame on a loading bar, for the loaders that show the raw progress.
#include <memory>

#include "engine/routine.h"

namespace citydrive {

class AsyncOperation;
class Slider;

/// Sets `bar` (when there is one) to the load's progress every frame until the load is done. A load that
/// fails is logged under `who`.
Routine FollowLoadOnBar(std::shared_ptr<AsyncOperation> load, Slider* bar, const char* who);

}  // namespace citydrive

/*
 * Defines constructor and destructor where scene_loader.h is included, because unique_ptr needs
 * the complete SceneLoader to delete it.
 */
#include "engine/async_operation.h"

#include "engine/scene_loader.h"

namespace citydrive {

AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

}  // namespace citydrive

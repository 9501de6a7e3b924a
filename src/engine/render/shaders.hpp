#pragma once
// The renderer's shaders, written once for both OpenGL 3.3 core and OpenGL ES 3.0: the host
// puts the version line in front ("#version 330 core" or "#version 300 es"), and the renderer
// any defines after it (SHADOWS).
#include <string_view>

namespace tharvos::shaders {

extern const std::string_view kWorldVertex;
extern const std::string_view kWorldFragment;
extern const std::string_view kShadowVertex;
extern const std::string_view kShadowFragment;
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
extern const std::string_view kPictureVertex;
extern const std::string_view kPictureFragment;
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace tharvos::shaders

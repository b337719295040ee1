#include "app/render3d/day_light.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>

namespace citydrive {

namespace {

/// The light at one hour; the hours between blend the two round them.
struct LightKey {
    float hour;
    Vec3 sunColor, skyAmbient, groundAmbient, sky;
    float night;
};

// From eight, when a game starts, to half past four the light is the city's first (only the sun moves); dawn
// and dusk are warm, the night blue and dim.
constexpr LightKey kKeys[] = {
    {0.0f, {0.10f, 0.12f, 0.20f}, {0.09f, 0.11f, 0.19f}, {0.04f, 0.04f, 0.06f}, {0.03f, 0.05f, 0.11f}, 1.0f},
    {4.5f, {0.10f, 0.12f, 0.20f}, {0.09f, 0.11f, 0.19f}, {0.04f, 0.04f, 0.06f}, {0.03f, 0.05f, 0.11f}, 1.0f},
    {6.0f, {0.62f, 0.42f, 0.30f}, {0.30f, 0.30f, 0.40f}, {0.16f, 0.14f, 0.13f}, {0.80f, 0.58f, 0.50f}, 0.35f},
    {8.0f, {0.82f, 0.78f, 0.66f}, {0.48f, 0.55f, 0.66f}, {0.30f, 0.28f, 0.25f}, {0.62f, 0.79f, 0.95f}, 0.0f},
    {12.0f, {0.82f, 0.78f, 0.66f}, {0.48f, 0.55f, 0.66f}, {0.30f, 0.28f, 0.25f}, {0.62f, 0.79f, 0.95f}, 0.0f},
    {16.5f, {0.82f, 0.76f, 0.62f}, {0.47f, 0.53f, 0.63f}, {0.30f, 0.27f, 0.24f}, {0.62f, 0.77f, 0.92f}, 0.0f},
    {18.5f, {0.85f, 0.50f, 0.28f}, {0.34f, 0.30f, 0.38f}, {0.18f, 0.14f, 0.12f}, {0.90f, 0.55f, 0.40f}, 0.3f},
    {20.0f,
     {0.22f, 0.20f, 0.30f},
     {0.14f, 0.14f, 0.25f},
     {0.06f, 0.06f, 0.08f},
     {0.12f, 0.12f, 0.25f},
     0.85f},
    {21.0f, {0.10f, 0.12f, 0.20f}, {0.09f, 0.11f, 0.19f}, {0.04f, 0.04f, 0.06f}, {0.03f, 0.05f, 0.11f}, 1.0f},
    {24.0f, {0.10f, 0.12f, 0.20f}, {0.09f, 0.11f, 0.19f}, {0.04f, 0.04f, 0.06f}, {0.03f, 0.05f, 0.11f}, 1.0f},
};

constexpr Vec3 kNoonTowardsSun{-0.42f, 0.82f, -0.39f};
constexpr float kPi = 3.14159265f;
// The shadow map looks along the light: a light lower than this would stretch shadows over the whole map.
constexpr float kLowestElevation = 0.3f;

}  // namespace

DayLight DayLight::At(float hour) {
    hour = std::isfinite(hour) ? std::fmod(hour, 24.0f) : 12.0f;
    if (hour < 0.0f) hour += 24.0f;
    const LightKey* after = std::upper_bound(std::begin(kKeys), std::end(kKeys), hour,
                                             [](float h, const LightKey& key) { return h < key.hour; });
    after = std::min(after, std::end(kKeys) - 1);
    const LightKey* before = after == std::begin(kKeys) ? after : after - 1;
    const float span = after->hour - before->hour;
    const float t = span > 0.0f ? std::clamp((hour - before->hour) / span, 0.0f, 1.0f) : 0.0f;
    DayLight light;
    light.sunColor = glm::mix(before->sunColor, after->sunColor, t);
    light.skyAmbient = glm::mix(before->skyAmbient, after->skyAmbient, t);
    light.groundAmbient = glm::mix(before->groundAmbient, after->groundAmbient, t);
    light.sky = glm::mix(before->sky, after->sky, t);
    light.night = before->night + (after->night - before->night) * t;

    // The sun goes round 15 degrees an hour, highest at noon; by night the moon stands where the sun would,
    // at its lowest: the light keeps moving without a jump.
    const Vec3 noon = glm::normalize(kNoonTowardsSun);
    const float noonElevation = std::asin(noon.y);
    const float noonAzimuth = std::atan2(noon.z, noon.x);
    const float height = std::max(0.0f, std::sin(kPi * (hour - 6.0f) / 12.0f));
    const float elevation = kLowestElevation + (noonElevation - kLowestElevation) * height;
    // World +x is east and -z south: through the morning the sun comes round from the east to the south.
    const float azimuth = noonAzimuth - (hour - 12.0f) * (kPi / 12.0f);
    light.towardsSun = {std::cos(elevation) * std::cos(azimuth), std::sin(elevation),
                        std::cos(elevation) * std::sin(azimuth)};
    return light;
}

}  // namespace citydrive

/*
 * Settles the sample count by trying the override text first and, when that yields nothing,
 * searching the driver's name for a known CPU rasteriser; no state is kept between calls.
 */
#include "app/render3d/sample_count.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

namespace citydrive {

namespace {

/// Words in the renderer strings of the CPU rasterisers desktops and containers fall back to.
constexpr std::array<const char*, 5> kSoftwareNames{"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                                    "swiftshader"};

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool SampleCount::IsSoftwareRasteriser(const std::string& renderer) {
    const std::string name = Lower(renderer);
    // Matches anywhere in the lowered name, so entries in kSoftwareNames must be lower case to be
    // found.
    return std::any_of(kSoftwareNames.begin(), kSoftwareNames.end(),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

int SampleCount::Choose(const std::string& renderer, const char* override, std::string& note) {
    note.clear();
    if (const std::optional<int> asked = Override(override)) return *asked;
    // A variable set to empty text is not null, so it gets a note too.
    if (override) note = fmt::format("{}={} is not 1 or 4 and is ignored", kOverrideVariable, override);
    return IsSoftwareRasteriser(renderer) ? kOnSoftwareRasterisers : kOnGraphicsCards;
}

std::optional<int> SampleCount::Override(const char* override) {
    if (override == nullptr) return std::nullopt;
    const std::string asked = override;
    // The whole text must match: "04" or "4 " gives nothing.
    if (asked == "1") return 1;
    if (asked == "4") return 4;
    return std::nullopt;
}

}  // namespace citydrive

#pragma once
#include <bit>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace citydrive::testing {

/// A reference vector file from tests/data, parsed.
inline nlohmann::json LoadVectors(const std::string& fileName) {
    std::ifstream in(std::string(CITYDRIVE_TEST_DATA) + "/" + fileName);
    if (!in) throw std::runtime_error("cannot open test data " + fileName);
    return nlohmann::json::parse(in);
}

/// One non-empty list of a vector file, by value so that it can be the range of a for loop.
inline nlohmann::json LoadVectorList(const std::string& fileName, const std::string& key) {
    nlohmann::json list = LoadVectors(fileName).at(key);
    if (!list.is_array() || list.empty())
        throw std::runtime_error("no vectors under " + key + " in " + fileName);
    return list;
}

/// The float whose bit pattern the vectors give as a signed 32-bit integer.
inline float FloatFromBits(const nlohmann::json& bits) {
    return std::bit_cast<float>(static_cast<uint32_t>(static_cast<int32_t>(bits.get<int64_t>())));
}

inline int32_t BitsOf(float value) {
    return static_cast<int32_t>(std::bit_cast<uint32_t>(value));
}

}  // namespace citydrive::testing

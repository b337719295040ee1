// The direct scan of text in the written layout must read exactly what the XML parser reads, and leave
// everything else to it.
#include "state/save_xml_layout.h"

#include <gtest/gtest.h>

#include <limits>

#include "state/helper.h"
#include "state/test_vectors.h"

namespace citydrive {
namespace {

SharedIntList MakeList(std::vector<int32_t> values) {
    return std::make_shared<std::vector<int32_t>>(std::move(values));
}

// A newline after the root element is layout the writer never produces, so the text goes through the XML
// parser; XML gives it the same meaning.
std::optional<SaveState> ThroughTheParser(const std::string& text, std::string& whyNot) {
    return Helper<SaveState>::Deserialize(text + "\n", whyNot);
}

std::vector<SaveState> Records() {
    std::vector<SaveState> records(5);
    records[1].money = 1234567;
    records[1].cars = MakeList({1, 0, 0, 1});
    records[1].bigMoneyPickup = MakeList({});
    records[1].cameraViewDistance = 512.5f;
    records[1].taxiMissionsList = MakeList({0, 1, 1});
    records[2].money = std::numeric_limits<int32_t>::min();
    records[2].firstGameRun = std::numeric_limits<int32_t>::max();
    records[2].mbAchieveReward = MakeList({-1, 3, std::numeric_limits<int32_t>::max()});
    records[2].cameraViewDistance = -std::numeric_limits<float>::infinity();
    records[3].cameraViewDistance = std::numeric_limits<float>::quiet_NaN();
    records[3].policeMissionsList = MakeList(std::vector<int32_t>(20, 1));
    records[4].cameraViewDistance = 1e-45f;
    return records;
}

TEST(WrittenSaveXml, EveryWrittenRecordIsScannedAsTheParserReadsIt) {
    for (const SaveState& record : Records()) {
        const std::string text = Helper<SaveState>::Serialize(record);
        SCOPED_TRACE(text);
        std::optional<SaveState> scanned = ReadWrittenSaveXml(text);
        ASSERT_TRUE(scanned);
        EXPECT_TRUE(SameValues(*scanned, record));
        std::string whyNot;
        std::optional<SaveState> parsed = ThroughTheParser(text, whyNot);
        ASSERT_TRUE(parsed) << whyNot;
        EXPECT_TRUE(SameValues(*scanned, *parsed));
    }
}

// One changed or missing byte anywhere: the scan either declines or agrees with the parser, and never takes
// a text the parser refuses.
TEST(WrittenSaveXml, DamagedTextIsNeverReadDifferentlyFromTheParser) {
    const std::string text = Helper<SaveState>::Serialize(Records()[1]);
    std::vector<std::string> variants;
    for (size_t at = 0; at < text.size(); ++at) {
        for (char c : {' ', '\n', '<', '/', '>', '&', 'x', '0', '-', '.', 'E'}) {
            if (text[at] == c) continue;
            variants.push_back(text);
            variants.back()[at] = c;
        }
        variants.push_back(text);
        variants.back().erase(at, 1);
    }
    for (const std::string& variant : variants) {
        std::optional<SaveState> scanned = ReadWrittenSaveXml(variant);
        if (!scanned) continue;
        std::string whyNot;
        std::optional<SaveState> parsed = ThroughTheParser(variant, whyNot);
        ASSERT_TRUE(parsed) << variant << "\n -> " << whyNot;
        EXPECT_TRUE(SameValues(*scanned, *parsed)) << variant;
    }
}

// A written text whose number does not read is refused by Deserialize with the element named, as any other.
TEST(WrittenSaveXml, ABadNumberInTheWrittenLayoutIsRefusedWithItsElement) {
    const std::string text = Helper<SaveState>::Serialize(Records()[1]);
    struct Case {
        std::string from, to, reason;
    };
    const Case cases[] = {
        {"<money>1234567<", "<money>12x<", "<money>"},
        {"<money>1234567<", "<money>99999999999<", "<money>"},
        {"<money>1234567<", "<money><", "<money>"},
        {"<cameraViewDistance>512.5<", "<cameraViewDistance>inf<", "<cameraViewDistance>"},
        {"<int>1</int>\n    <int>0</int>", "<int>1</int>\n    <int>1.0</int>", "<cars> entry 1"},
    };
    for (const Case& c : cases) {
        std::string damaged = text;
        damaged.replace(damaged.find(c.from), c.from.size(), c.to);
        EXPECT_FALSE(ReadWrittenSaveXml(damaged)) << c.to;
        std::string whyNot;
        EXPECT_FALSE(Helper<SaveState>::Deserialize(damaged, whyNot)) << c.to;
        EXPECT_NE(whyNot.find(c.reason), std::string::npos) << c.to << " -> " << whyNot;
    }
}

}  // namespace
}  // namespace citydrive

#include "app/ui_pointer.h"

#include <gtest/gtest.h>

#include "app/canvas_mapping.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace citydrive {
namespace {

TEST(CanvasMapping, ScalesToFitAndCentresWithBars) {
    struct Case {
        int width, height;
        float scale, left, top;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 0, 0},    {2560, 1440, 2.0f, 0, 0},  {1920, 1200, 1.5f, 0, 60},
        {1280, 1024, 1.0f, 0, 152}, {2000, 720, 1.0f, 360, 0}, {640, 720, 0.5f, 0, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const CanvasMapping m(c.width, c.height);
        EXPECT_FLOAT_EQ(m.scale(), c.scale);
        EXPECT_FLOAT_EQ(m.left(), c.left);
        EXPECT_FLOAT_EQ(m.top(), c.top);
        // The canvas's top-left and bottom-right corners, and a point on each kind of bar.
        const auto topLeft = m.ToCanvas({c.left, c.top});
        ASSERT_TRUE(topLeft);
        EXPECT_FLOAT_EQ(topLeft->x, 0.0f);
        EXPECT_FLOAT_EQ(topLeft->y, 720.0f);
        const auto bottomRight = m.ToCanvas({c.left + 1280 * c.scale, c.top + 720 * c.scale});
        ASSERT_TRUE(bottomRight);
        EXPECT_FLOAT_EQ(bottomRight->x, 1280.0f);
        EXPECT_NEAR(bottomRight->y, 0.0f, 1e-3f);
        if (c.top > 0) {
            EXPECT_FALSE(m.ToCanvas({c.width * 0.5f, c.top * 0.5f}));
        }
        if (c.left > 0) {
            EXPECT_FALSE(m.ToCanvas({c.left * 0.5f, c.height * 0.5f}));
        }
        const Vec2 back = m.ToWindow(*m.ToCanvas({c.width * 0.3f, c.height * 0.6f}));
        EXPECT_NEAR(back.x, c.width * 0.3f, 1e-3f);
        EXPECT_NEAR(back.y, c.height * 0.6f, 1e-3f);
    }
}

/// A canvas with a button in the bottom-right corner (1060..1260 x 20..100 on the canvas) with a label.
class UiPress : public ::testing::Test {
  protected:
    UiPress() {
        GameObject& canvas = engine_.activeScene().CreateObject("Canvas");
        auto& full = canvas.AddComponent<RectTransform>();
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        button_ = &AddButton(canvas.transform(), "Start");
        button_->onClick.AddListener([this] { ++presses_; });
        GameObject& label = engine_.activeScene().CreateObject("Label", &button_->transform());
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.sizeDelta = {120, 40};
        label.AddComponent<Text>().text = "Start";
    }

    Button& AddButton(Transform& parent, const std::string& name) {
        GameObject& o = engine_.activeScene().CreateObject(name, &parent);
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {1, 0};
        rect.anchoredPosition = {-20, 20};
        rect.sizeDelta = {200, 80};
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }

    /// A press at a window position of a 1920x1200 window (canvas scaled 1.5, bars of 60 above and below).
    bool PressAtWindow(Vec2 window) {
        const auto canvas = CanvasMapping(1920, 1200).ToCanvas(window);
        if (!canvas) return false;
        return Press(FindPressTarget(CollectUiElements(engine_), *canvas));
    }

    Engine engine_;
    Button* button_ = nullptr;
    int presses_ = 0;
};

TEST_F(UiPress, APressAtTheButtonsWindowPositionReachesItsListeners) {
    // Canvas centre (1160, 60) is window (1160 * 1.5, 60 + (720 - 60) * 1.5).
    EXPECT_TRUE(PressAtWindow({1740, 1050}));
    EXPECT_EQ(presses_, 1);
    // Its edges, and its label, belong to it too.
    EXPECT_TRUE(PressAtWindow({1060 * 1.5f + 1, 60 + (720 - 21) * 1.5f}));
    EXPECT_TRUE(PressAtWindow({1740, 1040}));
    EXPECT_EQ(presses_, 3);
    // Beside it, and on the bar below the canvas, nothing is pressed.
    EXPECT_FALSE(PressAtWindow({1740 - 160, 1050}));
    EXPECT_FALSE(PressAtWindow({1740, 1190}));
    EXPECT_EQ(presses_, 3);
}

TEST_F(UiPress, ADisabledButtonIgnoresThePress) {
    button_->interactable = false;
    EXPECT_FALSE(PressAtWindow({1740, 1050}));
    EXPECT_EQ(presses_, 0);
    button_->interactable = true;
    button_->SetEnabled(false);
    EXPECT_FALSE(PressAtWindow({1740, 1050}));
    button_->SetEnabled(true);
    button_->gameObject().SetActive(false);
    EXPECT_FALSE(PressAtWindow({1740, 1050}));
    EXPECT_EQ(presses_, 0);
}

TEST_F(UiPress, TheTopMostElementDecides) {
    Transform& canvas = engine_.activeScene().Find("Canvas")->transform();
    // A button drawn later over the first takes the press.
    Button& over = AddButton(canvas, "Over");
    int overPresses = 0;
    over.onClick.AddListener([&] { ++overPresses; });
    EXPECT_TRUE(PressAtWindow({1740, 1050}));
    EXPECT_EQ(overPresses, 1);
    EXPECT_EQ(presses_, 0);

    // Greyed out, it swallows the press rather than let it through to the button behind.
    over.interactable = false;
    EXPECT_FALSE(PressAtWindow({1740, 1050}));
    EXPECT_EQ(presses_, 0);
    over.gameObject().SetActive(false);

    // A panel over the button blocks; one that is not a raycast target lets the press through.
    GameObject& panel = engine_.activeScene().CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    Image& image = panel.AddComponent<Image>();
    EXPECT_FALSE(PressAtWindow({1740, 1050}));
    image.raycastTarget = false;
    EXPECT_TRUE(PressAtWindow({1740, 1050}));
    EXPECT_EQ(presses_, 1);
}

}  // namespace
}  // namespace citydrive

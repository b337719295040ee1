// Clickable links inside rich text: where the approximate layout puts each character, and the component that
// opens the link under a tap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/models/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_links.h"
#include "engine/ui/text.h"
#include "frontend/frontend_fixture.h"
#include "frontend/open_hyperlinks_rich_text.h"

namespace citydrive::testing {
namespace {

using ::testing::ElementsAre;

class RichTextLinksTest : public FrontendTest {
  protected:
    /// A text of font size 20 (characters 10 wide, lines 24 apart) in a box of `width` x 100 centred on
    /// the canvas (640, 360).
    Text& Label(const std::string& content, float width, TextAlignment alignment = TextAlignment::Center) {
        GameObject& o = Object("Label");
        o.AddComponent<RectTransform>().sizeDelta = {width, 100};
        Text& text = o.AddComponent<Text>();
        text.fontSize = 20;
        text.alignment = alignment;
        text.text = content;
        return text;
    }
};

TEST_F(RichTextLinksTest, OneCentredLineFindsTheLinkUnderThePoint) {
    // "Read our privacy policy now": 27 characters, 270 wide, from x = 505; the link is columns 9..22.
    Text& text = Label("Read our <link=https://example.com/privacy><b>privacy policy</b></link> now", 400);
    struct Case {
        Vec2 at;
        const char* link;
    };
    const Case cases[] = {
        {{596, 360}, "https://example.com/privacy"},  // its first character
        {{734, 349}, "https://example.com/privacy"},  // its last character, low on the line
        {{594, 360}, ""},                             // the space before it
        {{736, 360}, ""},                             // the space after it
        {{506, 360}, ""},                             // "R"
        {{600, 373}, ""},                             // above the line
        {{600, 347}, ""},                             // below it
        {{480, 360}, ""},                             // inside the box, left of the text
    };
    for (const Case& c : cases) EXPECT_EQ(FindLinkAt(text, c.at), c.link) << c.at.x << ", " << c.at.y;
}

TEST_F(RichTextLinksTest, WrappedAndBrokenLinesArePlacedByAlignment) {
    // Six characters fit a line: "aa bb" / "cc" (wrapped at the space), then "dd" after the line break.
    Text& text = Label("aa bb <link=https://x.example/c>cc</link>\n<link=https://x.example/d>dd</link>", 60,
                       TextAlignment::Left);
    // Three lines of 24 centred on y = 360: 396..372, 372..348, 348..324; the box starts at x = 610.
    EXPECT_EQ(FindLinkAt(text, {612, 360}), "https://x.example/c");
    EXPECT_EQ(FindLinkAt(text, {628, 360}), "https://x.example/c");
    EXPECT_EQ(FindLinkAt(text, {631, 360}), "") << "past the end of a short line";
    EXPECT_EQ(FindLinkAt(text, {612, 380}), "") << "the first line has no link";
    EXPECT_EQ(FindLinkAt(text, {615, 330}), "https://x.example/d");

    text.alignment = TextAlignment::Right;  // lines end at x = 670
    EXPECT_EQ(FindLinkAt(text, {665, 360}), "https://x.example/c");
    EXPECT_EQ(FindLinkAt(text, {612, 360}), "");
}

TEST_F(RichTextLinksTest, AMultiByteCharacterTakesOneCharacterCell) {
    Text& text = Label("\xC3\xA9t\xC3\xA9 <link=https://x.example/e>go</link>", 400, TextAlignment::Left);
    // "été go": the link is columns 4..5 from x = 440.
    EXPECT_EQ(FindLinkAt(text, {481, 360}), "https://x.example/e");
    EXPECT_EQ(FindLinkAt(text, {479, 360}), "");
}

TEST_F(RichTextLinksTest, NothingIsFoundInTextsThatCannotBeClicked) {
    Text& plain = Label("<link=https://x.example/>all link</link>", 400);
    EXPECT_EQ(FindLinkAt(plain, {640, 360}), "https://x.example/");
    plain.richText = false;
    EXPECT_EQ(FindLinkAt(plain, {640, 360}), "") << "tags shown as text are not links";
    plain.richText = true;
    plain.gameObject().SetActive(false);
    EXPECT_EQ(FindLinkAt(plain, {640, 360}), "");
    GameObject& loose = Object("No layout");
    Text& unplaced = loose.AddComponent<Text>();
    unplaced.text = "<link=https://x.example/>x</link>";
    EXPECT_EQ(FindLinkAt(unplaced, {640, 360}), "");
}

TEST_F(RichTextLinksTest, ATapOnALinkOpensItAndATapBesideItOpensNothing) {
    Text& text =
        Label("See <link=https://example.com/terms>terms</link> or <link=javascript:evil()>this</link>", 400);
    auto& opener = text.gameObject().AddComponent<OpenHyperlinksRichText>();
    opener.pText = &text;
    opener.pCamera = &Object("UI camera").AddComponent<Camera>();
    // "See terms or this": 17 characters from x = 555; "terms" is columns 4..8, "this" 13..16.
    auto tap = [&](Vec2 at) {
        engine.input().SetPointer(at, true);
        Frame();
        engine.input().SetPointer(at, false);
        Frame();
    };
    tap({560, 360});
    EXPECT_TRUE(links->Opened().empty());
    tap({600, 360});
    EXPECT_THAT(links->Opened(), ElementsAre("https://example.com/terms"));
    engine.input().SetPointer({600, 360}, true);
    Frames(5);
    EXPECT_EQ(links->Opened().size(), 2u) << "a press held for frames opens once";
    engine.input().SetPointer({600, 360}, false);
    Frame();
    tap({690, 360});
    EXPECT_EQ(links->Opened().size(), 2u) << "a link to a script is refused";
    EXPECT_TRUE(engine.log().Contains("OpenHyperlinksRichText: refused", LogLevel::Warning));
}

}  // namespace
}  // namespace citydrive::testing

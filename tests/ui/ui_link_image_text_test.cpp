/*
 * Checks that LinkImageText keeps its rich text unchanged while it picks out the quad pictures and
 * the links, that a click by link index raises that link's target, and that a copied object works
 * without the original's listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "support/EngineFixture.h"
#include "ui/widgets/LinkImageText.h"

namespace {

class LinkImageTextTest : public EngineFixture {};

TEST_F(LinkImageTextTest, TheRichTextStaysAsSetAndATapOnALinkRaisesItsTarget) {
    const auto text = engine::SceneObject::Create("DearText")->AddComponent<LinkImageText>();
    // The sample mixes a quoted target, an unquoted one and a link text with a line break in it.
    const std::string rich = R"(Hello <quad name=gem size=40 width=1 /> see <a href="https://example.org/a">the news</a>)"
                             R"( or <a href=votes>the
votes</a>.)";
    text->SetText(rich);
    EXPECT_EQ(text->GetText(), rich);
    EXPECT_EQ(text->Pictures(), std::vector<std::string>{"gem"});
    EXPECT_EQ(text->Hrefs(), (std::vector<LinkImageText::HrefInfo>{{"https://example.org/a", "the news"},
                                                                  {"votes", "the\nvotes"}}));
    std::vector<std::string> clicked;
    text->onHrefClick.Add([&](const std::string& href) { clicked.push_back(href); });
    EXPECT_TRUE(text->ClickHref(1));
    // There are two links, so index 2 is past the end and raises nothing.
    EXPECT_FALSE(text->ClickHref(2));
    EXPECT_EQ(clicked, std::vector<std::string>{"votes"});

    const auto copy = engine::Instantiate(text->GetSceneObject())->GetComponent<LinkImageText>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetText(), rich);
    EXPECT_TRUE(copy->ClickHref(0));
    EXPECT_EQ(clicked.size(), 1u) << "a copy keeps no listener";
}

}  // namespace

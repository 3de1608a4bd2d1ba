/*
 * Builds markers around hand-made scene objects, without opening the decorating screen, and checks
 * what each does to the object it wraps: its name, visibility, size, picture and children. A
 * bubble also looks up its node's configuration, which the fixture registers before the room is
 * loaded. Node 7 is configured and id 77 is not, so the two ids separate the configured look from
 * the fallback. Objects come from `Rect` and `BubbleObject` and hang under a shared `layer`.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "../picker/PickerScreenFixture.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/decorate/markers/UIAdsMark.h"
#include "screens/decorate/markers/UIBubble.h"
#include "screens/decorate/markers/UIMarkNotOwned.h"

namespace {

// Room 12 loaded with a node 7, NECESSARY, of item type 3, whose room icon "ui_room_type_lamp" is mapped
// to a shipped picture.
class NodeMarkersTest : public PickerScreenTest {
protected:
    static constexpr int32_t kBubbleNode = 7;
    static constexpr const char* kIconPicture = "ui_inroom_btn_bg_purple";

    NodeMarkersTest() {
        // The icon is found in steps: node 7 gives its item type, the type gives the name
        // `ui_room_type_lamp`, and this entry turns that name into the picture's path.
        GlobalData::g_pathFile.DicPathFileOther["ui_room_type_lamp"] = std::string("UI/InHome/") + kIconPicture;
        auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
        RoomNode& node = *nodes->Add();
        node.set_room_id(kRoom);
        node.set_node_id(kBubbleNode);
        node.set_node_name("node_table");
        node.set_node_type(1);
        node.set_node_item_type(kType);
        room.S2C_OnRoomNodeCfg(nodes);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(Load());
        layer = engine::SceneObject::Create("Float");
        layer->AddComponent<engine::RectTransform>();
    }

    // Makes a square whose side is `height`, so `Size()` of a marker can be compared with that
    // single number. Parenting with false keeps the local placement instead of the world one.
    engine::Ref<engine::SceneObject> Rect(const std::string& name, float height,
                                          const engine::Ref<engine::SceneObject>& parent) const {
        auto object = engine::SceneObject::Create(name);
        object->AddComponent<engine::RectTransform>()->SetSizeDelta({height, height});
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        return object;
    }
    // A bubble template: an image with a button, its child "Icon" and an experience text "Exp".
    engine::Ref<engine::SceneObject> BubbleObject(float height = 120) const {
        // The child names matter: the tests pass "Icon" and "Exp" to the bubble as the paths at
        // which it finds its picture and its text.
        auto bubble = Rect("BtnBlue1", height, layer);
        bubble->AddComponent<engine::Image>();
        bubble->AddComponent<engine::Button>();
        Rect("Icon", 40, bubble)->AddComponent<engine::Image>();
        Rect("Exp", 40, bubble)->AddComponent<engine::Text>();
        return bubble;
    }
    // Pictures keep their asset's name, which is lower case.
    static std::string Lower(std::string name) {
        // The cast to unsigned char is needed because `std::tolower` is undefined for negative
        // values other than EOF.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }
    // Gives an empty name both for a missing image and for an image without a sprite, so a test
    // can compare names without checking for null first.
    static std::string SpriteName(const engine::Ref<engine::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }

    engine::Ref<engine::SceneObject> layer;
};

TEST_F(NodeMarkersTest, BubbleTakesItsNodesNameSizeIconAndButton) {
    const auto object = BubbleObject();
    // The arguments are the node id, the wrapped object, the icon's path, the experience text's
    // path and the lamp flag. The id is appended to the object's name: `BtnBlue1` with node 7
    // becomes `BtnBlue1_7`.
    UIBubble bubble(kBubbleNode, object, "Icon", "", false);

    EXPECT_EQ(object->Name(), "BtnBlue1_7");
    EXPECT_FLOAT_EQ(bubble.Size(), 120);
    EXPECT_EQ(bubble.GetNodeType(), UIFDGNode::UIFDGNodeType::Bubble);
    EXPECT_EQ(bubble.GetId(), kBubbleNode);
    EXPECT_EQ(bubble.Button(), object->GetComponent<engine::Button>());
    EXPECT_EQ(SpriteName(object->GetTransform()->Find("Icon")->GetSceneObject()->GetComponent<engine::Image>()),
              Lower(kIconPicture));
    EXPECT_FALSE(bubble.IsLamp());
    EXPECT_TRUE(UIBubble(kBubbleNode, BubbleObject(), "", "", true).IsLamp());
}

TEST_F(NodeMarkersTest, BubbleOfANodeWithoutConfigurationKeepsItsIcon) {
    const auto object = BubbleObject();
    // Id 77 has no configuration, so no icon name can be found and the image stays as it was made,
    // without a sprite.
    UIBubble bubble(77, object, "Icon", "", false);
    EXPECT_EQ(SpriteName(object->GetTransform()->Find("Icon")->GetSceneObject()->GetComponent<engine::Image>()),
              "");
}

TEST_F(NodeMarkersTest, ClickCallsBackThenShowsTheSelectedLookAndDeselectShowsTheNodeTypesLook) {
    const auto object = BubbleObject();
    UIBubble bubble(kBubbleNode, object, "Icon", "", false);
    int clickedNode = 0;
    engine::Ref<engine::Button> clickedButton;
    // The callback checks the picture while it runs, which fixes the order: the handler is called
    // first and the selected look comes after it.
    bubble.SetOnClick([&](int nodeId, engine::Ref<engine::Button> button) {
        clickedNode = nodeId;
        clickedButton = button;
        EXPECT_EQ(SpriteName(object->GetComponent<engine::Image>()), "") << "selected only after the callback";
    });

    ASSERT_TRUE(engine::EventSystem::Click(object));
    EXPECT_EQ(clickedNode, kBubbleNode);
    EXPECT_EQ(clickedButton, bubble.Button());
    EXPECT_EQ(SpriteName(object->GetComponent<engine::Image>()), Lower(UIBubble::kSpriteSelected));

    // Deselecting goes back to the look of the node's type, not to the picture before the click.
    // Node 7 is of type 1, so it gets the necessary sprite although its image started with none.
    bubble.Select(false);
    EXPECT_EQ(SpriteName(object->GetComponent<engine::Image>()), Lower(UIBubble::kSpriteNecessary));

    // A node of no known type has no look of its own.
    UIBubble stranger(77, BubbleObject(), "", "", false);
    // Both directions are tried, and the picture must still be empty after the deselect, since
    // there is no type to take a look from.
    stranger.Select(true);
    stranger.Select(false);
    EXPECT_EQ(SpriteName(stranger.Button()->GetSceneObject()->GetComponent<engine::Image>()), "");
}

TEST_F(NodeMarkersTest, PlusSitsOnTopOfTheBubbleUntilRemoved) {
    const auto object = BubbleObject(120);
    UIBubble bubble(kBubbleNode, object, "", "", false);
    const auto plus = Rect("Plus", 30, layer);
    // Starts hidden so that the check below proves that `AddPlus` itself switches it on.
    plus->SetActive(false);

    bubble.AddPlus(5, plus);
    EXPECT_EQ(plus->Name(), "Plus_5");
    EXPECT_TRUE(plus->ActiveSelf());
    EXPECT_EQ(plus->GetTransform()->Parent(), object->GetTransform());
    // Half the bubble's 120 is 60 and half the plus's 30 is 15, so the plus is centred 75 above
    // the bubble's centre.
    EXPECT_EQ(plus->GetTransform()->LocalPosition(), glm::vec3(0, 60 + 15, 0));
    EXPECT_EQ(bubble.PlusNodeId(), 5);

    bubble.RemovePlus();
    // The destruction takes effect with the frame, after which the held reference turns false. A
    // plus node id of 0 stands for having no plus.
    Frames();
    EXPECT_FALSE(plus);
    EXPECT_EQ(bubble.PlusNodeId(), 0);
}

TEST_F(NodeMarkersTest, ExperienceTextShowsOnlyWithItsKey) {
    const auto object = BubbleObject();
    UIBubble withText(kBubbleNode, object, "", "Exp", false);
    // This is the largest unsigned 64-bit value, 2^64 - 1. Passing through a signed or narrower
    // type on the way to the text would change the digits.
    withText.SetExp(18446744073709551615ull);
    EXPECT_EQ(object->GetTransform()->Find("Exp")->GetSceneObject()->GetComponent<engine::Text>()->GetText(),
              "18446744073709551615");

    const auto other = BubbleObject();
    UIBubble withoutText(kBubbleNode, other, "", "", false);
    // Without a path for the text, the call must leave the child alone even though a child named
    // "Exp" exists.
    withoutText.SetExp(7);
    EXPECT_EQ(other->GetTransform()->Find("Exp")->GetSceneObject()->GetComponent<engine::Text>()->GetText(), "");
}

TEST_F(NodeMarkersTest, MarksAreNamedShownAndSizedAndPinnedByKind) {
    const auto notOwnedObject = Rect("TabImage", 64, layer);
    const auto adsObject = Rect("AdsImage", 48, layer);
    // Both objects start hidden, and nothing but the two constructors below touches them, so
    // constructing a mark is what names and shows its object.
    notOwnedObject->SetActive(false);
    adsObject->SetActive(false);

    const UIMarkNotOwned notOwned(3, notOwnedObject);
    const UIAdsMark ads(4, adsObject);

    EXPECT_EQ(notOwnedObject->Name(), "TabImage_3");
    EXPECT_EQ(adsObject->Name(), "AdsImage_4");
    EXPECT_TRUE(notOwnedObject->ActiveSelf());
    EXPECT_TRUE(adsObject->ActiveSelf());
    // The two sizes differ, 64 and 48, so each mark must have read the height of its own object.
    EXPECT_FLOAT_EQ(notOwned.Size(), 64);
    EXPECT_FLOAT_EQ(ads.Size(), 48);
    EXPECT_EQ(notOwned.GetNodeType(), UIFDGNode::UIFDGNodeType::NotOwnedMark);
    EXPECT_EQ(ads.GetNodeType(), UIFDGNode::UIFDGNodeType::AdsMark);
    EXPECT_EQ(ads.WrapperTypeName(), "UIAdsMark");
}

}  // namespace

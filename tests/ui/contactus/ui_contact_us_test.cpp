/*
 * Plays the support conversation window against a local server, from loading the stored messages
 * through typing and sending to closing. The helpers seed messages on the server, open the window
 * and read its widgets back as plain strings, so a test compares a whole conversation at once. The
 * settings window's red-point event doubles as the signal that a reply was handled: one entry for
 * the list, one more for a send that succeeded. Two tests race a send against the list request,
 * and a table at the end checks the email matcher without a window.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../prompts/ServerWindowsFixture.h"
#include "framework/device/MirelNativeBridge.h"
#include "platform/ui/InputField.h"
#include "social/user_complain.pb.h"
#include "ui/contactus/UIContactUsController.h"
#include "ui/settings/UIGameSettingController.h"

namespace {

using ContactUs = UIContactUsController;

// 2024-03-01 12:00:00 UTC, the fixed clock, in milliseconds.
constexpr uint64_t kNoonUtc = 1709294400000;

// The conversation window against the local server, the settings window's red-point event recorded.
class ContactUsTest : public ServerWindowsFixture {
protected:
    ContactUsTest() {
        // The handler captures this, and the event is static and outlives the fixture. The token
        // is kept so that the destructor can remove the handler before the vector it fills is
        // gone.
        token_ =
            UIGameSettingController::RedPointStatus.Add([this](bool status) { redPoints.push_back(status); });
    }
    ~ContactUsTest() override { UIGameSettingController::RedPointStatus.Remove(token_); }

    // Puts a message straight into the server's store, past the window. Call it before the window
    // opens: the conversation is fetched once and not reloaded later. The time is in milliseconds.
    void AddMessage(UserComplainMessage::MessageType type, const std::string& text, uint64_t createdAt) {
        UserComplainMessage message;
        message.set_player_id(static_cast<uint64_t>(player));
        message.set_message(text);
        message.set_message_type(type);
        message.set_created_at(createdAt);
        session.Server().UserComplains().Add(player, message);
    }
    static engine::Ref<ContactUs> Window() {
        return Manager().GetUIWindow<ContactUs>(ContactUs::kWindowName);
    }
    // The bubbles as "template: text @ time", in child order under the scroll content.
    static std::vector<std::string> Bubbles() {
        std::vector<std::string> bubbles;
        for (const auto& bubble : Window()->_bubbles) {
            bubbles.push_back(bubble->Name() + ": " + bubble->MessageText->GetText() + " @ " +
                              bubble->Time->GetText());
        }
        return bubbles;
    }
    static std::string Counter() { return Window()->_inputTextLength->GetText(); }
    static engine::InputField& Input() { return *Window()->_inputText; }
    static void Send() { Click(Window()->GetSceneObject(), "ContactUS/Button/UpgradeButton"); }
    // Counts requests as the server saw them; the client may not have handled the reply yet.
    size_t Lists() { return session.Received<CListUserComplainMessage>().size(); }
    // Opens the window and plays until the conversation has loaded.
    void OpenLoaded() {
        ContactUs::Popup(false);
        // The list's reply raises the event even when the conversation is empty, so a first entry
        // means that the load is over in tests without seeded messages too.
        ASSERT_TRUE(PlayUntil([this] { return !redPoints.empty(); }));
    }

    // Opens the window and sends "hi" at once; the conversation ends with "Welcome" and "hi", once each.
    void SendHiWhileTheListIsOut() {
        // No frame runs between opening, typing and sending, so the list's reply cannot have been
        // handled before the send goes out. The caller seeds "Welcome" beforehand.
        ContactUs::Popup(false);
        Input().Type("hi");
        Send();
        // One entry comes from the list and one from the send, in whichever order they arrive, so
        // two entries mean that both replies are in.
        ASSERT_TRUE(PlayUntil([this] { return redPoints.size() == 2; }));
        // A few more frames give a doubled bubble the chance to appear before the conversation is
        // compared.
        Frames(3, 0.1f);
        EXPECT_FALSE(Global::IsUIWaiting());
        EXPECT_EQ(Bubbles(), (std::vector<std::string>{"ContactUsItem2(Clone): Welcome @ 2024-03-01  20:00:00",
                                                       "ContactUsItem(Clone): hi @ 2024-03-01  20:00:00"}));
    }

    std::vector<bool> redPoints;

private:
    engine::EventToken token_;
};

TEST_F(ContactUsTest, TheConversationShowsInServerOrderWithLocalTimesAndScrollsToTheEnd) {
    AddMessage(UserComplainMessage::COMPLAIN, "My room is gone", kNoonUtc);
    // 3600 * 1000 ms is one hour after noon UTC, shown as 21:00:00 because the local time is eight
    // hours ahead. The next message, at 3661 seconds, adds a minute and a second and shows as
    // 21:01:01.
    AddMessage(UserComplainMessage::REPLY, "We found it", kNoonUtc + 3600 * 1000);
    AddMessage(UserComplainMessage::COMPLAIN, "Thanks", kNoonUtc + 3661 * 1000);
    OpenLoaded();
    // The template tells the sides apart: ContactUsItem for the player's complaints,
    // ContactUsItem2 for replies.
    EXPECT_EQ(Bubbles(),
              (std::vector<std::string>{"ContactUsItem(Clone): My room is gone @ 2024-03-01  20:00:00",
                                        "ContactUsItem2(Clone): We found it @ 2024-03-01  21:00:00",
                                        "ContactUsItem(Clone): Thanks @ 2024-03-01  21:01:01"}));
    EXPECT_EQ(redPoints, std::vector<bool>{false});
    EXPECT_EQ(Counter(), "0/2000");
    EXPECT_FALSE(Window()->_goMyBubbleTemp->ActiveSelf()) << "the templates stay hidden";

    Frames(6, 0.1f);
    const auto content = Window()->Content;
    const float height = content->GetRect().height;
    EXPECT_GT(height, ContactUs::kVisibleHeight);
    // At the end of the conversation the content has moved up by the part that does not fit, its
    // height minus the visible height.
    EXPECT_NEAR(content->GetTransform()->LocalPosition().y, height - ContactUs::kVisibleHeight, 0.5f);

    EXPECT_TRUE(Window()->OnBack());
    Frames(1);
    EXPECT_FALSE(Window());
}

TEST_F(ContactUsTest, TheInputCountsUtf16UnitsUpTo2000AndRefusesCharactersOutsideTheBasicPlane) {
    OpenLoaded();
    // The literal is split because a hex escape takes in as many hex digits as follow: written in
    // one piece, the b would be read as part of the last escape.
    Input().Type(
        "a\xF0\x9F\x98\x80"
        "b");
    EXPECT_EQ(Input().GetText(), "ab") << "the emoji inserts nothing";
    EXPECT_EQ(Counter(), "2/2000");
    Input().Type("\xE4\xBD\xA0");
    EXPECT_EQ(Counter(), "3/2000") << "a character of the basic plane is one unit";
    // Three units are in already, so 1996 more make 1999. Of the next two characters, y takes the
    // last place and z finds none.
    Input().Type(std::string(1996, 'x'));
    EXPECT_EQ(Counter(), "1999/2000");
    Input().Type("yz");
    EXPECT_EQ(Counter(), "2000/2000");
    EXPECT_EQ(Input().GetText().back(), 'y') << "the 2001st character is refused";
}

TEST_F(ContactUsTest, ASentMessageShowsAtOnceAndTheServerHoldsItWithThePlayerAndTheDevice) {
    // The account values are set by hand so that the sent message has known ones to carry; they
    // are compared field by field below.
    Account()->PlayerId(static_cast<uint64_t>(player));
    Account()->RevenueUSDCents(499);
    Account()->ResVersion("1.0.7");
    game.User().OnBagReceived(WireBag{.exp = 0}.Shared());
    OpenLoaded();
    Input().Type("hi");
    Send();
    EXPECT_TRUE(Global::IsUIWaiting());
    // The conversation starts empty here, so the first bubble can only be the sent message.
    ASSERT_TRUE(PlayUntil([] { return !Window()->_bubbles.empty(); }));
    EXPECT_FALSE(Global::IsUIWaiting());
    EXPECT_EQ(Bubbles(), std::vector<std::string>{"ContactUsItem(Clone): hi @ 2024-03-01  20:00:00"});
    EXPECT_EQ(Lists(), 1u) << "not reloaded";
    // The first entry is from the load, the second from the send's own reply.
    EXPECT_EQ(redPoints, (std::vector<bool>{false, false}));
    EXPECT_EQ(Input().GetText(), "");
    EXPECT_EQ(Counter(), "0/2000");

    // Read from the server's store and not from the window, so the fields have made the trip
    // through the request.
    const auto held = session.Server().UserComplains().Messages(player);
    ASSERT_EQ(held.size(), 1u);
    const UserComplainMessage& message = held[0];
    EXPECT_EQ(message.message(), "hi");
    EXPECT_EQ(message.message_type(), UserComplainMessage::COMPLAIN);
    EXPECT_EQ(message.player_id(), static_cast<uint64_t>(player));
    EXPECT_EQ(message.revenue_usd_cents(), 499u);
    EXPECT_EQ(message.last_level(), game.User().Level());
    EXPECT_EQ(message.res_version(), "1.0.7");
    EXPECT_EQ(message.device_type(), MirelSDK::DeviceHelper::GetDeviceType());
    EXPECT_EQ(message.device_model(), MirelSDK::DeviceHelper::GetDeviceModel());
    EXPECT_EQ(message.device_memory(), std::to_string(MirelSDK::DeviceHelper::GetTotalMemory()));
    EXPECT_EQ(message.network_type(), "Wifi");
    EXPECT_EQ(message.native_version(), std::to_string(MirelSDK::MirelNativeBridge::AndroidVersionCode()));
    EXPECT_EQ(message.platform(), PLATFORM_GOOGLE);
    EXPECT_TRUE(message.email().empty());
}

TEST_F(ContactUsTest, AnEmptyMessageIsRefusedWithABoxAndNothingIsSent) {
    OpenLoaded();
    Send();
    ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Box()); }));
    EXPECT_TRUE(BoxShows("&key.UI_CONTACTUS_POPUP_Title", "&key.UI_CONTACTUS_POPUP_EmptyMessage"));
    EXPECT_FALSE(Global::IsUIWaiting());
    // The box is up and still no request has come in: the text is checked before sending, not by
    // the server's answer.
    EXPECT_TRUE(session.Received<CSendUserComplainMessage>().empty());
}

// Whichever the server handles first, the conversation ends as it stands on the server, without doubles.
TEST_F(ContactUsTest, ASendWhileTheListIsOutLeavesEachReplyToItsOwnHandler) {
    AddMessage(UserComplainMessage::REPLY, "Welcome", kNoonUtc);
    // Holding the list's reply back by 400 ms lets the send's reply come in while the list is
    // still out.
    session.DelayReplies("CListUserComplainMessage", std::chrono::milliseconds(400));
    SendHiWhileTheListIsOut();
    EXPECT_EQ(redPoints, (std::vector<bool>{false, false}));
}

// The server handles the send before the list, and the list's reply comes first: it shows the sent
// message already, and the send's reply adds no second bubble.
TEST_F(ContactUsTest, AListMadeAfterTheSendAndAnsweredFirstShowsTheSentMessageOnce) {
    AddMessage(UserComplainMessage::REPLY, "Welcome", kNoonUtc);
    struct Order {
        std::mutex mutex;
        std::condition_variable sent;
        bool sendHandled = false;
    };
    // Shared ownership, because the transport keeps the handler after this test's body has
    // returned.
    const auto order = std::make_shared<Order>();
    // The list and the send are posted to the same path, so the handler tells them apart by the
    // x-method header. It still passes each request to the server's usual handler and changes just
    // the timing.
    session.Transport().OnPost(
        localserver::LocalGameServer::PathOf("CListUserComplainMessage"),
        [order, serve = session.ServerHandler()](const testsupport::RecordedRequest& request) {
            if (request.Header("x-method") == "GET") {
                std::unique_lock lock(order->mutex);
                // The flag is the wait's condition, so a send handled before the wait began is not
                // missed. The five seconds keep the thread from hanging if no send comes. This
                // needs the two requests to be served on different threads.
                order->sent.wait_for(lock, std::chrono::seconds(5), [&] { return order->sendHandled; });
                lock.unlock();
                return serve(request);
            }
            // The message is stored before the flag goes up, so a list made after the flag
            // contains it.
            testsupport::LoopbackReply reply = serve(request);
            {
                std::lock_guard lock(order->mutex);
                order->sendHandled = true;
            }
            order->sent.notify_all();
            // Holds the send's reply for half a second so that the list's reply, released just
            // now, gets to the client first.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return reply;
        });
    SendHiWhileTheListIsOut();
}

TEST_F(ContactUsTest, AFailedSendKeepsTheTextAndSaysSo) {
    OpenLoaded();
    session.FailNext("CSendUserComplainMessage", 1);
    Input().Type("hi");
    Send();
    ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Box()); }));
    EXPECT_TRUE(BoxShows("&key.UI_NTWORKERROR_TItle", "&key.UI_NTWORKERROR_Content"));
    EXPECT_FALSE(Global::IsUIWaiting());
    // The text stays in the field, so the player can send it again without retyping.
    EXPECT_EQ(Input().GetText(), "hi");
    EXPECT_EQ(Counter(), "2/2000");
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_EQ(redPoints, std::vector<bool>{false}) << "only the list cleared the red point";
}

TEST_F(ContactUsTest, RepliesThatComeAfterTheWindowClosedChangeNothing) {
    AddMessage(UserComplainMessage::REPLY, "Welcome", kNoonUtc);
    session.DelayReplies("CListUserComplainMessage", std::chrono::milliseconds(300));
    ContactUs::Popup(true);
    // The argument of Popup ends up in the event: true is logged as "auto".
    EXPECT_EQ(GameEvents().back(), "GAME_EVENT_CONTACT_US auto");
    Click(Window()->GetSceneObject(), "ContactUS/Title/close");
    Frames(1);
    ASSERT_FALSE(Window());
    ASSERT_TRUE(PlayUntil([this] { return Lists() == 1; }));
    // The server has the request by now; these frames leave time for its delayed reply to reach a
    // client whose window is gone.
    Frames(10, 0.1f);
    EXPECT_TRUE(redPoints.empty());
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST(ContactUsEmail, IsEmail) {
    // The pairs sit on the edges of the rule. The last part of the domain takes two to nine
    // letters: "cc" and "abcdefghi" pass, "c", "abcdefghij" and "c1" do not. Spaces around the
    // address are tolerated, while a dot at either end of the name, an empty domain part or a
    // leading hyphen is refused.
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false},
        {"a@b.cc", true},
        {" a_b-c.d@mail-1.example.org ", true},
        {"a.@b.cc", false},
        {".a@b.cc", false},
        {"a@b.c", false},
        {"a@b.abcdefghij", false},
        {"a@b.abcdefghi", true},
        {"a@-b.cc", false},
        {"a@b..cc", false},
        {"ab.cc", false},
        {"a@b.c1", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ContactUs::IsEmail(text), expected) << '"' << text << '"';
}

}  // namespace

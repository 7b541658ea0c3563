// The chat panel: polling from the last line received, lines in arrival order, the gold-pass gate,
// what is sent, the report acknowledgement, the single live panel and the response handlers' way in.

#include "client/battle_view/chat/ChatPanel.h"
#include "client/battle_view/chat/ChatTemplates.h"
#include "client/net/handlers/NetResHandler.h"
#include "tests/battle_view/PanelTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

// MakePanel hands this same path to lineTemplate, so the template registered in the fixture is the
// one the panel builds its lines from.
constexpr const char* kLine = "Assets/Prefabs/Test/ChatLine.prefab";

// A chat panel wired by hand from bare objects, without the drawn layout. What the panel sends is
// read back as text from links_, what it shows through Lines(), and its messages through Shown().
class ChatTest : public PanelTest {
protected:
    ChatTest() {
        // Each created line brings its own two text children, because Lines() reads both of them
        // without checking for null.
        engine_.Templates().Register(kLine, [](GameObject& o) {
            auto& line = o.AddComponent<ChatLine>();
            line.name =
                Ref<Engine::UiText>(&o.GetEngine().CreateObject("Name", &o)->AddComponent<Engine::UiText>());
            line.line =
                Ref<Engine::UiText>(&o.GetEngine().CreateObject("Line", &o)->AddComponent<Engine::UiText>());
        });
        Ref<GameObject> message = engine_.CreateObject("FloatingMessage");
        floating = &message->AddComponent<Tools::SimpleFloatingMessage>();
        floating->messageText = Ref<Engine::LocalizedLabel>(&message->AddComponent<Engine::LocalizedLabel>());
        // Hidden at the start, so Shown() stays empty until one of the callers brings the message
        // up.
        message->SetActive(false);
        // Gold by default, so the sending tests are not stopped by the pass; the locked test
        // overrides it before making its panel.
        SetPass(CxShared::BattlePassLevel::Gold);
    }

    // The object stays inactive while its fields are filled and is activated last, so the panel
    // first becomes active with everything wired. A second call in the same test removes the
    // earlier panel, so a reference returned before must not be used after it.
    ChatPanel& MakePanel(const char* name = "Chat") {
        Ref<GameObject> o = engine_.CreateObject(name);
        o->SetActive(false);
        auto& panel = o->AddComponent<ChatPanel>();
        panel.lineTemplate = kLine;
        panel.layoutRoot = engine_.CreateObject("Lines", o.Get());
        panel.lockedObject = engine_.CreateObject("Locked", o.Get());
        panel.unlockedObject = engine_.CreateObject("Unlocked", o.Get());
        Ref<GameObject> field = engine_.CreateObject("Input", o.Get());
        panel.inputField = Ref<Engine::InputField>(&field->AddComponent<Engine::InputField>());
        // Both callers share the one floating message and differ only in their term, which is how
        // Shown() tells which of them spoke.
        auto caller = [&](const char* term) {
            auto& c =
                engine_.CreateObject("Caller", o.Get())->AddComponent<Tools::SimpleFloatingMessageCaller>();
            c.message.TermKey = term;
            c.floatingMessage = Ref<Tools::SimpleFloatingMessage>(floating);
            return Ref<Tools::SimpleFloatingMessageCaller>(&c);
        };
        panel.reportMessageCaller = caller("Test/Reported");
        panel.levelMessageCaller = caller("Test/NeedsPass");
        o->SetActive(true);
        return panel;
    }
    // emplace builds a fresh record each time, so this also works after the record was reset, and
    // anything else set in the old one is lost.
    static void SetPass(CxShared::BattlePassLevel level) {
        Profile().battlePassData.emplace();
        Profile().battlePassData->Level = level;
    }
    static CxShared::UpdateChatResponse Reply(const char* text, const char* name, int i) {
        CxShared::UpdateChatResponse r;
        r.t = text;
        r.n = name;
        r.i = i;
        return r;
    }
    // Walks the children in their order under layoutRoot, so a comparison checks arrival order as
    // well as content. A line reads like "ana: hello #5". Every child there must carry a ChatLine.
    static std::vector<std::string> Lines(const ChatPanel& panel) {
        std::vector<std::string> lines;
        for (std::size_t k = 0; k < panel.layoutRoot->ChildCount(); ++k) {
            const auto* line = panel.layoutRoot->ChildAt(k).GetComponent<ChatLine>();
            lines.push_back(line->name->Text() + ": " + line->line->Text() + " #" +
                            std::to_string(line->index));
        }
        return lines;
    }
    // Gives the term key, not the translated text, so the checks do not depend on a language.
    std::string Shown() const {
        return floating->GetGameObject().ActiveSelf() ? floating->messageText->Term() : "";
    }

    Tools::SimpleFloatingMessage* floating = nullptr;
};

TEST_F(ChatTest, ThePanelPollsEveryTwoSecondsFromItsLastLine) {
    ChatPanel& panel = MakePanel();
    runner_.Step();
    EXPECT_EQ(links_->sent, std::vector<std::string>{"UpdateChat 0"});
    // Still inside the two-second wait after the first poll. The 0.2 s further down brings the
    // total to about 2.1 s, enough for exactly one more poll, which asks from 7, the index of the
    // last line added.
    runner_.RunFor(1.9);
    EXPECT_EQ(links_->sent.size(), 1u);
    ChatPanel::AddLine(Reply("hello", "ana", 5));
    ChatPanel::AddLine(Reply("ahoy", "bo", 7));
    EXPECT_EQ(panel.index, 7);
    runner_.RunFor(0.2);
    EXPECT_EQ(links_->sent, (std::vector<std::string>{"UpdateChat 0", "UpdateChat 7"}));
    EXPECT_EQ(Lines(panel), (std::vector<std::string>{"ana: hello #5", "bo: ahoy #7"}));
    ChatPanel::AddLine(Reply("ahoy", "bo", 7));  // a repeated line is added again
    EXPECT_EQ(Lines(panel).size(), 3u);
    panel.GetGameObject().SetActive(false);  // hidden: no more polls, not even once shown again
    runner_.RunFor(5);
    panel.GetGameObject().SetActive(true);
    // Five seconds would hold at least two polls at the usual pace, so an unchanged count shows
    // that polling did not start again.
    runner_.RunFor(5);
    EXPECT_EQ(links_->sent.size(), 2u);
}

TEST_F(ChatTest, AReplyWithNoPanelIsDroppedAndTheHandlersReachTheLivePanel) {
    // Has to come before the first MakePanel, while there is no live panel to take the line.
    EXPECT_NO_THROW(ChatPanel::AddLine(Reply("lost", "x", 3)));
    ChatPanel& first = MakePanel("First");
    // The Ref turns false once its component is destroyed, so it can be tested after the second
    // panel is made, when the plain reference no longer can.
    Ref<ChatPanel> firstRef(&first);
    ChatPanel& second = MakePanel("Second");
    EXPECT_FALSE(firstRef);  // the older panel component is gone at once
    EXPECT_EQ(ChatPanel::instance(), &second);
    // Route 38 as the connection dispatches it: the handler reads the reply and hands it on.
    ResponseServices services;
    services.battleScreens = std::make_shared<ChatPanelScreens>();
    NetResHandler::SetServices(services);
    const std::vector<std::uint8_t> frame = CxShared::BuildResponseFrame(
        CxShared::ServerRoutes::UpdateChat, CxShared::ResStatusCode::Successfull,
        CxShared::Serialization::Serializer::ToJson(Reply("via handler", "srv", 9)), 0);
    // The packet is read from the frame without its first four bytes. The span only views the
    // vector's bytes, so the frame is kept as a local that outlives the packet.
    CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    NetResHandler::UpdateChatReceived(packet.GetResultedPacketRes());
    // The services are static and would otherwise carry over into later tests of the same process.
    NetResHandler::SetServices({});
    EXPECT_EQ(Lines(second), std::vector<std::string>{"srv: via handler #9"});
    EXPECT_EQ(second.index, 9);
}

TEST_F(ChatTest, WhatIsTypedIsSentAsTypedWhenItHoldsThreeCharacters) {
    ChatPanel& panel = MakePanel();
    struct Case {
        const char* typed;
        bool sent;
    };
    // Surrounding whitespace does not count toward the three characters, yet it is sent: "  ab  "
    // is six characters long but holds only two and is refused, while " abc" holds three and goes
    // out with its leading space.
    const Case cases[] = {{"  ab  ", false}, {"\tab\n", false}, {"", false}, {" abc", true}, {"hey", true}};
    for (const Case& c : cases) {
        links_->sent.clear();
        panel.inputField->SetText(c.typed);
        panel.OnInputSubmitted();
        if (c.sent) {
            EXPECT_EQ(links_->sent, std::vector<std::string>{"SendChat [" + std::string(c.typed) + "]"});
            EXPECT_EQ(panel.inputField->Text(), "");  // cleared
            EXPECT_TRUE(panel.inputField->IsFocused()) << "selected again";
        } else {
            EXPECT_TRUE(links_->sent.empty()) << c.typed;
            // A refused text stays in the field, so the player can go on typing.
            EXPECT_EQ(panel.inputField->Text(), c.typed);
        }
    }
    EXPECT_TRUE(Lines(panel).empty());  // a sent line is not shown until it comes back
}

TEST_F(ChatTest, WithoutTheGoldPassThePanelIsLockedAndSendingShowsTheLevelMessage) {
    SetPass(CxShared::BattlePassLevel::Free);
    ChatPanel& panel = MakePanel();
    EXPECT_TRUE(panel.lockedObject->ActiveSelf());
    EXPECT_FALSE(panel.unlockedObject->ActiveSelf());
    runner_.Step();
    // Drops whatever the first frame sent, so the empty list below speaks for the send button
    // alone.
    links_->sent.clear();
    panel.inputField->SetText("hello there");
    panel.OnSendButtonClicked();
    EXPECT_TRUE(links_->sent.empty());
    EXPECT_EQ(Shown(), "Test/NeedsPass");
    Profile().battlePassData.reset();  // no pass record at all: locked as well
    panel.OnInputSubmitted();
    EXPECT_TRUE(links_->sent.empty());
    SetPass(CxShared::BattlePassLevel::Gold);
    // This replaces the locked panel, so the earlier reference must not be used from here on.
    ChatPanel& open = MakePanel("Open");
    EXPECT_FALSE(open.lockedObject->ActiveSelf());
    EXPECT_TRUE(open.unlockedObject->ActiveSelf());
}

TEST_F(ChatTest, AReportOnlyShowsTheAcknowledgement) {
    ChatPanel& panel = MakePanel();
    ChatPanel::AddLine(Reply("rude", "x", 4));
    runner_.Step();
    links_->sent.clear();
    // The fixture gives the line no caller of its own; the term expected below is set only on the
    // panel's reportMessageCaller, so the click has to reach the panel.
    panel.layoutRoot->ChildAt(0).GetComponent<ChatLine>()->OnReportClicked();
    EXPECT_EQ(Shown(), "Test/Reported");
    EXPECT_TRUE(links_->sent.empty());
}

// Runs on the plain PanelTest, since DressChatPanel and the registered line template supply what
// ChatTest wires by hand.
TEST_F(PanelTest, TheDrawnChatPanelPollsShowsLinesAndSendsFromItsButton) {
    RegisterChatLineTemplate(engine_);
    Profile().battlePassData.emplace().Level = CxShared::BattlePassLevel::Gold;
    Ref<GameObject> o = engine_.CreateObject("Chat");
    o->SetActive(false);
    ChatPanel& panel = DressChatPanel(*o);
    o->SetActive(true);
    // Collapsed over the battle: only its button shows until the button opens it.
    GameObject& frame = panel.layoutRoot->GetTransform().Parent()->GetGameObject();
    EXPECT_FALSE(frame.ActiveSelf());
    Engine::Button* toggle = nullptr;
    for (auto* b : o->GetComponentsInChildren<Engine::Button>(true)) {
        if (b->GetGameObject().Name() == "ChatButton")
            toggle = b;
    }
    ASSERT_NE(toggle, nullptr);
    toggle->OnClick.Invoke();
    EXPECT_TRUE(frame.ActiveSelf());
    EXPECT_TRUE(panel.unlockedObject->ActiveSelf());
    EXPECT_FALSE(panel.lockedObject->ActiveSelf());
    runner_.Step();
    EXPECT_EQ(links_->sent, std::vector<std::string>{"UpdateChat 0"});
    CxShared::UpdateChatResponse r;
    r.t = "ahoy";
    r.n = "bo";
    r.i = 3;
    ChatPanel::AddLine(r);
    ASSERT_EQ(panel.layoutRoot->ChildCount(), 1u);
    const auto* line = panel.layoutRoot->ChildAt(0).GetComponent<ChatLine>();
    EXPECT_EQ(line->name->Text(), "bo");
    EXPECT_EQ(line->line->Text(), "ahoy");
    panel.inputField->SetText("hello");
    Engine::Button* send = nullptr;
    // Keeps the last button found, so the send button must stay the last one under unlockedObject.
    for (auto* b : panel.unlockedObject->GetComponentsInChildren<Engine::Button>(true))
        send = b;
    ASSERT_NE(send, nullptr);
    send->OnClick.Invoke();
    // Only the newest entry is compared, because the list still holds the earlier poll.
    EXPECT_EQ(links_->sent.back(), "SendChat [hello]");
    EXPECT_EQ(panel.inputField->Text(), "");
}

}  // namespace
}  // namespace Korvane::CxClient::Testing

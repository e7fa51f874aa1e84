/*
 * Drives the event pump with queued key, text and composition events and checks the Windows-style
 * messages it hands back. These cover typed characters, input-method composition updates and
 * commits, posted messages, and events routed to a registered dialog window. Each test starts with
 * SDL's queue flushed, and Pump drains everything pending in one call.
 */
#include "platform/window/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/DialogWindow.h"

namespace {

// Key codes in the numbering that KeyCodes maps scancodes to: 0x1E is A and 0x0E is Backspace.
constexpr int kKeyA = 0x1E, kKeyBackspace = 0x0E;

class EventPumpTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Drops whatever SDL queued while starting, so only the events a test queues are pumped.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_Quit(); }

  std::vector<Platform::Message> Pump() {
    std::vector<Platform::Message> messages;
    pump.PumpPending([&](const Platform::Message& m) {
      // Activation messages follow window focus rather than the queued input, so they are left out
      // of the counts the tests check.
      if (m.id != Platform::kWmActivateApp) messages.push_back(m);
    });
    return messages;
  }

  Platform::EventPump pump;
};

}  // namespace

TEST_F(EventPumpTest, TypedCharactersBecomeCharMessagesWithAScanCode) {
  Platform::EventPump::QueueKeyDown(kKeyA);
  Platform::EventPump::QueueText("a");
  Platform::EventPump::QueueKeyDown(kKeyBackspace);
  auto messages = Pump();
  // Two messages come out. A and its text make one character, and Backspace, which brings no text,
  // still becomes a character of code 8.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, Platform::kWmChar);
  EXPECT_EQ(messages[0].wParam, static_cast<std::uintptr_t>('a'));
  // Bits 16 to 23 of lParam carry the scan code.
  EXPECT_NE((messages[0].lParam >> 16) & 0xFF, 0);
  EXPECT_EQ(messages[1].id, Platform::kWmChar);
  EXPECT_EQ(messages[1].wParam, 8u);
}

TEST_F(EventPumpTest, CompositionReportsItsTextAndTargetClauseInCodePageBytes) {
  Platform::EventPump::QueueComposition("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 1, 1);  // あいう, い selected
  auto messages = Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, Platform::kWmImeComposition);
  EXPECT_EQ(messages[0].lParam, Platform::kGcsCompStr);
  const auto& state = Platform::Composition();
  EXPECT_EQ(state.text, "あいう");
  // The character offsets 1 and 1 come back as 2 and 2, because offsets count code page bytes, two
  // for each of these characters.
  EXPECT_EQ(state.selectionStart, 2);
  EXPECT_EQ(state.selectionLength, 2);

  Platform::EventPump::QueueText("\xE6\x84\x9B");  // 愛
  messages = Pump();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, Platform::kWmImeComposition);
  EXPECT_EQ(messages[0].lParam, Platform::kGcsResultStr);
  EXPECT_EQ(messages[1].id, Platform::kWmImeEndComposition);
  EXPECT_EQ(state.result, "愛");
  // Committing moves the text into result and empties the composition text.
  EXPECT_EQ(state.text, "");
}

// Text with no key pressed for it (an on-screen keyboard, a typing tool), plain ASCII too, is
// shown as a composition and committed, whatever keys were pressed before it.
TEST_F(EventPumpTest, TextWithoutAKeyPressedForItArrivesAsACommittedComposition) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "no key pressed yet" : "after a typed letter");
    Platform::EventPump::QueueText("Zoe");
    auto messages = Pump();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].id, Platform::kWmImeComposition);
    EXPECT_EQ(messages[0].lParam, Platform::kGcsCompStr);
    EXPECT_EQ(messages[1].lParam, Platform::kGcsResultStr);
    EXPECT_EQ(messages[2].id, Platform::kWmImeEndComposition);
    EXPECT_EQ(Platform::Composition().result, "Zoe");
    Platform::EventPump::QueueKeyDown(kKeyA);
    Platform::EventPump::QueueText("a");
    // Text that follows its own key press is a plain character, one message, not a composition.
    ASSERT_EQ(Pump().size(), 1u);
  }
}

TEST_F(EventPumpTest, CancelledCompositionEndsWithoutAResult) {
  Platform::EventPump::QueueComposition("\xE3\x81\x82", 1, 0);
  Platform::EventPump::QueueComposition("", 0, 0);
  auto messages = Pump();
  // An empty composition cancels the one in progress: the update and then the end, with no result
  // message between them.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].id, Platform::kWmImeEndComposition);
}

// A dialog window of ours takes its own events: Escape and its close box cancel it, the
// rest reaches its controls; the main window's messages are not disturbed.
TEST_F(EventPumpTest, PostedMessagesArriveAndOtherWindowsGetTheirOwnEvents) {
  int cancels = 0;
  Platform::DialogWindow dialog;
  ASSERT_TRUE(dialog.Create("dialog", 200, 100, 0, 0, [&] { ++cancels; }));
  pump.AddWindow(dialog);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = dialog.Id();
  SDL_PushEvent(&motion);
  Platform::EventPump::Post(Platform::Message{Platform::kWmClose, 0, 0});
  auto messages = Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, Platform::kWmClose);
  // TakeInput reports once that the dialog received events, here the motion, and then clears that.
  EXPECT_TRUE(dialog.TakeInput());
  EXPECT_FALSE(dialog.TakeInput());
  EXPECT_EQ(cancels, 0);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = dialog.Id();
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = dialog.Id();
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  EXPECT_TRUE(Pump().empty());
  // Escape and the close box each call the cancel callback. They leave nothing for the main window
  // or for the dialog's controls.
  EXPECT_EQ(cancels, 2);
  EXPECT_FALSE(dialog.TakeInput());
  // Unregisters the dialog before it is destroyed at the end of the test, since the pump in the
  // fixture outlives it.
  pump.RemoveWindow(dialog.Id());
}

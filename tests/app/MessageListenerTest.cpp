/*
 * Checks how CMainFrame hands a message to listeners registered per message id. Each Recorder
 * appends its id to one shared log when called, so a test compares call order and count after
 * PreTranslateMessage. A Recorder's onCall hook lets a listener add or remove registrations while
 * the frame is still walking them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/MainFrm.h"

namespace {

struct Recorder : CMainFrame::IMessageListener {
  explicit Recorder(std::vector<int>& log, int id) : log(log), id(id) {}
  void OnMessage(Platform::IMainWindow*, std::uint32_t, std::uintptr_t, std::intptr_t) override {
    log.push_back(id);
    if (onCall) onCall();
  }
  std::vector<int>& log;
  int id;
  std::function<void()> onCall;
};

class MessageListenerTest : public testing::Test {
protected:
  Platform::EventPump pump;
  CMainFrame frame{pump};
  std::vector<int> log;
  Recorder a{log, 1}, b{log, 2};
  const Platform::Message wmChar{Platform::kWmChar, 'x', 1 << 16};
};

}  // namespace

TEST_F(MessageListenerTest, ListenersAreCalledOnceEachInRegistrationOrder) {
  frame.AddMessageListener(Platform::kWmChar, &a);
  frame.AddMessageListener(Platform::kWmChar, &b);
  // The repeated add of a is not a second entry: the log {1, 2} shows a runs once.
  frame.AddMessageListener(Platform::kWmChar, &a);
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(MessageListenerTest, OneRemovalRemovesAndAnEmptyListLeavesTheMap) {
  frame.AddMessageListener(Platform::kWmChar, &a);
  // Two adds and one removal leave nothing, so a duplicate add is not counted.
  frame.AddMessageListener(Platform::kWmChar, &a);
  frame.RemoveMessageListener(Platform::kWmChar, &a);
  frame.PreTranslateMessage(wmChar);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(frame.messageListeners.count(Platform::kWmChar), 0u);
  // Removing what is not there changes nothing.
  frame.RemoveMessageListener(Platform::kWmImeComposition, &a);
  frame.RemoveMessageListener(Platform::kWmChar, &b);
}

TEST_F(MessageListenerTest, OnlyListenersOfTheMessageIdAreCalled) {
  frame.AddMessageListener(Platform::kWmImeComposition, &a);
  frame.AddMessageListener(Platform::kWmChar, &b);
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{2}));
}

TEST_F(MessageListenerTest, AListenerAddedDuringTheWalkIsReachedAndRemovalIsSafe) {
  a.onCall = [&] { frame.AddMessageListener(Platform::kWmChar, &b); };
  frame.AddMessageListener(Platform::kWmChar, &a);
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));

  log.clear();
  // b is still registered from the first walk; the log {1} shows that removing it during a's call
  // keeps it from running.
  a.onCall = [&] {
    frame.RemoveMessageListener(Platform::kWmChar, &a);
    frame.RemoveMessageListener(Platform::kWmChar, &b);
  };
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{1}));
}

#include <gtest/gtest.h>

#include <vector>

#include "app/MainFrm.h"

namespace {

struct Recorder : CMainFrame::IMessageListener {
  explicit Recorder(std::vector<int>& log, int id) : log(log), id(id) {}
  void OnMessage(CMainFrame*, std::uint32_t, std::uintptr_t, std::intptr_t) override {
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
  CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &a);
  CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &b);
  CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &a);
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(MessageListenerTest, OneRemovalRemovesAndAnEmptyListLeavesTheMap) {
  CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &a);
  CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &a);
  CMainFrame::RemoveMessageListener(&frame, Platform::kWmChar, &a);
  frame.PreTranslateMessage(wmChar);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(frame.messageListeners.count(Platform::kWmChar), 0u);
  // Removing what is not there changes nothing.
  CMainFrame::RemoveMessageListener(&frame, Platform::kWmImeComposition, &a);
  CMainFrame::RemoveMessageListener(&frame, Platform::kWmChar, &b);
}

TEST_F(MessageListenerTest, OnlyListenersOfTheMessageIdAreCalled) {
  CMainFrame::AddMessageListener(&frame, Platform::kWmImeComposition, &a);
  CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &b);
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{2}));
}

TEST_F(MessageListenerTest, AListenerAddedDuringTheWalkIsReachedAndRemovalIsSafe) {
  a.onCall = [&] { CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &b); };
  CMainFrame::AddMessageListener(&frame, Platform::kWmChar, &a);
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));

  log.clear();
  a.onCall = [&] {
    CMainFrame::RemoveMessageListener(&frame, Platform::kWmChar, &a);
    CMainFrame::RemoveMessageListener(&frame, Platform::kWmChar, &b);
  };
  frame.PreTranslateMessage(wmChar);
  EXPECT_EQ(log, (std::vector<int>{1}));
}

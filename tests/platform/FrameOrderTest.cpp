// The frame order of docs/architecture.md, seen through the real subsystems: the clock advances,
// the main-thread queue runs, due tasks resume, tweens step, Update runs, the renderer's phase
// draws, and what was destroyed during the frame is freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/loop/TaskHost.h"
#include "platform/loop/Time.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "support/ProcessState.h"

namespace {

// What ran, each with the frame and the clock it saw.
struct Entry {
  std::string what;
  long long frame;
  double time;
  bool operator==(const Entry&) const = default;
};
std::vector<Entry> journal;
bool recording = false;

void Note(const std::string& what) {
  if (recording) journal.push_back({what, Time::frameCount(), Time::time()});
}

class Updater : public Cloneable<Updater, Behaviour> {
 public:
  GameObject* destroyDuringUpdate = nullptr;

 protected:
  void Update() override {
    Note("update");
    if (recording && destroyDuringUpdate) {
      Destroy(destroyDuringUpdate);
      destroyDuringUpdate = nullptr;
    }
  }
};

class Freed : public Cloneable<Freed, Behaviour> {
 protected:
  void OnDestroy() override { Note("freed"); }
};

Task ResumeNextFrame() {
  co_await Task::NextFrame();
  Note("task");
}

std::ostream& operator<<(std::ostream& out, const Entry& e) { return out << e.what << "@" << e.frame << "/" << e.time; }

class FrameOrderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ProcessState::Reset();
    recording = false;
    journal.clear();
  }
  ProcessState state;
  TaskHost host;
};

TEST_F(FrameOrderTest, OneFrameRunsClockQueueTasksTweensUpdateRenderThenFrees) {
  MainLoop& loop = MainLoop::Instance();
  Updater* updater = GameObject::Create("Updater")->AddComponent<Updater>();
  Tween::Float(0, 1, 10, [](float) { Note("tween"); });
  int render = loop.AddPhaseHandler(MainLoop::Phase::Render, [](float) { Note("render"); });
  loop.RunFrame();  // every Start has run and the tween is under way

  updater->destroyDuringUpdate = GameObject::Create("Doomed");
  updater->destroyDuringUpdate->AddComponent<Freed>();
  MainThreadDispatcher::Enqueue([] { Note("queue"); });
  host.StartTask(ResumeNextFrame());
  recording = true;
  loop.RunFrame(0.25f);
  loop.RemovePhaseHandler(render);

  // Everything saw the clock already advanced: frame 2 at 1/60 + 0.25 seconds.
  const double now = static_cast<double>(MainLoop::kFrameSeconds) + 0.25;
  std::vector<Entry> expected;
  for (const char* what : {"queue", "task", "tween", "update", "render", "freed"}) expected.push_back({what, 2, 0});
  for (Entry& e : journal) {
    EXPECT_NEAR(e.time, now, 1e-6) << e.what;
    e.time = 0;
  }
  EXPECT_EQ(journal, expected);
}

}  // namespace

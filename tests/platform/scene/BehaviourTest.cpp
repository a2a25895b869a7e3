/*
 * Checks when a Behaviour's hooks run and what becomes of its tasks as objects are activated,
 * disabled, copied and destroyed. Recorder components append their hook calls to one log, and the
 * tests compare that log between frames to separate what happens at once from what waits for the
 * loop. Destruction has two steps: Destroy disables the object immediately, and the end of the
 * frame calls OnDestroy and frees it. Coroutine tasks are followed through counters and a flag set
 * by a destructor, and the last test checks that the event bus forgets a freed subscriber.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/bus/EventBus.h"
#include "platform/loop/TaskScheduler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/SceneFixture.h"

namespace {

using Log = std::vector<std::string>;

// Writes each hook it overrides to the log as "tag:Hook". A clone copies both the log pointer and
// the tag, so the copy reports to the same log under the same name as its template.
class Recorder : public Cloneable<Recorder, Behaviour> {
 public:
  Recorder(Log* log, std::string tag) : _log(log), _tag(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { _log->push_back(_tag + ":" + what); }
  // Not owned. It points at the fixture's log, which outlives the scene because TearDown resets
  // the scene before the members go.
  Log* _log;
  std::string _tag;
};

// Placed as a local in a coroutine, it reports through its destructor that the coroutine's frame
// has been destroyed.
struct Flag {
  bool* destroyed;
  ~Flag() { *destroyed = true; }
};

class Waiter : public Behaviour {
 public:
  Task WaitForever(bool* destroyed, bool* resumed) {
    Flag flag{destroyed};
    // The condition is never met, so this task ends only by being stopped from outside.
    co_await Task::Until([] { return false; });
    *resumed = true;
  }
  Task CountFrames(int* frames) {
    // Has no end of its own. The counter goes up once per frame in which the task is resumed, so a
    // counter that stands still shows that it was stopped.
    for (;;) {
      co_await Task::NextFrame();
      ++*frames;
    }
  }
};

class BehaviourTest : public SceneFixture {
 protected:
  Log log;
};

TEST_F(BehaviourTest, AwakeAndOnEnableRunAtOnceStartBeforeFirstUpdateThenEveryFrame) {
  GameObject* object = GameObject::Create("Manager");
  object->AddComponent<Recorder>(&log, "m");
  // No frame has run yet: both hooks are called from within AddComponent, while Start waits for
  // the loop.
  EXPECT_EQ(log, (Log{"m:Awake", "m:OnEnable"}));
  loop.RunFrames(2);
  EXPECT_EQ(log, (Log{"m:Awake", "m:OnEnable", "m:Start", "m:Update", "m:Update"}));
}

TEST_F(BehaviourTest, DisablingSkipsUpdateAndReenablingDoesNotAwakeOrStartAgain) {
  GameObject* object = GameObject::Create("Manager");
  auto* recorder = object->AddComponent<Recorder>(&log, "m");
  loop.RunFrame();
  log.clear();
  recorder->SetEnabled(false);
  loop.RunFrame();
  recorder->SetEnabled(true);
  loop.RunFrame();
  // Three frames ran in this test, but the log was cleared after the first and the second fell
  // while disabled, which leaves a single Update.
  EXPECT_EQ(log, (Log{"m:OnDisable", "m:OnEnable", "m:Update"}));
}

TEST_F(BehaviourTest, BehaviourUnderInactiveParentWakesWhenTheParentIsActivated) {
  GameObject* screen = GameObject::Create("Screen");
  screen->SetActive(false);
  GameObject* child = GameObject::Create("Panel", screen);
  // The parent is inactive, so Awake is put off too, and a frame does not bring it on. The child's
  // own flag stays true; only the state that takes in its parents is false.
  child->AddComponent<Recorder>(&log, "p");
  loop.RunFrame();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  screen->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(log, (Log{"p:Awake", "p:OnEnable"}));
  loop.RunFrame();
  EXPECT_EQ(log, (Log{"p:Awake", "p:OnEnable", "p:Start", "p:Update"}));
}

TEST_F(BehaviourTest, DeactivatingAParentDisablesTheSubtreeButNotAnInactiveChildTwice) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  a->AddComponent<Recorder>(&log, "a");
  b->AddComponent<Recorder>(&log, "b");
  // Switched off before the log is cleared, so that b's own OnDisable does not mix with what the
  // root causes.
  b->SetActive(false);
  log.clear();

  root->SetActive(false);
  EXPECT_EQ(log, (Log{"a:OnDisable"}));
  log.clear();
  root->SetActive(true);
  EXPECT_EQ(log, (Log{"a:OnEnable"}));  // b stays inactive by itself
  EXPECT_FALSE(b->activeInHierarchy());
}

TEST_F(BehaviourTest, DeactivationAndDestructionStopTheBehavioursTasks) {
  GameObject* object = GameObject::Create("Manager");
  auto* waiter = object->AddComponent<Waiter>();
  bool destroyed = false, resumed = false;
  TaskHandle handle = waiter->StartTask(waiter->WaitForever(&destroyed, &resumed));
  ASSERT_TRUE(waiter->IsTaskRunning(handle));

  // Deactivating stops the task at once, without a frame in between, and activating the object
  // again does not bring it back.
  object->SetActive(false);
  EXPECT_FALSE(waiter->IsTaskRunning(handle));
  EXPECT_TRUE(destroyed);  // the coroutine's locals are gone
  object->SetActive(true);
  loop.RunFrames(3);
  EXPECT_FALSE(resumed);

  int frames = 0;
  // The same component can start new tasks once its object is active again.
  waiter->StartTask(waiter->CountFrames(&frames));
  loop.RunFrames(2);
  EXPECT_EQ(frames, 2);
  // The count stays at 2 because the task is stopped before another frame resumes it. The
  // scheduler must be empty as well, since the task holds a pointer to a local of this test.
  Destroy(object);
  loop.RunFrames(3);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(TaskScheduler::Instance().Count(), 0u);
}

TEST_F(BehaviourTest, DisablingTheBehaviourAloneKeepsItsTasksRunning) {
  GameObject* object = GameObject::Create("Manager");
  auto* waiter = object->AddComponent<Waiter>();
  int frames = 0;
  waiter->StartTask(waiter->CountFrames(&frames));
  // Tasks depend on the object being active, not on the component being enabled. Compare the test
  // above, where SetActive(false) ends them.
  waiter->SetEnabled(false);
  loop.RunFrames(2);
  EXPECT_EQ(frames, 2);
}

TEST_F(BehaviourTest, TasksCannotStartOnAnInactiveObject) {
  GameObject* object = GameObject::Create("Manager");
  auto* waiter = object->AddComponent<Waiter>();
  object->SetActive(false);
  int frames = 0;
  // The start is refused with an empty handle and is not kept for later: activating the object
  // afterwards still leaves the counter at 0.
  TaskHandle handle = waiter->StartTask(waiter->CountFrames(&frames));
  EXPECT_FALSE(handle);
  object->SetActive(true);
  loop.RunFrames(2);
  EXPECT_EQ(frames, 0);
}

TEST_F(BehaviourTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* table = GameObject::Create("Table");
  GameObject* card = GameObject::Create("17", table);
  card->AddComponent<Recorder>(&log, "c");
  loop.RunFrame();
  log.clear();
  // Turns null when the object is freed, so it can still be asked after the frame, when the raw
  // pointer card no longer may be used.
  ObjectRef<GameObject> ref(card);

  Destroy(card);
  EXPECT_EQ(log, (Log{"c:OnDisable"}));
  EXPECT_TRUE(card->isDestroyed());
  EXPECT_FALSE(card->activeInHierarchy());
  // Lookups by path skip the card from now on, although its parent counts it until the frame ends.
  EXPECT_EQ(Scene::Find("Table/17"), nullptr);
  EXPECT_EQ(ref.get(), card);  // still allocated until the frame ends
  EXPECT_EQ(table->childCount(), 1);

  loop.RunFrame();
  EXPECT_EQ(log, (Log{"c:OnDisable", "c:OnDestroy"}));
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(table->childCount(), 0);
}

TEST_F(BehaviourTest, DestroyingEveryChildByIndexAndThenTheParentFreesEachOnce) {
  GameObject* pile = GameObject::Create("Pile");
  for (int i = 0; i < 5; ++i) GameObject::Create(std::to_string(i), pile)->AddComponent<Recorder>(&log, "c");
  log.clear();
  // The usual "clear the children" loop: children stay counted until the frame ends.
  for (int i = 0; i < pile->childCount(); ++i) Destroy(pile->GetChild(i));
  // The children are now due for destruction both by themselves and through their parent; the
  // counts of 5 below show that no hook ran twice.
  Destroy(pile);
  Destroy(pile);  // twice is harmless
  loop.RunFrame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDestroy"), 5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDisable"), 5);
  EXPECT_TRUE(Scene::roots().empty());
}

// Calls Destroy while the end-of-frame cleanup is already running, so the list of objects to free
// grows during the walk over it.
class DestroysOtherOnDestroy : public Behaviour {
 public:
  explicit DestroysOtherOnDestroy(GameObject* other) : _other(other) {}
  void OnDestroy() override { Destroy(_other); }

 private:
  GameObject* _other;
};

TEST_F(BehaviourTest, ObjectsDestroyedFromOnDestroyAreFreedInTheSameFrame) {
  GameObject* other = GameObject::Create("Other");
  GameObject* first = GameObject::Create("First");
  first->AddComponent<DestroysOtherOnDestroy>(other);
  ObjectRef<GameObject> otherRef(other);
  // Other is marked only when First is being freed. One frame must still clear both, so the
  // cleanup has to go on until nothing new is left.
  Destroy(first);
  loop.RunFrame();
  EXPECT_FALSE(otherRef);
  EXPECT_TRUE(Scene::roots().empty());
}

TEST_F(BehaviourTest, InstantiateDeepCopiesATemplateAndWakesOnlyTheCopy) {
  // A template lives outside the scene and belongs to this pointer. Its children hang below it and
  // are just as invisible to Scene::Find.
  auto cardTemplate = GameObject::CreateTemplate("17");
  cardTemplate->transform().SetLocalScale({0.5f, 0.5f, 1});
  cardTemplate->AddComponent<Recorder>(&log, "card");
  GameObject* face = GameObject::Create("Face", cardTemplate.get());
  face->transform().SetLocalPosition({0, 0.1f, 0});
  // Inactive by its own flag, to show that the copy takes over that flag too.
  GameObject::Create("Shadow", cardTemplate.get())->SetActive(false);
  EXPECT_TRUE(log.empty());  // templates never wake
  EXPECT_EQ(Scene::Find("17"), nullptr);

  GameObject* hand = GameObject::Create("MyHand");
  // The position is checked as a world position. The hand stands at the origin, so here it equals
  // the local one.
  GameObject* copy = Instantiate(*cardTemplate, {1, 2, 3}, hand);
  EXPECT_EQ(log, (Log{"card:Awake", "card:OnEnable"}));
  EXPECT_EQ(Scene::Find("MyHand/17"), copy);
  EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform().localScale(), Vector3(0.5f, 0.5f, 1));
  ASSERT_EQ(copy->childCount(), 2);
  EXPECT_EQ(copy->Find("Face")->transform().localPosition(), Vector3(0, 0.1f, 0));
  EXPECT_FALSE(copy->Find("Shadow")->activeSelf());
  EXPECT_NE(copy->GetComponent<Recorder>(), cardTemplate->GetComponent<Recorder>());

  // The copy is independent of the template.
  copy->Find("Face")->SetName("Changed");
  EXPECT_NE(cardTemplate->Find("Face"), nullptr);
}

}  // namespace

namespace {

// Takes the address of the owning pointer, so that the task can free its host from the inside. The
// Flag shows whether the coroutine's frame was cleaned up afterwards.
Task FreeOwnHostThenWait(std::unique_ptr<TaskHost>* host, bool* destroyed) {
  Flag flag{destroyed};
  co_await Task::NextFrame();
  host->reset();  // the host goes while this task is still running
  // The frame has to outlive the reset above until the task suspends here; destroying it sooner
  // would pull the locals from under running code.
  co_await Task::NextFrame();
}

TEST_F(BehaviourTest, ATaskThatFreesItsOwnHostEndsAtItsNextWait) {
  auto host = std::make_unique<TaskHost>();
  bool destroyed = false;
  host->StartTask(FreeOwnHostThenWait(&host, &destroyed));
  loop.RunFrames(3);
  EXPECT_EQ(host, nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(TaskScheduler::Instance().Count(), 0u);
}

}  // namespace

namespace {

struct Ping {};

class Subscriber : public Behaviour {
 public:
  explicit Subscriber(int* heard) : _heard(heard) {}
  // The class has no matching unsubscribe, so the bus entry must go away through the freeing of
  // the behaviour itself.
  void OnEnable() override { EventBus::Instance().Subscribe(this, &Subscriber::OnPing); }
  void OnPing(const Ping&) { ++*_heard; }

 private:
  int* _heard;
};

TEST_F(BehaviourTest, AFreedBehaviourNoLongerHearsTheBus) {
  int heard = 0;
  GameObject* object = GameObject::Create("Manager");
  object->AddComponent<Subscriber>(&heard);
  EventBus::Instance().Post(Ping{});
  Destroy(object);
  loop.RunFrame();
  EventBus::Instance().Post(Ping{});
  EXPECT_EQ(heard, 1);
  // Beyond not being called, the handler must be gone from the bus, or a pointer to the freed
  // object would stay behind.
  EXPECT_EQ(EventBus::Instance().HandlerCount<Ping>(), 0u);
}

}  // namespace

/*
 * Builds a timeline by adding entries to a pooled sequence slot. Append, Join and AppendCallback
 * work out a time and pass it to Insert or InsertCallback; sequenceDuration marks the current end
 * and lastInsertTime the point that Join uses. Calls on an inactive handle change nothing.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

Sequence Sequence::Create() {
  std::uint32_t index;
  TweenData& d = TweenManager::Instance().Allocate(TweenKind::Sequence, index);
  d.ease = Ease::Linear;
  return {index, d.generation};
}

Sequence& Sequence::Append(Tween tween) {
  TweenData* s = Data();
  if (!s) return *this;
  return Insert(s->sequenceDuration, tween);
}

Sequence& Sequence::Join(Tween tween) {
  TweenData* s = Data();
  if (!s) return *this;
  float at = s->lastInsertTime;
  Insert(at, tween);
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
  TweenData* s = Data();
  TweenData* child = TweenManager::Instance().Get(tween._index, tween._generation);
  if (!s || !child) return *this;
  s->lastInsertTime = atPosition;
  TweenManager::Instance().Nest(_index, tween._index, atPosition);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenData* s = Data(); s && !s->started) {
    // The join point moves to where the gap begins: after 0.2 s of tweens, an interval of 1 makes
    // a following Join start at 0.2 and an Append at 1.2.
    s->lastInsertTime = s->sequenceDuration;
    s->sequenceDuration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  TweenData* s = Data();
  if (!s) return *this;
  return InsertCallback(s->sequenceDuration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
  TweenData* s = Data();
  // An empty callback must not be stored: RunSegment would take such an entry for a nested tween
  // and follow its null pointer.
  if (!s || s->started || !callback) return *this;
  s->lastInsertTime = atPosition;
  SequenceEntry entry;
  entry.start = atPosition;
  entry.callback = std::move(callback);
  s->entries.push_back(std::move(entry));
  s->sequenceDuration = std::max(s->sequenceDuration, atPosition);
  return *this;
}

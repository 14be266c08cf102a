#include "platform/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"

namespace platform {

SequencePtr Sequence::Create() {
  SequencePtr sequence(new Sequence());
  Track(sequence);
  return sequence;
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
  return Insert(_duration, tween);
}

SequencePtr Sequence::Insert(float atTime, const TweenPtr& tween) {
  if (!(atTime >= 0) || !std::isfinite(atTime))
    throw ArgumentOutOfRangeError("atTime", "A tween goes into a sequence at 0 or later.");
  CheckCanAdd(tween);
  tween->_inSequence = true;
  auto at = std::upper_bound(_entries.begin(), _entries.end(), atTime,
                             [](float t, const Entry& e) { return t < e.start; });
  _entries.insert(at, Entry{tween, atTime});
  _duration = std::max(_duration, atTime + tween->Duration());
  return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::CheckCanAdd(const TweenPtr& tween) const {
  if (!tween) throw ArgumentError("A sequence takes a tween, not null.");
  if (tween.get() == this) throw ArgumentError("A sequence cannot contain itself.");
  if (HasStarted() || IsKilled())
    throw InvalidOperationError("A sequence takes tweens only before it starts playing.");
  // A nested sequence could otherwise take its own parent and loop.
  if (IsInSequence())
    throw InvalidOperationError("A sequence inside another sequence takes no more tweens.");
  if (tween->IsInSequence()) throw InvalidOperationError("The tween is in a sequence already.");
  if (tween->HasStarted() || tween->IsKilled())
    throw InvalidOperationError("Only a tween that has not started can go into a sequence.");
}

void Sequence::Render(float elapsed) {
  // The entries cannot change once the sequence plays, so indices stay valid through callbacks.
  for (size_t i = 0; i < _entries.size(); ++i) {
    // A callback of an earlier tween may have completed or killed this sequence; going on would
    // wind the later tweens back.
    if (IsKilled() || IsComplete()) return;
    const Entry& entry = _entries[i];
    if (elapsed < entry.start) break;
    if (entry.tween->IsComplete()) continue;
    // At the sequence's end every tween is at its own end, whatever the rounding of the starts.
    entry.tween->GoTo(elapsed >= _duration ? entry.tween->Duration()
                                           : static_cast<double>(elapsed) - entry.start);
  }
}

void Sequence::DisposeContents() {
  for (auto& entry : _entries) entry.tween->Dispose();
}

}  // namespace platform

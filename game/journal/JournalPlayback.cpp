/*
 * Replays a journal through two cursors that only move forward, one over the inputs and one over
 * the digests, so frames must be asked for in rising order. The journal stores just the current
 * location of a touch, so Deliver rebuilds its start and previous locations in a map keyed by
 * touch id.
 */
#include "journal/JournalPlayback.h"

void JournalPlayback::Deliver(uint64_t frame, engine::EventDispatcher& events) {
  const std::vector<sJournalInput>& inputs = m_journal.inputs;
  while (m_nextInput < inputs.size() && inputs[m_nextInput].frame <= frame) {
    const sJournalInput& input = inputs[m_nextInput++];
    // Entries of frames already passed are used up without being dispatched and leave the touch
    // map alone.
    if (input.frame < frame) continue;
    if (input.kind == 'k') {
      if (input.phase == 'p') {
        events.dispatchKeyPressed(input.id);
      } else {
        events.dispatchKeyReleased(input.id);
      }
      continue;
    }
    const engine::Vec2 at(input.x, input.y);
    engine::Touch& touch = m_touches[input.id];
    touch.id = input.id;
    if (input.phase == 'b')
      touch.startLocation = touch.previousLocation = at;
    else
      touch.previousLocation = touch.location;
    touch.location = at;
    switch (input.phase) {
      case 'b':
        events.dispatchTouchBegan(touch);
        break;
      case 'm':
        events.dispatchTouchMoved(touch);
        break;
      case 'e':
        events.dispatchTouchEnded(touch);
        break;
      default:
        events.dispatchTouchCancelled(touch);
        break;
    }
    // Erased only after the dispatch, because touch refers into the map.
    if (input.phase == 'e' || input.phase == 'c') m_touches.erase(input.id);
  }
}

std::optional<uint64_t> JournalPlayback::Expected(uint64_t frame) {
  const std::vector<sJournalDigest>& digests = m_journal.digests;
  while (m_nextDigest < digests.size() && digests[m_nextDigest].frame < frame) ++m_nextDigest;
  if (m_nextDigest < digests.size() && digests[m_nextDigest].frame == frame) {
    return digests[m_nextDigest++].value;
  }
  return std::nullopt;
}

/*
 * Builds the WaitAwaiter values that routines co_await: each function sets the kind and only the
 * field that kind uses, and the scheduler reads them when the routine suspends.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Time.h"

namespace eng {
namespace {
// Zero and negative waits become 0, so the resume time is never earlier than the moment of issue.
std::int64_t Micros(float seconds) { return seconds <= 0 ? 0 : SecondsToMicros(seconds); }
}  // namespace

WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::Seconds, Micros(seconds), {}, {}}; }
WaitAwaiter WaitForSecondsRealtime(float seconds) { return {WaitKind::RealSeconds, Micros(seconds), {}, {}}; }
WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}, {}}; }
WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}, {}}; }
WaitAwaiter WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition), {}}; }
WaitAwaiter WaitWhile(std::function<bool()> condition) {
    // Stored as Until with the condition negated, so the scheduler has only one condition kind to
    // test.
    return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }, {}};
}
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) { return {WaitKind::Async, 0, {}, std::move(op)}; }

}  // namespace eng

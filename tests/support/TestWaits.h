#pragma once

// The limits of the tests' waits, in one place. A wait ends on the event it waits for, so a generous limit costs
// nothing when the code is right; it only has to hold on a slow, busy machine and under the sanitizers, where a key
// derivation alone can take seconds.
namespace TestWaits {

#if defined(__SANITIZE_ADDRESS__)
constexpr int SlowBuildFactor = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr int SlowBuildFactor = 3;
#else
constexpr int SlowBuildFactor = 1;
#endif
#else
constexpr int SlowBuildFactor = 1;
#endif

// Work on the event loop alone: a window drawn, a timer's next tick, a loopback answer.
constexpr int EventLoopMs = 20000 * SlowBuildFactor;
// Work that derives a key, re-keys, vacuums, copies or backs up a project, or waits for a worker thread doing so.
constexpr int ProjectWorkMs = 120000 * SlowBuildFactor;

} // namespace TestWaits

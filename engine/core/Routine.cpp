/*
 * Records what a coroutine is waiting for when it awaits one of the wait types. Each overload
 * stores the kind in the promise, adds a deadline for timed waits, and always suspends, even for
 * zero seconds.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
const TimeState* CurrentTime() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->Time() : nullptr;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    const TimeState* t = CurrentTime();
    // The deadline is absolute: at time 10, a wait of 2.5 stores 12.5. Without a current runtime
    // it counts from 0.
    until = (t ? t->time : 0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealSeconds;
    const TimeState* t = CurrentTime();
    until = (t ? t->unscaledTime : 0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = WaitKind::EndOfFrame;
    return {};
}

}  // namespace engine

// The timers' double: what CallAfter was given waits until a test lets the
// time pass.
#pragma once

namespace doubles {

// How many tasks of CallAfter are waiting.
int PendingTimers();
// Lets milliseconds pass: runs, in the order they come due, the tasks due by
// then (those they set and that fall due within the time too), delivering
// paints after each; returns how many ran.
int PassTime(int milliseconds);
// Forgets every waiting task and brings the clock back to 0.
void ResetTimers();

}  // namespace doubles

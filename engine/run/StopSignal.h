#pragma once

namespace engine {

// SIGINT and SIGTERM ask a run to stop instead of ending the process on the
// spot: every frame loop asks Requested() once a frame and ends at the frame's
// end, so the run report is printed and the stores are closed as on any exit.
namespace StopSignal {
// Takes over SIGINT and SIGTERM for the rest of the process (safe to call again).
void Install();
// True once one of them arrived.
bool Requested();
// The signal that arrived first (SIGINT or SIGTERM), or 0.
int Received();
}  // namespace StopSignal

}  // namespace engine

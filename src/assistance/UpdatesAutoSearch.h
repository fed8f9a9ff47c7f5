#pragma once

// The automatic update search, run when the application becomes active.
namespace UpdatesAutoSearch {

// Runs the search when it is due and shows the update window when it found a newer release. The search runs on the
// event loop without blocking it; activations that come while it runs start no second one.
void OnActivation();

} // namespace UpdatesAutoSearch

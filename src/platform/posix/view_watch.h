// Keeps the program alive when another process cuts short a shared object that it has
// mapped. Touching a page past the object's new end raises SIGBUS, which would end the
// program on the spot. While a view is watched, that fault puts private zero-filled pages in
// place of the whole view instead; the access then completes on them, and the view is marked
// as cut. Its owner looks at the mark after its accesses and stops using the view.
#pragma once

#include <cstddef>

namespace platform::posix_views {

// Starts watching a view; the watch's number, or -1 when too many views are watched.
int Watch(void* view, size_t size);
// True when an access met the object cut short since the watch began.
bool WasCut(int watch);
// Stops watching (before the view is unmapped).
void Unwatch(int watch);

}  // namespace platform::posix_views

// How the process's allocator treats the large buffers a game keeps making and dropping
// (pictures, decoded sound, frames).
#pragma once

namespace platform {

// Large buffers get mappings of their own, given back to the system when freed. The C
// library's default raises its threshold for that each time such a buffer is freed and then
// carves later ones out of the heap, which it seldom shrinks: a long story's resident memory
// would creep up with every picture shown. Call once at start, before other threads run.
void KeepLargeBuffersMapped();

}  // namespace platform

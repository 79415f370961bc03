// How the process's memory is laid out for the large buffers a game keeps making and
// dropping (pictures, decoded sound, frames).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace platform {

// Large buffers get mappings of their own, given back to the system when freed. The C
// library's default raises its threshold for that each time such a buffer is freed and then
// carves later ones out of the heap, which it seldom shrinks: a long story's resident memory
// would creep up with every picture shown. Call once at start, before other threads run.
void KeepLargeBuffersMapped();

// Memory for a whole picture or frame, cleared; null when there is none. From about the size
// of a huge page (2 MiB) on, it starts on a huge-page boundary and asks the system to back it
// with huge pages: a pass over a whole frame (a crossfade, a present) then walks one or two
// pages instead of hundreds of 4 KiB ones, each a miss in the processor's address cache. The
// last huge page is asked for only when at least three quarters of it are used. Smaller
// buffers come from the heap. Freed with FreePictureMemory and the same size.
uint8_t* AllocatePictureMemory(size_t bytes);
void FreePictureMemory(uint8_t* memory, size_t bytes);

struct PictureMemoryDeleter {
    size_t bytes = 0;
    void operator()(uint8_t* memory) const { FreePictureMemory(memory, bytes); }
};
using PictureMemory = std::unique_ptr<uint8_t[], PictureMemoryDeleter>;

inline PictureMemory MakePictureMemory(size_t bytes) {
    return PictureMemory(AllocatePictureMemory(bytes), PictureMemoryDeleter{bytes});
}

// The same memory for a standard container of pixels.
template <class T>
struct PictureAllocator {
    using value_type = T;
    PictureAllocator() = default;
    template <class U>
    PictureAllocator(const PictureAllocator<U>&) {}

    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        uint8_t* memory = AllocatePictureMemory(count * sizeof(T));
        if (!memory) throw std::bad_alloc();
        return reinterpret_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) {
        FreePictureMemory(reinterpret_cast<uint8_t*>(memory), count * sizeof(T));
    }
    template <class U>
    bool operator==(const PictureAllocator<U>&) const {
        return true;
    }
};

}  // namespace platform

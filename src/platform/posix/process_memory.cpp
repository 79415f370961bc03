#include "platform/process_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>  // defines __GLIBC__ with the C library's features
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/log.h"

namespace platform {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// The last huge page is taken when at least this much of it is used.
constexpr size_t kHugeUse = kHugePage / 4 * 3;

size_t RoundUp(size_t bytes, size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

// What a large buffer maps: whole huge pages, unless the last one would be mostly unused.
size_t MappedLength(size_t bytes) {
    const size_t rest = bytes % kHugePage;
    if (rest == 0 || rest >= kHugeUse) return RoundUp(bytes, kHugePage);
    return RoundUp(bytes, size_t(sysconf(_SC_PAGESIZE)));
}

}  // namespace

void KeepLargeBuffersMapped() {
#if defined(__GLIBC__)
    // A line of a picture is a few KiB; a whole picture or sound buffer is far above this.
    constexpr int kMappedFrom = 256 * 1024;
    if (mallopt(M_MMAP_THRESHOLD, kMappedFrom) != 1 || mallopt(M_TRIM_THRESHOLD, kMappedFrom) != 1)
        KLOG_WARN("the allocator kept its own thresholds");
#endif
}

uint8_t* AllocatePictureMemory(size_t bytes) {
    if (bytes < kHugeUse) return new (std::nothrow) uint8_t[bytes]();
    const size_t length = MappedLength(bytes);
    if (length > SIZE_MAX - kHugePage) return nullptr;
    // Mapped with a huge page to spare, then cut to a huge-page boundary. The system clears
    // new pages.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    auto* memory = reinterpret_cast<uint8_t*>(aligned);
#if defined(MADV_HUGEPAGE)
    // Only a wish: without huge pages the buffer works the same.
    madvise(memory, length, MADV_HUGEPAGE);
#endif
    return memory;
}

void FreePictureMemory(uint8_t* memory, size_t bytes) {
    if (!memory) return;
    if (bytes < kHugeUse) {
        delete[] memory;
        return;
    }
    if (munmap(memory, MappedLength(bytes)) != 0) KLOG_ERROR("cannot unmap %zu bytes", bytes);
}

}  // namespace platform

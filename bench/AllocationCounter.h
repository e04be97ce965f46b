#pragma once

#include <cstdint>

namespace karvel::bench {

struct AllocationCount {
    std::uint64_t news = 0;     // operator new, every form
    std::uint64_t mallocs = 0;  // malloc, calloc, realloc and the aligned forms (Qt's containers use these)
    std::uint64_t Total() const { return news + mallocs; }
};

// Counts every allocation of the process while counting is on.
void StartCountingAllocations();
AllocationCount StopCountingAllocations();

}  // namespace karvel::bench

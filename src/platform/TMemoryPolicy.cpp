#include "platform/TMemoryPolicy.h"

#include <malloc.h>

namespace karvel {

// A fixed mmap threshold (64 KiB) saved about half a megabyte more, but made the start several
// milliseconds slower in the window bench.
void TMemoryPolicy::Apply() { ::mallopt(M_ARENA_MAX, 1); }

}  // namespace karvel

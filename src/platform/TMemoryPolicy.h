#pragma once

namespace karvel {

// How the C library's allocator serves the game, set once at the very start of main, before Qt or
// the game starts a thread. Every thread allocates from the one main arena: the few threads the
// game runs (the display's event thread, the unpacking at start-up, the sound library's loop)
// allocate little, and an arena of their own each costs resident memory that a start never gives
// back, for no start-up time that the window bench can tell.
class TMemoryPolicy {
public:
    static void Apply();
};

}  // namespace karvel

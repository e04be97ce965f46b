// CUR and ANI cursors: every frame and step of what loads.
#include "FuzzSupport.h"
#include "platform/TCursorFile.h"

KARVEL_FUZZ_TARGET(cursor) {
    karvel::TCursorFile cursor;
    if (!cursor.LoadFromData(karvel::fuzz::Bytes(data, size))) return 0;
    for (int i = 0; i < cursor.FrameCount(); ++i) (void)cursor.Frame(i);
    for (int i = 0; i < cursor.StepCount(); ++i) {
        (void)cursor.StepFrame(i);
        (void)cursor.StepMilliseconds(i);
    }
    return 0;
}

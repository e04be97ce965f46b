// The WAV reader.
#include "FuzzSupport.h"
#include "platform/TWaveFile.h"

KARVEL_FUZZ_TARGET(wave) {
    QString reason;
    const auto wave = karvel::TWaveFile::Parse(karvel::fuzz::Bytes(data, size), &reason);
    if (wave) (void)wave->FrameCount();
    return 0;
}

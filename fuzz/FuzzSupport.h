#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

// One fuzz target per reader. Under libFuzzer each target file is a program of its own and
// KARVEL_FUZZ_TARGET defines LLVMFuzzerTestOneInput; in the replay test (KARVEL_FUZZ_REPLAY) every
// target is linked into one program, so each registers under its name instead.
namespace karvel::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

struct TargetEntry {
    const char* name;
    TargetFunction run;
};

std::vector<TargetEntry>& Targets();
bool Register(const char* name, TargetFunction run);

// A folder of this process's own, made on first use and removed at exit.
QString ScratchDir();
// Writes the input to ScratchDir()/name and returns the path.
QString WriteScratch(const QString& name, const std::uint8_t* data, std::size_t size);
QByteArray Bytes(const std::uint8_t* data, std::size_t size);
// A QGuiApplication on the offscreen platform, for the readers that make fonts, cursors or pixmaps.
void EnsureGuiApplication();

}  // namespace karvel::fuzz

#ifdef KARVEL_FUZZ_REPLAY
#define KARVEL_FUZZ_TARGET(name)                                                                            \
    static int FuzzOne_##name(const std::uint8_t* data, std::size_t size);                                  \
    [[maybe_unused]] static const bool kRegistered_##name = karvel::fuzz::Register(#name, &FuzzOne_##name); \
    static int FuzzOne_##name(const std::uint8_t* data, std::size_t size)
#else
#define KARVEL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif

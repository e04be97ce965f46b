#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace karvel::soundgen {

// Writes mono 16-bit PCM as a canonical RIFF WAVE file. Returns false with a message on failure.
bool WriteWaveFile(const QString& path, const std::vector<std::int16_t>& samples, int sampleRate, QString* error);

}  // namespace karvel::soundgen

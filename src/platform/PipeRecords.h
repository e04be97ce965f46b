#pragma once

#include <QDeadlineTimer>
#include <cstddef>

namespace karvel {

// Whole reads and writes on the pipes between the game and its unpacking child, retried when a
// signal interrupts them.
void WriteAll(int fd, const char* data, size_t size);
bool ReadAll(int fd, char* data, size_t size);
// Like ReadAll, but it gives up at the deadline.
bool ReadFromChild(int fd, char* data, size_t size, const QDeadlineTimer& deadline);

}  // namespace karvel

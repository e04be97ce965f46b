#pragma once

class SkinOutput;

// The five skin cursors: "attack" animated, the others static.
class CursorPainter {
public:
    static constexpr int Size = 32;
    static void WriteAll(SkinOutput& output);
};

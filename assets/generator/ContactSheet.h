#pragma once

#include <QString>

class SkinOutput;

// One picture showing every bitmap of the skin at 1:1 under its file name, so the art can be
// looked over at a glance.
class ContactSheet {
public:
    static void Write(const SkinOutput& output, const QString& path);
};

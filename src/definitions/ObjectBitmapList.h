#pragma once

#include <QString>
#include <vector>

#include "definitions/ValueConversions.h"

namespace karvel {

// One line of the object bitmap list: a bitmap (file name without ".bmp") and its mask colour.
struct TObjectBitmapEntry {
    bool used = false;  // false for a line that did not parse: the slot stays empty
    QString name;
    TColour maskColour = 0;  // as written: a system colour stays 0x80000000 + n
};

constexpr int kMaxObjectBitmaps = 10000;

// Reads the object bitmap list; entry i is cleaned line i, so positions are kept. False when the
// file does not exist. Lines past kMaxObjectBitmaps are ignored; a bad colour raises EConvertError.
bool ReadObjectBitmapList(const QString& path, std::vector<TObjectBitmapEntry>& entries);

}  // namespace karvel

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace karvel {

// Where the shape's messages go ("Can not found " + path). The application shows an error box
// with an OK button; tests collect the text instead.
using ShapeMessageHandler = std::function<void(const QString& message)>;
void SetShapeMessageHandler(ShapeMessageHandler handler);  // an empty handler restores the box

// Gives a borderless window the shape of a region file: the mask is the union of the file's
// rectangles in client coordinates, and the client size becomes the region's right and bottom
// edges. A given drawing area is first moved to the window's top; stretching it is the caller's
// business. Returns the region's bottom, or 0 when the file is missing or unusable, in which case
// the message handler is told and the window keeps its shape and size.
int ApplyWindowShape(QWidget* window, const QString& regionFile, QWidget* drawingArea = nullptr);

}  // namespace karvel

#include "presentation/TWindowShape.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/TRegionFile.h"

namespace karvel {
namespace {

ShapeMessageHandler& Handler() {
    static ShapeMessageHandler handler;
    return handler;
}

void ShowShapeMessage(const QString& message) {
    if (Handler()) {
        Handler()(message);
        return;
    }
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty()) title = QStringLiteral("Karvel");
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // the path comes from a skin
    box.exec();
}

}  // namespace

void SetShapeMessageHandler(ShapeMessageHandler handler) { Handler() = std::move(handler); }

int ApplyWindowShape(QWidget* window, const QString& regionFile, QWidget* drawingArea) {
    if (!window) return 0;
    if (drawingArea) drawingArea->move(drawingArea->x(), 0);

    if (!QFileInfo(regionFile).isFile()) {
        ShowShapeMessage(QStringLiteral("Can not found ") + regionFile);
        return 0;
    }
    TRegionFile region;
    if (!region.Load(regionFile)) {
        // A damaged file or one without a region: an empty or wrong mask would hide the window.
        ShowShapeMessage(QStringLiteral("Bad window shape file %1: %2").arg(regionFile, region.Error()));
        return 0;
    }

    // Our skinned windows have no frame, so client and window coordinates are the same.
    window->resize(region.ExtentRight(), region.ExtentBottom());
    window->setMask(region.Region());
    window->update();
    return region.ExtentBottom();
}

}  // namespace karvel

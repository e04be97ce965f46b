/*
 * Gives the field tests a recording fake window, fake players and a ready-built field that run
 * without a real window or clock. FieldRig wires them together: the field calls into FakeHost,
 * Setup fills the two FakeOwner players through AddObject and AddAnimation, and a test advances
 * time by stepping the shared scheduler. Results are read back from the recorded calls or from
 * pixels, which FrameAt turns into sprite frame numbers.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "field/TAnimationGameObject.h"
#include "field/TFieldHost.h"
#include "field/TFieldOwner.h"
#include "field/TKVPole.h"
#include "field/TKVShipGameObject.h"
#include "platform/TVirtualScheduler.h"

namespace karvel::test {

inline QString FixtureSkin() { return QStringLiteral(KARVEL_TEST_FIXTURES "/skin/"); }

// Records what the field asks of the main window.
class FakeHost : public TFieldHost {
public:
    // White has green 255, so a screen pixel that nobody has painted reads as -1 through FrameAt.
    FakeHost() : screen(400, 200, QImage::Format_ARGB32_Premultiplied) { screen.fill(Qt::white); }

    void EnterPlacement() override { calls << "EnterPlacement"; }
    void LeavePlacement() override { calls << "LeavePlacement"; }
    void LayoutObjectButtons() override { calls << "LayoutObjectButtons"; }
    // Kind and text are stored together, so the same index in infoKinds and infoTexts belongs to
    // one call.
    int ShowInfo(int kind, const QString& text) override {
        infoKinds.push_back(kind);
        infoTexts << text;
        return 6;
    }
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowLeftPlayer(const QString& name, const QString& stageText, int percent, const QString& timeText,
                        const QString& scoreText, const QString& shipsAfloat) override {
        left = QStringList{name, stageText, QString::number(percent), timeText, scoreText, shipsAfloat};
    }
    void ShowRightPlayer(const QString& name, const QString& levelText, int percent,
                         const QString& shipsAfloat) override {
        right = QStringList{name, levelText, QString::number(percent), shipsAfloat};
    }
    int PaintBoxCursor() const override { return cursor; }
    void SetPaintBoxCursor(int c) override {
        cursor = c;
        ++cursorChanges;
    }
    void NudgePointer() override { ++nudges; }
    void ReleaseMouseCapture() override { ++captureReleases; }
    void PlaySoundCue(int cue) override { cues.push_back(cue); }
    // The host keeps ownership of the image. Clearing withScreen makes the field see a window
    // without one.
    QImage* ScreenImage() override { return withScreen ? &screen : nullptr; }
    void ScreenChanged(const QRect& rect) override { changed.push_back(rect); }

    QStringList calls, infoTexts, messages, left, right;
    std::vector<int> infoKinds, cues;
    std::vector<QRect> changed;
    int cursor = 0, cursorChanges = 0, nudges = 0, captureReleases = 0;
    bool withScreen = true;
    QImage screen;
};

// A player as the field sees it.
class FakeOwner : public TFieldOwner {
public:
    void AddObject(std::unique_ptr<TKVShipGameObject> object) override { objects.push_back(std::move(object)); }
    void AddAnimation(std::unique_ptr<TAnimationGameObject> animation) override {
        animations.push_back(std::move(animation));
    }
    TPlayerStage GetStage() const override { return stage; }

    // The first object of that kind name not yet placed.
    TKVShipGameObject* Unplaced(const QString& name) const {
        // Until a placement happens, repeated calls with one name return the same object. An
        // unknown name gives nullptr, as does one whose objects are all placed.
        for (const auto& o : objects)
            if (o->GetName() == name && !o->IsPlaced()) return o.get();
        return nullptr;
    }

    std::vector<std::unique_ptr<TKVShipGameObject>> objects;
    std::vector<std::unique_ptr<TAnimationGameObject>> animations;
    TPlayerStage stage = psIdle;
};

// The fixture skin's sprite frame colours: frame k of an object sheet is (k, 200, kind).
inline int FrameAt(const QImage& image, int x, int y) {
    // A pixel of (17, 200, 0) gives 17. Sea, background or a splash mark with green 100 gives -1.
    const QRgb p = image.pixel(x, y);
    return qGreen(p) == 200 ? qRed(p) : -1;
}

// A field built on the fixture skin (or a copy of it), with two fake players.
struct FieldRig {
    explicit FieldRig(const QString& skin = FixtureSkin(),
                      const QString& allotments = QStringLiteral("players_standard.cfg"))
        : field(host, scheduler, skin) {
        background = QImage(400, 200, QImage::Format_ARGB32_Premultiplied);
        background.fill(QColor(1, 2, 3));
        field.Setup(QStringLiteral("field.cfg"), &human, background, skin + "objres.cfg", skin + "objkv.cfg",
                    skin + allotments, kOriginX, kOriginY, &opponent);
    }

    // With cells of 8 pixels, the 21 by 10 grid covers x 20 to 187 and y 10 to 89, inside the 400
    // by 200 screen.
    static constexpr int kOriginX = 20;
    static constexpr int kOriginY = 10;
    // The order of these members matters: the field takes the host and the scheduler in its
    // constructor, so both must be declared before it, and it is destroyed ahead of them.
    FakeHost host;
    TVirtualScheduler scheduler;
    FakeOwner human, opponent;
    QImage background;
    TKVPole field;
};

// Copies the fixture skin into a temporary folder and lets a test replace some of its files.
struct SkinCopy {
    SkinCopy() {
        const QDir from(FixtureSkin());
        for (const QString& name : from.entryList(QDir::Files)) QFile::copy(from.filePath(name), Path() + name);
    }
    QString Path() const { return dir.path() + "/"; }
    void Write(const QString& name, const QString& text) const {
        // Truncate makes the text the whole new content of the file. Write before building a
        // FieldRig on this folder, because its constructor already runs Setup with these paths.
        QFile file(Path() + name);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toLatin1());
    }
    QTemporaryDir dir;
};

}  // namespace karvel::test

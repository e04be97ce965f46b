// A skin's dialog pictures: checked when the skin is applied, decoded when the dialog opens (at
// once when it is open already).

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include "DialogTestBed.h"
#include "network/TSettingsForm.h"
#include "platform/GameError.h"
#include "presentation/TDialogPicButton.h"
#include "presentation/TInformationForm.h"
#include "presentation/TWindowShape.h"

namespace karvel {
namespace {

using test::SkinFiles;

const QColor kFrameColour(30, 40, 50);  // SkinFiles::Frame's background

QColor PixelOf(QWidget* widget, QPoint point) { return widget->grab().toImage().pixelColor(point); }

// A PNG cut in half: its header gives format and size, its pixels do not decode.
QString CutShort(SkinFiles& files, const QString& name, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = files.Path(name);
    picture.save(path, "PNG");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() / 2);
    return path;
}

class DialogPictures : public ::testing::Test {
protected:
    void SetUp() override {
        SetShapeMessageHandler([](const QString&) {});
    }
    void TearDown() override { SetShapeMessageHandler({}); }
    SkinFiles files;
};

TEST_F(DialogPictures, AClosedDialogTakesItsLayoutFromTheHeadersAndDecodesWhenItOpens) {
    TSettingsForm form;
    form.ApplySkin(files.Setup());
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_TRUE(form.BackgroundWaiting());
    EXPECT_TRUE(form.DragMask().MaskWaiting());
    const auto buttons = form.findChildren<TDialogPicButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (TDialogPicButton* button : buttons) {
        EXPECT_TRUE(button->PictureWaiting());
        EXPECT_EQ(button->size(), QSize(12, 8));  // one cell of the 48 x 8 strip, before any pixel
    }
    EXPECT_EQ(form.PartImage()->size(), QSize(40, 30));
    EXPECT_TRUE(form.PartImage()->pixmap().isNull());

    form.show();
    EXPECT_FALSE(form.BackgroundWaiting());
    for (TDialogPicButton* button : buttons) {
        if (button->isVisible()) {
            EXPECT_FALSE(button->PictureWaiting());
        }
    }
    EXPECT_EQ(form.PartImage()->pixmap().size(), QSize(40, 30));
    EXPECT_EQ(PixelOf(&form, QPoint(390, 290)), kFrameColour);
    EXPECT_EQ(PixelOf(form.OkPicButton(), QPoint(5, 5)), SkinFiles::CellColour(0));
    // The mask waits for the first press; it then drags from the caption only.
    EXPECT_TRUE(form.DragMask().IsCaption(QPoint(5, 5)));
    EXPECT_FALSE(form.DragMask().IsCaption(QPoint(5, 25)));
}

TEST_F(DialogPictures, ASkinAppliedWhileTheDialogIsOpenShowsAtOnceAndKeepsTheMessagesIcon) {
    TInformationForm form;
    form.ApplySkin(files.Information());
    form.Prepare("x", 4, true);
    form.show();
    ASSERT_EQ(PixelOf(form.InfoImage(), QPoint(5, 5)), SkinFiles::IconColour(4));

    TInformationSkin next = files.Information();
    next.frame.backgroundFile = files.Picture("next.bmp", QSize(300, 150), Qt::darkRed);
    next.ok.spritesFile = files.ButtonStrip("wide.bmp", 20, 10);
    form.ApplySkin(next);
    EXPECT_FALSE(form.BackgroundWaiting());
    EXPECT_FALSE(form.OkPicButton()->PictureWaiting());
    EXPECT_EQ(form.OkPicButton()->size(), QSize(20, 10));
    EXPECT_EQ(PixelOf(&form, QPoint(290, 140)), QColor(Qt::darkRed));
    EXPECT_EQ(PixelOf(form.OkPicButton(), QPoint(15, 5)), SkinFiles::CellColour(0));
    EXPECT_EQ(PixelOf(form.InfoImage(), QPoint(5, 5)), SkinFiles::IconColour(4));

    // Closed, the next skin waits again, and the old skin's pixels are gone.
    form.hide();
    form.ApplySkin(files.Information());
    EXPECT_TRUE(form.BackgroundWaiting());
    EXPECT_TRUE(form.OkPicButton()->PictureWaiting());
    EXPECT_EQ(form.OkPicButton()->size(), QSize(12, 8));
}

TEST_F(DialogPictures, NoPictureStopsTheSkinAtOnceAndPixelsThatDoNotDecodeLeaveTheirPlaceBlank) {
    QFile text(files.Path("text.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("BM not a picture");
    text.close();
    const struct {
        std::string element;
        void (*set)(TInformationSkin&, const QString&);
    } elements[] = {
        {"background", [](TInformationSkin& s, const QString& f) { s.frame.backgroundFile = f; }},
        {"drag mask", [](TInformationSkin& s, const QString& f) { s.frame.dragMaskFile = f; }},
        {"button", [](TInformationSkin& s, const QString& f) { s.ok.spritesFile = f; }},
        {"icons", [](TInformationSkin& s, const QString& f) { s.iconsFile = f; }},
    };
    for (const auto& e : elements) {
        // What is no picture at all is known from its header: the load stops there, as it did
        // when every picture was decoded at once.
        TInformationSkin broken = files.Information();
        e.set(broken, text.fileName());
        TInformationForm refused;
        try {
            refused.ApplySkin(broken);
            ADD_FAILURE() << "no error for the " << e.element;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file " + text.fileName()) << e.element;
        }

        // A sound header over pixels cut short is found out only when the dialog opens: the
        // element stays blank, the rest of the dialog shows and works.
        TInformationSkin cut = files.Information();
        e.set(cut, CutShort(files, QStringLiteral("cut.png"), QSize(300, 150)));
        TInformationForm form;
        ASSERT_NO_THROW(form.ApplySkin(cut)) << e.element;
        form.Prepare("x", 2, true);
        form.show();
        const QImage shown = form.grab().toImage();
        EXPECT_EQ(shown.pixelColor(299, 149) == kFrameColour, e.element != "background") << e.element;
        EXPECT_EQ(form.DragMask().IsCaption(QPoint(5, 5)), e.element != "drag mask") << e.element;
        if (e.element == "button") {
            EXPECT_EQ(form.OkPicButton()->size(), QSize(75, 150)) << "the header's size";
            EXPECT_TRUE(form.OkPicButton()->Cell(0).isNull());
        } else {
            EXPECT_EQ(PixelOf(form.OkPicButton(), QPoint(5, 5)), SkinFiles::CellColour(0)) << e.element;
        }
        if (e.element == "icons") {
            EXPECT_TRUE(form.InfoImage()->pixmap().isNull());
        }
        QTest::mouseClick(form.OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(form.result(), TSkinnedDialog::kResultYes) << e.element;
    }
}

}  // namespace
}  // namespace karvel

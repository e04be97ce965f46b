#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace karvel {

class TDigitsIndicator;
class TDrawingArea;
class TMainGraphics;
class TPictureButton;
class TProgressIndicator;
struct TBarSkin;
struct TDigitsSkin;
struct TMainButtonSkin;

// The skinned controls drawn on the main window's surface: the nine buttons, the seven digit
// displays and the two bars. Every skin load builds them anew; the player panels write to them,
// and the paint box's mouse reaches the buttons through here.
class TMainControls {
public:
    enum TButtonIndex : int {
        btNewGame,
        btGame,
        btSettings,
        btHelp,
        btKarvel,
        btMinimize,
        btClose,
        btScrollLeft,
        btScrollRight,
        kButtonCount
    };
    enum TDigitsIndex : int { diScore, diTime, diObjLeft, diObjRight, diLevel, diFaceLeft, diFaceRight, kDigitsCount };
    enum TBarIndex : int { brLeftPlayer, brRightPlayer, kBarCount };

    TMainControls(TMainGraphics& graphics, TDrawingArea* area);
    ~TMainControls();
    TMainControls(const TMainControls&) = delete;
    TMainControls& operator=(const TMainControls&) = delete;

    void DestroyButtons();
    // Raises the picture loader's error when the strip cannot be read.
    void CreateButton(int index, const TMainButtonSkin& skin, std::function<void()> action);
    void CreateDigits(int index, const TDigitsSkin& skin);
    void CreateBar(int index, const TBarSkin& skin);

    TPictureButton* Button(int index) const;
    TDigitsIndicator* Digits(int index) const;
    TProgressIndicator* Bar(int index) const;
    std::vector<TPictureButton*> MainButtons() const;  // the seven of the hide-while-placing rule
    std::vector<TDigitsIndicator*> AllDigits() const;
    std::vector<TProgressIndicator*> AllBars() const;

    // The player panels' displays; a display the skin does not define is skipped.
    void SetDigits(int index, const QString& text);
    void SetBar(int index, int percent);

    // The buttons' share of the paint box's mouse, in their order; MouseMove tells whether the
    // point is over one of them.
    bool MouseMove(int x, int y);
    void MouseDown(int x, int y, int button);
    void MouseUp(int x, int y, int button);

    void PaintDigits();
    void PaintButtons();
    void PaintBars();

private:
    TMainGraphics& graphics_;
    TDrawingArea* area_;
    std::array<std::unique_ptr<TPictureButton>, kButtonCount> buttons_;
    std::array<std::unique_ptr<TDigitsIndicator>, kDigitsCount> digits_;
    std::array<std::unique_ptr<TProgressIndicator>, kBarCount> bars_;
};

}  // namespace karvel

#include "app/TMainControls.h"

#include "presentation/SkinElements.h"
#include "presentation/TDigitsIndicator.h"
#include "presentation/TPictureButton.h"
#include "presentation/TProgressIndicator.h"

namespace karvel {

TMainControls::TMainControls(TMainGraphics& graphics, TDrawingArea* area) : graphics_(graphics), area_(area) {}

TMainControls::~TMainControls() = default;

void TMainControls::DestroyButtons() {
    for (auto& button : buttons_) button.reset();
}

void TMainControls::CreateButton(int index, const TMainButtonSkin& skin, std::function<void()> action) {
    if (index < 0 || index >= kButtonCount) return;
    buttons_[index].reset();
    auto button = std::make_unique<TPictureButton>(graphics_, area_, skin.hint, skin.spriteCount, skin.spritesFile,
                                                   skin.place.y(), skin.place.x());
    button->SetOnClick(std::move(action));
    button->SetTag(skin.hideWhilePlacing ? 1 : 0);
    buttons_[index] = std::move(button);
}

void TMainControls::CreateDigits(int index, const TDigitsSkin& skin) {
    if (index < 0 || index >= kDigitsCount) return;
    digits_[index].reset();
    auto digits = std::make_unique<TDigitsIndicator>(graphics_, skin.glyphCount, skin.spritesFile, skin.place.y(),
                                                     skin.place.x());
    digits->SetText(skin.defaultValue);
    digits->SetTag(skin.hideWhilePlacing ? 1 : 0);
    digits_[index] = std::move(digits);
}

void TMainControls::CreateBar(int index, const TBarSkin& skin) {
    if (index < 0 || index >= kBarCount) return;
    bars_[index].reset();
    auto bar = std::make_unique<TProgressIndicator>(graphics_, skin.spritesFile, skin.place.y(), skin.place.x(),
                                                    skin.orientation);
    bar->SetPosition(skin.defaultValue);
    bar->SetTag(skin.hideWhilePlacing ? 1 : 0);
    bars_[index] = std::move(bar);
}

TPictureButton* TMainControls::Button(int index) const {
    return index >= 0 && index < kButtonCount ? buttons_[index].get() : nullptr;
}

TDigitsIndicator* TMainControls::Digits(int index) const {
    return index >= 0 && index < kDigitsCount ? digits_[index].get() : nullptr;
}

TProgressIndicator* TMainControls::Bar(int index) const {
    return index >= 0 && index < kBarCount ? bars_[index].get() : nullptr;
}

std::vector<TPictureButton*> TMainControls::MainButtons() const {
    std::vector<TPictureButton*> list;
    for (int i = btNewGame; i <= btClose; ++i)
        if (buttons_[i]) list.push_back(buttons_[i].get());
    return list;
}

std::vector<TDigitsIndicator*> TMainControls::AllDigits() const {
    std::vector<TDigitsIndicator*> list;
    for (const auto& digits : digits_)
        if (digits) list.push_back(digits.get());
    return list;
}

std::vector<TProgressIndicator*> TMainControls::AllBars() const {
    std::vector<TProgressIndicator*> list;
    for (const auto& bar : bars_)
        if (bar) list.push_back(bar.get());
    return list;
}

void TMainControls::SetDigits(int index, const QString& text) {
    if (TDigitsIndicator* digits = Digits(index)) digits->SetText(text);
}

void TMainControls::SetBar(int index, int percent) {
    if (TProgressIndicator* bar = Bar(index)) bar->SetPosition(percent);
}

bool TMainControls::MouseMove(int x, int y) {
    bool over = false;
    for (const auto& button : buttons_)
        if (button && button->MouseMove(x, y)) over = true;
    return over;
}

void TMainControls::MouseDown(int x, int y, int button) {
    for (const auto& b : buttons_)
        if (b) b->MouseDown(x, y, button);
}

void TMainControls::MouseUp(int x, int y, int button) {
    // A button's action never runs inside this loop (the main window posts it), so no button
    // goes away while the release is being passed round.
    for (const auto& b : buttons_)
        if (b) b->MouseUp(x, y, button);
}

void TMainControls::PaintDigits() {
    for (const auto& digits : digits_)
        if (digits) digits->Paint();
}

void TMainControls::PaintButtons() {
    for (const auto& button : buttons_)
        if (button) button->Paint();
}

void TMainControls::PaintBars() {
    for (const auto& bar : bars_)
        if (bar) bar->Paint();
}

}  // namespace karvel

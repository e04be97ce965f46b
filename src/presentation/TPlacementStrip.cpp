#include "presentation/TPlacementStrip.h"

#include <algorithm>

#include "field/TKVShipGameObject.h"
#include "platform/PackageFileResolver.h"
#include "players/TKVPlayer.h"
#include "presentation/TDigitsIndicator.h"
#include "presentation/TMainGraphics.h"
#include "presentation/TPictureButton.h"
#include "presentation/TProgressIndicator.h"

namespace karvel {

TPlacementStrip::TEntrySource TPlacementStrip::SourceFor(const TKVPlayer& player) {
    const TKVPlayer* p = &player;
    return {[p](QStringList& names, QStringList& pictures) { return p->GetPlacementButtons(names, pictures); },
            [p](const QString& typeName) { return p->HasUnplacedObject(typeName); },
            [p](QString& typeName, int& orientation) {
                const TKVShipGameObject* object = p->CurrentObject();
                if (!object) return false;
                typeName = object->GetName();
                orientation = object->Orientation();
                return true;
            }};
}

TPlacementStrip::TPlacementStrip(TMainGraphics& graphics, TDrawingArea* area) : graphics_(graphics), area_(area) {}

TPlacementStrip::~TPlacementStrip() = default;

void TPlacementStrip::SetPanel(int left, int top, const QString& panelPath) {
    panelLeft_ = left;
    panelTop_ = top;
    panelPath_ = panelPath;
}

void TPlacementStrip::SetScrollButtons(TPictureButton* scrollLeft, TPictureButton* scrollRight) {
    scrollLeft_ = scrollLeft;
    scrollRight_ = scrollRight;
}

void TPlacementStrip::SetDisplays(std::vector<TDigitsIndicator*> digits, std::vector<TProgressIndicator*> bars) {
    digits_ = std::move(digits);
    bars_ = std::move(bars);
}

TPictureButton* TPlacementStrip::ObjectButton(int index) const {
    if (index < 0 || index >= ObjectButtonCount()) return nullptr;
    return objectButtons_[static_cast<size_t>(index)].get();
}

void TPlacementStrip::DestroyObjectButtons() {
    objectButtons_.clear();
    entryNames_.clear();
    objectScroll_ = 0;
}

void TPlacementStrip::EnterPlacement() {
    QStringList names, pictures;
    if (source_.getEntries) source_.getEntries(names, pictures);
    const int count =
        std::min<int>({static_cast<int>(names.size()), static_cast<int>(pictures.size()), kMaxObjectButtons});
    DestroyObjectButtons();
    std::vector<std::unique_ptr<TPictureButton>> buttons;
    for (int i = 0; i < count; ++i) {
        auto button = std::make_unique<TPictureButton>(
            graphics_, area_, QString(), 4, PackageFileResolver::PathFor(packageDir_, pictures.at(i)), 0, 0, false);
        button->SetTag(i);
        button->SetOnClick([this, i] {
            if (onObjectClick_) onObjectClick_(i);
        });
        buttons.push_back(std::move(button));
    }
    objectButtons_ = std::move(buttons);
    entryNames_ = names.mid(0, count);

    for (TPictureButton* button : mainButtons_)
        if (button && button->Tag() == 1) {
            button->SetVisible(false);
            button->SetEnabled(false);
        }
    for (TDigitsIndicator* display : digits_)
        if (display && display->Tag() == 1) display->SetVisible(false);
    for (TProgressIndicator* bar : bars_)
        if (bar && bar->Tag() == 1) bar->SetVisible(false);
    if (onLabelsVisible_) onLabelsVisible_(false);

    graphics_.ShowOverlay(panelLeft_, panelTop_, panelPath_);

    objectScroll_ = 0;
    if (scrollLeft_) {
        scrollLeft_->SetVisible(true);
        scrollLeft_->SetEnabled(false);
    }
    if (scrollRight_) {
        scrollRight_->SetVisible(true);
        scrollRight_->SetEnabled(true);
        if (ObjectButtonCount() <= kSlotCount) scrollRight_->SetEnabled(false);
    }
    LayoutObjectButtons();
}

void TPlacementStrip::LayoutObjectButtons() {
    for (int j = 0; j < ObjectButtonCount(); ++j) {
        TPictureButton& button = *objectButtons_[static_cast<size_t>(j)];
        const bool unplaced = source_.hasUnplacedObject && source_.hasUnplacedObject(entryNames_.at(j));
        button.SetEnabled(unplaced);
        if (j >= objectScroll_ && j < objectScroll_ + kSlotCount) {
            const QPoint slot = slots_[static_cast<size_t>(j - objectScroll_)];
            button.MoveTo(slot.x(), slot.y());
            button.SetVisible(true);
        } else {
            button.SetVisible(false);
        }
    }
    MarkSelected();
}

int TPlacementStrip::EntryOrientation(int index) const {
    return index > 0 && index < entryNames_.size() && entryNames_.at(index) == entryNames_.at(index - 1) ? 1 : 0;
}

int TPlacementStrip::SelectedIndex() const {
    QString typeName;
    int orientation = 0;
    if (!source_.selectedObject || !source_.selectedObject(typeName, orientation)) return -1;
    int first = -1;
    for (int i = 0; i < ObjectButtonCount(); ++i) {
        if (entryNames_.at(i) != typeName) continue;
        if (EntryOrientation(i) == orientation) return i;
        if (first < 0) first = i;
    }
    // A type with one button, whatever way it is turned.
    return first;
}

void TPlacementStrip::MarkSelected() {
    const int selected = SelectedIndex();
    for (int i = 0; i < ObjectButtonCount(); ++i) objectButtons_[static_cast<size_t>(i)]->SetMarked(i == selected);
}

int TPlacementStrip::ChooseNext(int direction) {
    const int count = ObjectButtonCount();
    if (count == 0) return -1;
    const int step = direction < 0 ? -1 : 1;
    int index = SelectedIndex();
    if (index < 0) index = step > 0 ? -1 : count;
    for (int tried = 0; tried < count; ++tried) {
        index = ((index + step) % count + count) % count;
        if (objectButtons_[static_cast<size_t>(index)]->Enabled()) break;
        if (tried == count - 1) return -1;
    }
    // The scroll buttons' own steps, so they end enabled as after that many clicks.
    while (index < objectScroll_) ScrollObjectsLeft();
    while (index >= objectScroll_ + kSlotCount) ScrollObjectsRight();
    if (onObjectClick_) onObjectClick_(index);
    MarkSelected();
    return index;
}

void TPlacementStrip::ScrollObjectsLeft() {
    const int count = ObjectButtonCount();
    --objectScroll_;
    if (objectScroll_ <= 0) {
        objectScroll_ = 0;
        if (scrollLeft_) scrollLeft_->SetEnabled(false);
        if (scrollRight_) scrollRight_->SetEnabled(count > kSlotCount);
    } else {
        if (scrollLeft_) scrollLeft_->SetEnabled(true);
        if (scrollRight_) scrollRight_->SetEnabled(objectScroll_ + kSlotCount < count);
    }
    LayoutObjectButtons();
}

void TPlacementStrip::ScrollObjectsRight() {
    const int count = ObjectButtonCount();
    ++objectScroll_;
    if (objectScroll_ > count - kSlotCount) {
        // With eight or fewer buttons there is nothing to scroll: slot 0 keeps the first one.
        objectScroll_ = std::max(count - kSlotCount, 0);
        if (scrollRight_) scrollRight_->SetEnabled(false);
        if (objectScroll_ > 0 && scrollLeft_) scrollLeft_->SetEnabled(true);
    } else {
        if (scrollLeft_) scrollLeft_->SetEnabled(true);
        if (scrollRight_) scrollRight_->SetEnabled(objectScroll_ + kSlotCount < count);
    }
    LayoutObjectButtons();
}

void TPlacementStrip::LeavePlacement() {
    if (scrollLeft_) scrollLeft_->SetVisible(false);
    if (scrollRight_) scrollRight_->SetVisible(false);
    for (auto& button : objectButtons_) button->SetVisible(false);
    graphics_.HideOverlay();
    for (TPictureButton* button : mainButtons_)
        if (button && button->Tag() == 1) {
            button->SetEnabled(true);
            button->SetVisible(true);
        }
    for (TDigitsIndicator* display : digits_)
        if (display && display->Tag() == 1) display->SetVisible(true);
    for (TProgressIndicator* bar : bars_)
        if (bar && bar->Tag() == 1) bar->SetVisible(true);
    if (onLabelsVisible_) onLabelsVisible_(true);
    for (TProgressIndicator* bar : bars_)
        if (bar) bar->Paint();
    if (onRepaintField_) onRepaintField_();
}

// Indexes, not iterators: an action may rebuild the buttons.
bool TPlacementStrip::MouseMove(int x, int y) {
    bool over = false;
    for (size_t i = 0; i < objectButtons_.size(); ++i)
        if (objectButtons_[i]->MouseMove(x, y)) over = true;
    return over;
}

void TPlacementStrip::MouseDown(int x, int y, int button) {
    for (size_t i = 0; i < objectButtons_.size(); ++i) objectButtons_[i]->MouseDown(x, y, button);
}

void TPlacementStrip::MouseUp(int x, int y, int button) {
    for (size_t i = 0; i < objectButtons_.size(); ++i) objectButtons_[i]->MouseUp(x, y, button);
}

void TPlacementStrip::Paint() {
    for (auto& button : objectButtons_) button->Paint();
}

}  // namespace karvel

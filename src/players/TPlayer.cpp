#include "players/TPlayer.h"

#include "field/TKVShipGameObject.h"

namespace karvel {

namespace {
constexpr double MillisecondsPerDay = 24.0 * 60.0 * 60.0 * 1000.0;
}

TPlayer::TPlayer(TScheduler& scheduler) : scheduler_(scheduler) {}

TPlayer::~TPlayer() = default;

void TPlayer::AddObject(std::unique_ptr<TKVShipGameObject> object) {
    if (!object || objectCount_ >= MaxObjects) return;
    objects_[objectCount_++] = std::move(object);
}

void TPlayer::ClearObjects() {
    for (auto& object : objects_) object.reset();
    objectCount_ = 0;
}

double TPlayer::Now() const { return static_cast<double>(scheduler_.Now()) / MillisecondsPerDay; }

double TPlayer::ElapsedTime() const { return Now() - startTime_; }

TKVShipGameObject* TPlayer::Object(int slot) const {
    if (slot < 0 || slot > MaxObjects) return nullptr;
    return objects_[slot].get();
}

int TPlayer::GetPlacementButtons(QStringList& names, QStringList& pictures) const {
    names.clear();
    pictures.clear();
    QString lastTaken;
    bool anyTaken = false;
    auto append = [&](const QString& name, const QString& picture) {
        if (names.size() >= MaxPlacementButtons) return;
        names.append(name);
        pictures.append(picture);
    };
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
        const TKVShipGameObject& object = *objects_[slot];
        if (anyTaken && object.GetName() == lastTaken) continue;
        anyTaken = true;
        lastTaken = object.GetName();
        if (!object.ButtonPicture().isEmpty()) append(object.GetName(), object.ButtonPicture());
        if (!object.TurnedButtonPicture().isEmpty()) append(object.GetName(), object.TurnedButtonPicture());
    }
    return static_cast<int>(names.size());
}

bool TPlayer::HasUnplacedObject(const QString& typeName) const {
    for (int slot = 0; slot < MaxObjects && objects_[slot]; ++slot) {
        if (objects_[slot]->GetName() == typeName && !objects_[slot]->IsPlaced()) return true;
    }
    return false;
}

}  // namespace karvel

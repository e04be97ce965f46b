#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "field/TFieldOwner.h"
#include "platform/TScheduler.h"

namespace karvel {

class TKVShipGameObject;

// Owner of a player's ships and mines, its name, its match score and its clock.
class TPlayer : public TFieldOwner {
public:
    static constexpr int MaxObjects = 100;
    static constexpr int MaxPlacementButtons = 15;

    explicit TPlayer(TScheduler& scheduler);
    ~TPlayer() override;
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    // Takes ownership. Objects beyond the table are freed at once; the field never hands over more.
    void AddObject(std::unique_ptr<TKVShipGameObject> object) override;
    void ClearObjects();

    // Days since the clock was (re)started, as a fraction of a day. Runs on the scheduler's
    // monotonic clock, so it never goes negative at midnight.
    double ElapsedTime() const;
    int GetPlacementButtons(QStringList& names, QStringList& pictures) const;
    bool HasUnplacedObject(const QString& typeName) const;

    int ObjectCount() const { return objectCount_; }
    // The object in slot 0..100, or nullptr.
    TKVShipGameObject* Object(int slot) const;
    const QString& Name() const { return name_; }
    int Wins() const { return wins_; }
    TScheduler& Scheduler() const { return scheduler_; }

protected:
    // The scheduler's time as a fraction of a day.
    double Now() const;

    TScheduler& scheduler_;
    int objectCount_ = 0;
    QString name_;
    double startTime_ = 0.0;
    // Used from slot 0 without gaps; the last slot stays empty so a scan stops there.
    std::array<std::unique_ptr<TKVShipGameObject>, MaxObjects + 1> objects_;
    int wins_ = 0;
};

}  // namespace karvel

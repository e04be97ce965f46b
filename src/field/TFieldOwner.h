#pragma once

#include <memory>

#include "field/FieldTypes.h"

namespace karvel {

class TKVShipGameObject;
class TAnimationGameObject;

// What the field needs of a player. TPlayer (src/players) derives from this and provides:
// - AddObject / AddAnimation: the hand-over of the objects the field creates for the player while
//   it builds a game (CreateAllottedObjects); the player owns them from then on and frees them at
//   its next Reset. The field never hands over more than 100 of each per build.
// - GetStage: the player's current TPlayerStage (the field previews only in psSetShips).
// The field tells player 0 from player 1 by the references it was given in TKVPole::Setup.
class TFieldOwner {
public:
    virtual ~TFieldOwner() = default;

    virtual void AddObject(std::unique_ptr<TKVShipGameObject> object) = 0;
    virtual void AddAnimation(std::unique_ptr<TAnimationGameObject> animation) = 0;
    virtual TPlayerStage GetStage() const = 0;
};

}  // namespace karvel

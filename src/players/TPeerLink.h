#pragma once

#include <QString>
#include <cstdint>

namespace karvel {

// Kinds of cell action on the wire; the numbers travel between copies and are fixed.
enum TCellActionKind : std::uint8_t {
    cakPlace = 1,
    cakCell = 3,
};

// Where a player's moves go out to the network peer. The network window implements it; the
// column it receives is already mirrored to the peer's side.
class TPeerLink {
public:
    virtual ~TPeerLink() = default;
    virtual void SendCellMessage(int row, int column, std::uint8_t actionKind, const QString& objectName,
                                 std::uint8_t orientation) = 0;
};

}  // namespace karvel

#pragma once
// What the headless driver needs from the game that is running: a dump of its state and the
// pixel positions that drag a hand piece onto a board cell. The game scene's controller registers
// itself while it exists.

#include "Json.h"
#include "Math.h"

class DriverProbe {
public:
    virtual ~DriverProbe() = default;
    // Members added to the "dump" object.
    virtual void Dump(Json& out) = 0;
    // Where a press on hand slot `slot` starts, and where the press must be released so that the
    // piece's first block in reading order lands on cell (col, row); false when the slot is empty.
    virtual bool DragPoints(int slot, int col, int row, Vec2& fromPixels, Vec2& toPixels) = 0;
};

namespace Driver {
void SetProbe(DriverProbe* probe);
void ClearProbe(DriverProbe* probe);
DriverProbe* probe();
}  // namespace Driver

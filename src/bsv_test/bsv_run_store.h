#pragma once
// How the two field-of-BSV runs (centre and diplopia centre) store a finished test.
#include <QPointF>
#include <QString>
#include <array>

#include "common/shared_state.h"

namespace evu {

// Copies the run's slots 1..48 (court pixels, index 0 unused), made whole, into the
// owner's column of BSVPoints (the newest column when no owner is held).
void extractBsvPoints(SharedState& s, const RunOwner& owner, const std::array<QPointF, 49>& points);

// The stored test's marks: no field test pending, its kind in TestInfo.Param of the
// newest test ("1" centre, "2" diplopia centre), the field tests unsaved and the
// newest one shown.
void markBsvTestStored(SharedState& s, const QString& kind);

}  // namespace evu

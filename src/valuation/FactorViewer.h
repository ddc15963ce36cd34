#pragma once
// Opens a new procurement invoice viewer for a warehouse document row, in one step: the
// window made through the screen registry, shown, focused, in its normal state, with the
// caption when one is given, then ShowFactor_RadifeSanadID called by name. Screens of other
// libraries do the same through the registry without linking to this one.

#include <QString>
#include <QVariant>

class QWidget;

namespace vemak::valuation {

QWidget *showFactorViewer(const QVariant &radifeSanadID, const QString &caption = {});

}  // namespace vemak::valuation

#pragma once
// The opinion sheet of one slow-moving goods row: the notice and the goods once, each final
// opinion with its unit, person, finalising stamp, the two prices and its text (the text's
// box grows with it), and the committee's lines filled in by hand.

#include "platform/reportman/Report.h"

#include <QVariant>
#include <memory>

namespace vemak::planning {

class Rpt_kalaRaked : public reportman::Report {
    Q_OBJECT
public:
    explicit Rpt_kalaRaked(QObject *parent = nullptr);
};

// The sheet of a goods row, its rows read on the session's own connection, not yet run.
std::unique_ptr<Rpt_kalaRaked> kalaRakedReport(const QVariant &kalaRakedHaSn);

// Shows the sheet in the report preview with its toolbar; one sheet at a time.
void showOpinionSheet(const QVariant &kalaRakedHaSn);

}  // namespace vemak::planning

#pragma once
// The transfer report screens on a copy of the demo folder (the factory's central warehouse
// 1.101, working date 1403/03/02, the administrator), with the demo's transfers between the
// central warehouse (A) and the head office's (B) moved to 1403/02/15, inside the range the
// screens propose; the per-user settings emptied before and after.

#include "documents/DocumentScreenFixture.h"

#include "core/ui/FormHelpers.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/Screens.h"

namespace vemak::test {

class TransferScreenTest : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        stocktaking::registerStocktakingScreens();
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Date = '030215', MoaserDate = '030215' "
                                           "WHERE SanadSN BETWEEN 51001.101 AND 51009.101"));
        boxes.clear();
    }

    // A column of a grid by its title: every data row's text.
    static QStringList columnTexts(datalib::FlexGrid &g, const QString &title)
    {
        const int col = g.ColIndex(title);
        if (col < 0)
            return {QStringLiteral("(no column ") + title + u')'};
        QStringList texts;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            texts << g.TextMatrix(r, col);
        return texts;
    }
    static QStringList itemTexts(const datalib::DataCombo *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // Gives a combo the focus as a user's click or Tab does.
    static void focus(QWidget *box)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::TabFocusReason);
        QTest::qWaitFor([box] { return box->hasFocus(); });
        QApplication::processEvents();
    }
};

}  // namespace vemak::test

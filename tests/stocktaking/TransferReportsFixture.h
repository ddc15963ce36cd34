#pragma once
// The transfer report screens on a copy of the demo folder (the factory's central warehouse
// 1.101, working date 1403/03/02, the administrator), with the demo's transfers from the head
// office's warehouse to the supplier's consignment warehouse moved to 1403/02/15, inside the
// range the screens propose; the per-user settings emptied before and after.

#include "documents/DocumentScreenFixture.h"

#include "core/ui/FormHelpers.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/Screens.h"

#include <functional>

namespace vemak::test {

class TransferScreenTest : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        stocktaking::registerStocktakingScreens();
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Date = '030215', MoaserDate = '030215' "
                                           "WHERE SanadSN BETWEEN 51000.101 AND 51009.101"));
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
    // The goods range as a table of what the user does and the two codes the procedure gets
    // (at `fromArg` of the spy's line); `empty` is what an empty box sends.
    void checkGoodsRange(datalib::DataCombo *from, datalib::DataCombo *to, ProcedureSpy &spy,
                         const std::function<void()> &run, int fromArg, const QString &empty)
    {
        const QString first = QStringLiteral("100001 - اسيد سيتريك درجه يك");
        const QString second = QStringLiteral("100002 - اسيد سيتريك درجه دو");
        const QString fourth = QStringLiteral("100004 - سود سوزآور درجه يك");
        const struct {
            const char *name;
            QString from, to;
            bool focusOther;  // the from box, then the to box gets the focus
            QString sent;
        } cases[] = {
            {"both empty", {}, {}, false, empty + u'|' + empty},
            {"one chosen, the other takes it on focus", second, {}, true, QStringLiteral("100002|100002")},
            {"both chosen", first, fourth, false, QStringLiteral("100001|100004")},
            {"a text matching no goods", QStringLiteral("xyz"), fourth, false, empty + QStringLiteral("|100004")},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            choose(from, c.from);
            choose(to, c.to);
            if (c.focusOther) {
                focus(from);
                focus(to);
            }
            spy.clear();
            run();
            ASSERT_EQ(spy.calls().size(), 1);
            EXPECT_EQ(spy.calls()[0].split(u'|').mid(fromArg, 2).join(u'|'), c.sent);
        }
    }
    // Gives a combo the focus as a user's click or Tab does.
    static void focus(QWidget *box)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
        QApplication::processEvents();
    }
};

}  // namespace vemak::test

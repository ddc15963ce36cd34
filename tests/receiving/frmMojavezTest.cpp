// The stock exit-permit screen driven offscreen as the warehouse clerk uses it: a permit
// entered and saved temporary, then final with its number and the voucher's rows; the
// validation messages; the voucher and gate-record lists while a permit is entered; delete
// and void with their questions; the commands over rights and states; the from-date; help,
// the keyboard and unload.

#include "ExitPermitFixture.h"

#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/KeyboardLayout.h"
#include "receiving/frmMojavez.h"

#include <QPushButton>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdPrint;
using datalib::CmdSave;
using receiving::frmMojavez;

namespace {

class StockPermitTest : public PermitTest {
protected:
    frmMojavez &open()
    {
        frmMojavez &w = openScreen<frmMojavez>("frmMojavez");
        activate(w);
        return w;
    }
    frmMojavez &w() { return *static_cast<frmMojavez *>(screen.get()); }
    dataview::CXDataView &dv() { return *w().DV_MojavezKhorooj(); }
    dataview::CXDataView &rows() { return *w().DV_RadifeMojavez(); }
    QString gateText(const char *record)
    {
        return scalar(QStringLiteral("SELECT dbo.FDate(DateVorood) + ' | ' + Shomareh + ' | ' + NameRanandeh FROM aVoroodKhorooj "
                                     "WHERE VoroodKhoroojId = ?"),
                      {key(record)})
            .toString();
    }
    // A new permit filled in as the clerk fills it: voucher, carrier, gate record, driver, time.
    void fillNewPermit(const char *voucher = "7.101", const char *gate = "2.101")
    {
        press(dv(), CmdNew);
        if (voucher)
            choose(w().dcbSanadID, voucherText(voucher));
        choose(w().dbcBongaheBarbari, QStringLiteral("باربري سريع البرز"));
        if (gate)
            choose(w().dbcVoroodKhoroojId, gateText(gate));
        typeInto(w().txtNameRanandeh, QStringLiteral("علي رضايي"));
        typeInto(w().txtTimeKhorooj, QStringLiteral("11:30"));
        leave(w().txtTozih);
    }
    QVariant newestPermit() { return scalar(QStringLiteral("SELECT MAX(MojavezSN) FROM aMojavezKhorooj")); }
};

TEST_F(StockPermitTest, APermitSavedTemporaryHasNoNumberThenFinalTakesTheNextWithTheVouchersRows)
{
    open();
    fillNewPermit();
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant permit = newestPermit();
    EXPECT_EQ(permitState(permit), QStringLiteral("1|-"));
    const QStringList fromVoucher{QStringLiteral("14.101:1.101:120:-"), QStringLiteral("15.101:2.101:60:-")};
    EXPECT_EQ(permitRows(permit), fromVoucher);
    EXPECT_EQ(rows().DataRows(), 2);

    press(dv(), CmdEdit);
    EXPECT_FALSE(w().dcbSanadID->isEnabled()) << "a saved permit keeps its voucher";
    clickBox(w().opnVaziyat4);
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(permitState(permit), QStringLiteral("2|030001"));
    EXPECT_EQ(w().txtShomareh->text(), QStringLiteral("030001"));
    EXPECT_EQ(permitRows(permit), fromVoucher) << "a second save does not double them";
    EXPECT_EQ(rows().DataRows(), 2);
    EXPECT_FALSE(offered(dv(), CmdEdit));
    EXPECT_FALSE(offered(dv(), CmdDelete));
}

}  // namespace

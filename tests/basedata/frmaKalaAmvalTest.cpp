// The asset goods screen driven offscreen: only the asset flag and code are edited, every
// goods item is listed and a finally inactive one cannot be edited, each saved edit logs
// fourteen values, and the procurement combo shows only at the head office.

#include "BaseDataFixture.h"

#include "basedata/Screens.h"
#include "basedata/frmaKalaAmval.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using basedata::frmaKalaAmval;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Each test registers the base data screens and creates the asset goods window through the
// registry by name, as the menu would.
class frmaKalaAmvalTest : public BaseDataScreenTest {
protected:
    void SetUp() override
    {
        BaseDataScreenTest::SetUp();
        // The registry is cleared first, so registration always starts from an empty registry.
        core::clearScreenRegistry();
        basedata::registerBaseDataScreens();
    }
    void TearDown() override
    {
        // The window is destroyed while its screen class is still registered, and before the
        // registry and the base fixture are torn down.
        screen.reset();
        core::clearScreenRegistry();
        BaseDataScreenTest::TearDown();
    }
    // Resetting screen deletes any window an earlier openScreen made. Delete-on-close is turned
    // off because the unique_ptr owns the window. The window is then loaded, shown and given its
    // pending events before being returned.
    frmaKalaAmval &openScreen()
    {
        screen.reset(static_cast<frmaKalaAmval *>(core::createScreen(QStringLiteral("frmaKalaAmval"))));
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        core::loadScreen(screen.get());
        screen->show();
        QApplication::processEvents();
        return *screen;
    }
    dataview::CXDataView &dv() { return *screen->DV_aKala(); }
    // Snapshots one aKala row as "field=value" pairs joined by '|', in the query's column order.
    // Two snapshots of the same row can therefore be compared position by position.
    QString row(const char *kalaSN)
    {
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT * FROM aKala WHERE KalaSN = ?"), {key(kalaSN)});
        QStringList values;
        for (int c = 0; c < rs.fieldCount(); ++c)
            values << rs.fieldName(c) + u'=' + dbvalue::toText(rs.value(c));
        return values.join(u'|');
    }

    std::unique_ptr<frmaKalaAmval> screen;
};

TEST_F(frmaKalaAmvalTest, OnlyTheAssetFlagAndTheAssetCodeCanBeChanged)
{
    frmaKalaAmval &w = openScreen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("كالا - اموال"));
    EXPECT_FALSE(offered(dv(), CmdNew));
    EXPECT_FALSE(offered(dv(), CmdDelete));
    EXPECT_TRUE(dv().UpdateSPName().isEmpty()) << "saved by the view's own UPDATE";
    showRow(dv(), key("5.101"));
    const QString before = row("5.101");
    press(dv(), CmdEdit);
    // State 2 follows Edit of a stored row; elsewhere New gives 1 and a finished save 0.
    ASSERT_EQ(dv().State(), 2);
    // Only the asset code and the two asset flag options take input. The twenty fields checked
    // next are shown but stay disabled during the edit.
    for (QWidget *editable : std::initializer_list<QWidget *>{w.txtSt2, w.OptNo, w.OptYes})
        EXPECT_TRUE(editable->isEnabled()) << editable->objectName().toStdString();
    for (QWidget *shown : std::initializer_list<QWidget *>{
             w.txtKalaCode, w.txtDsc, w.txtMoshakhasat, w.dcbVahedeSanjeshID, w.dcbNoeKalaID, w.dcbGorooheKalaID,
             w.dcbNoeMahsoolID, w.txtvazn, w.txthajm, w.opnNoeAmaliat0, w.opnManbaeTahiyeh1, w.opnVaziyat1, w.opnVaziyat3,
             w.Option1, w.opnAzmayesh1, w.txtDate, w.txtForooshCode, w.txtACC_DET_CODE, w.txtCost_CODE, w.txtNoInPackage})
        EXPECT_FALSE(shown->isEnabled()) << shown->objectName().toStdString();

    // A blank cannot be typed into the asset code.
    typeInto(w.txtSt2, QStringLiteral("AM 77"));
    // The box drops the blank as it is typed, so "AM 77" becomes "AM77".
    EXPECT_EQ(w.txtSt2->text(), QStringLiteral("AM77"));
    clickOption(w.OptYes);
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QString after = row("5.101");
    EXPECT_EQ(scalar(QStringLiteral("SELECT st1 FROM aKala WHERE KalaSN = 5.101")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT st2 FROM aKala WHERE KalaSN = 5.101")).toString(), QStringLiteral("AM77"));
    // Nothing but the two columns changed.
    QStringList changed;
    // Compares the snapshots field by field and keeps the name before '=' of each field that
    // differs. Here st1 goes from 0 to 1 and st2 from empty to AM77, so exactly those two names
    // are kept.
    const QStringList b = before.split(u'|'), a = after.split(u'|');
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] != a[i])
            changed << a[i].section(u'=', 0, 0);
    }
    EXPECT_EQ(changed, (QStringList{QStringLiteral("st1"), QStringLiteral("st2")}));

    // One update line of fourteen values, the asset code thirteenth.
    const QList<QStringList> lines = logLines(QStringLiteral("aKala"));
    ASSERT_EQ(lines.size(), 1);
    // The first four items are the action (2 for an update), the table, 0 and the field-name list.
    // Items 4 and 5 hold the old and new values.
    EXPECT_EQ(lines[0].mid(0, 4), (QStringList{QStringLiteral("2"), QStringLiteral("aKala"), QStringLiteral("0"),
                                                frmaKalaAmval::kLogFieldNames}));
    const QStringList oldItems = lines[0][4].split(QStringLiteral("<~>"));
    const QStringList newItems = lines[0][5].split(QStringLiteral("<~>"));
    // Fourteen values, each followed by the "<~>" separator, split into 15 items; the last item is
    // empty. Index 11 is st1 and index 12 is st2.
    ASSERT_EQ(oldItems.size(), 15);
    ASSERT_EQ(newItems.size(), 15);
    EXPECT_EQ(newItems[0], QStringLiteral("5.101"));
    EXPECT_EQ(oldItems[11], QStringLiteral("0"));
    EXPECT_EQ(newItems[11], QStringLiteral("1"));
    EXPECT_EQ(oldItems[12], QString());
    EXPECT_EQ(newItems[12], QStringLiteral("AM77"));
    EXPECT_EQ(frmaKalaAmval::kLogFieldNames.split(QStringLiteral("<~>"))[12], QStringLiteral("st2"));
}

// All goods are listed, including finally inactive ones, so the row count equals the whole aKala
// table. Edit is offered to user 1 except for a finally inactive item, and to user 2 never.
TEST_F(frmaKalaAmvalTest, EveryGoodsItemIsListedAndAFinallyInactiveOneCannotBeEdited)
{
    const struct {
        qint32 user;
        const char *kalaSN;
        bool edit;
    } cases[] = {
        {1, "1.101", true},
        {1, "15.101", false},  // finally inactive
        {1, "7.101", true},    // temporarily inactive
        {2, "1.101", false},   // the clerk only looks at the asset screen
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + "/" + c.kalaSN);
        // The login comes before openScreen, so the new window reads that user's rights.
        loginAs(c.user, QString::fromUtf8(kFactory));
        openScreen();
        EXPECT_EQ(dv().DataRows(), scalar(QStringLiteral("SELECT COUNT(*) FROM aKala")).toInt());
        showRow(dv(), key(c.kalaSN));
        EXPECT_EQ(offered(dv(), CmdEdit), c.edit);
        // Destroys the window before the next case logs in as another user.
        screen.reset();
    }
}

// The combo, its label and its lookup appear only for the exact head office location. The third
// case, a location text ending in a blank, is not taken as the head office.
TEST_F(frmaKalaAmvalTest, TheProcurementComboShowsOnlyAtTheHeadOffice)
{
    const struct {
        const char *location;
        bool shown;
    } cases[] = {{kHeadOffice, true}, {kFactory, false}, {"وماک دفتر مركزي ", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        loginAs(1, QString::fromUtf8(c.location));
        // The spy records each call to sp_GetTKhadamatID as its name and arguments joined by '|'.
        // Showing item 40.101 at the head office must produce such a call.
        ProcedureSpy spy({QStringLiteral("sp_GetTKhadamatID")});
        frmaKalaAmval &w = openScreen();
        EXPECT_EQ(w.dcbNoeDarkhastDededizer->isVisibleTo(&w), c.shown);
        EXPECT_EQ(w.Label1->isVisibleTo(&w), c.shown);
        EXPECT_EQ(w.Label1->text(), QStringLiteral("نوع درخواست تداركات"));
        showRow(dv(), key("40.101"));
        if (c.shown) {
            ASSERT_TRUE(datalib::componentBinding(w.dcbNoeDarkhastDededizer));
            EXPECT_EQ(datalib::componentBinding(w.dcbNoeDarkhastDededizer)->sql,
                      QStringLiteral("SELECT   TKhadamatSN , Sharh  FROM     Dededizer.dbo.tTKhadamat"));
            EXPECT_EQ(w.dcbNoeDarkhastDededizer->Text(), QStringLiteral("خريد قطعات يدكي"));
            EXPECT_TRUE(w.dcbNoeDarkhastDededizer->Locked());
            EXPECT_TRUE(spy.calls().contains(QStringLiteral("sp_GetTKhadamatID|40.101|2.101")));
            // It comes right after the unit in the tab order.
            QWidget *next = w.dcbVahedeSanjeshID->nextInFocusChain();
            while (next && w.dcbVahedeSanjeshID->isAncestorOf(next))
                next = next->nextInFocusChain();
            EXPECT_TRUE(next == w.dcbNoeDarkhastDededizer || w.dcbNoeDarkhastDededizer->isAncestorOf(next));
        } else {
            // Away from the head office the combo stays unbound and the lookup procedure is never
            // called.
            EXPECT_FALSE(datalib::componentBinding(w.dcbNoeDarkhastDededizer));
            EXPECT_TRUE(spy.calls().isEmpty()) << spy.calls().join(u'\n').toStdString();
        }
        // Closing unbinds the combo in every case.
        w.close();
        EXPECT_FALSE(datalib::componentBinding(w.dcbNoeDarkhastDededizer));
        screen.reset();
    }
}

TEST_F(frmaKalaAmvalTest, TheLaboratoryFrameShowsItsThirdRule)
{
    frmaKalaAmval &w = openScreen();
    // Goods item 3 is a raw material whose purity is mandatory.
    ASSERT_EQ(scalar(QStringLiteral("SELECT Azmayesh FROM aKala WHERE KalaSN = 3.101")).toInt(), 2);
    showRow(dv(), key("3.101"));
    EXPECT_TRUE(w.opnAzmayesh3->isChecked());
    EXPECT_EQ(w.opnAzmayesh3->text(), QStringLiteral("اجباري درجه خلوص"));
    showRow(dv(), key("1.101"));
    EXPECT_TRUE(w.opnAzmayesh2->isChecked());
    showRow(dv(), key("40.101"));
    EXPECT_TRUE(w.opnAzmayesh1->isChecked());
}

TEST_F(frmaKalaAmvalTest, HelpExportAndUnload)
{
    frmaKalaAmval &w = openScreen();
    // Frames named FrameTuning_pic are added to the option frames at load and removed again at
    // unload.
    EXPECT_FALSE(w.findChildren<QFrame *>(QRegularExpression(QStringLiteral("^FrameTuning_pic"))).isEmpty())
        << "the option frames are tuned at load";
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Code Amval Kala.htm")});
    EXPECT_EQ(w.cmdExcel->text(), QStringLiteral("EXCEL"));
    int asked = 0;
    // The hook adds the style of each export request made; the test expects the total to be
    // exactly 1. The empty function set afterwards drops the hook.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked += r.style; });
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    core::setGridExportDialog({});
    EXPECT_EQ(asked, 1);
    w.close();
    // Closing releases the data view, so DV_aKala() returns null afterwards.
    EXPECT_EQ(w.DV_aKala(), nullptr);
    EXPECT_TRUE(w.findChildren<QFrame *>(QRegularExpression(QStringLiteral("^FrameTuning_pic"))).isEmpty())
        << "the tuning is rolled back at unload";
}

}  // namespace

// A refusal met at a window names what the clerk knows: a row in use by the windows that hold
// its users, each once, and its referring rows by the numbers those windows show, never by a
// key; an empty required column by its caption or the list it chooses from.
// Driven as a clerk would, on the demo folder: the delete button and the question answered,
// New and Save on the windows' own bars; no box may hold a Latin letter.

#include "ProgramScreens.h"
#include "basedata/BaseDataFixture.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRegularExpression>

using namespace vemak;

namespace {

class RefusalNames : public test::RegisteredScreenTest<registerProgramScreens> {
protected:
    void SetUp() override
    {
        RegisteredScreenTest::SetUp();
        warehouse().DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
    }

    // The view of the window's grids that writes `table`.
    static datalib::DataView *viewOf(QWidget &window, const char *table)
    {
        for (datalib::FlexGrid *grid : window.findChildren<datalib::FlexGrid *>()) {
            const datalib::DataView *view = datalib::DataView::ofGrid(grid);
            if (view && view->engine().TableName().compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
                return const_cast<datalib::DataView *>(view);
        }
        return nullptr;
    }
    // Moves the view to the row of a key, as a click on its grid row does.
    static void showKey(datalib::DataView &view, const char *key)
    {
        datalib::DataViewEngine &e = view.engine();
        int keyColumn = -1;
        for (int c = 0; c < e.columnCount() && keyColumn < 0; ++c)
            if (e.columnKey(c).compare(e.storedKeyColumn(), Qt::CaseInsensitive) == 0)
                keyColumn = c;
        ASSERT_GE(keyColumn, 0);
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            if (dbvalue::sameValue(e.cellValue(r, keyColumn), test::key(key))) {
                ASSERT_TRUE(e.moveTo(r));
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no row " << key;
    }
    static void click(datalib::DataView &view, int command)
    {
        QAbstractButton *button = view.commandButton(command);
        ASSERT_NE(button, nullptr) << command;
        ASSERT_TRUE(button->isEnabled() && button->isVisibleTo(button->window())) << command << " is not offered";
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// The windows' names as a list reads them: «a»، «b».
QString listed(std::initializer_list<const char16_t *> names)
{
    QStringList quoted;
    for (const char16_t *n : names)
        quoted << u'«' + QString::fromUtf16(n) + u'»';
    return quoted.join(QStringLiteral("، "));
}

bool holdsLatin(const QString &text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return latin.match(text).hasMatch();
}

TEST_F(RefusalNames, ARowInUseIsToldByTheWindowsThatHoldItsUsers)
{
    const struct {
        const char *screen;
        const char *table;
        const char *key;
        QString told;
    } cases[] = {
        {"frmaKala", "aKala", "1.101",
         QStringLiteral("كالاي 100001 در %1 استفاده شده است و قابل حذف نيست")
             .arg(listed({u"ضريب اهميت کالا", u"كالاهاي هر  وماک - نوع وماک", u"کارت شناسايي", u"كاردكس پيمانكاران",
                          u"كالاهاي تداركاتي هر وماک", u"اطلاعيه ورود", u"مجوز خروج كالا", u"اسناد وماک", u"وماک گرداني",
                          u"درخواستها", u"مجوزها"}))},
        // Rows of eleven tables in ten windows; the first three referring rows their windows
        // number, by that number: a request by its request number.
        {"frmCodes", "aTarafeSanad", "1.101",
         QStringLiteral("اين ركورد در %1 استفاده شده است و حذف يا تغيير آن ممكن نيست؛ ركورد ارجاع دهنده: "
                        "«اطلاعيه ورود» شماره 104، «درخواستها» شماره 7001، «درخواستها» شماره 7002")
             .arg(listed({u"اطلاعيه ورود", u"درخواستها", u"ارسال اسناد به حسابداري", u"وماک", u"فرم تطابق وماک عمومي و وماک محصول",
                          u"تاييد اصلاح سند", u"مجوزها", u"طرف حساب هر وماک - نوع وماک", u"ارسال اسناد", u"اسناد وماک"}))},
        // A contractor: his kardex and the counterparty's units have no number in their windows
        // and are told by the windows alone; the requests and a document by their numbers.
        {"frmCodes", "aTarafeSanad", "12.101",
         QStringLiteral("اين ركورد در %1 استفاده شده است و حذف يا تغيير آن ممكن نيست؛ ركورد ارجاع دهنده: "
                        "«درخواستها» شماره 34001، «درخواستها» شماره 7041، «اسناد وماک» شماره 2511000001")
             .arg(listed({u"طرف حساب", u"درخواستها", u"كاردكس پيمانكاران", u"طرف حساب هر وماک - نوع وماک", u"اسناد وماک"}))},
        // A dispatch not numbered yet is left out; its window is still named.
        {"frmCodes", "aTarafeSanad", "2.101",
         QStringLiteral("اين ركورد در %1 استفاده شده است و حذف يا تغيير آن ممكن نيست؛ ركورد ارجاع دهنده: "
                        "«مجوزها» شماره 50101903، «اسناد وماک» شماره 2511000003")
             .arg(listed({u"فرم تطابق وماک عمومي و وماک محصول", u"تاييد اصلاح سند", u"مجوزها", u"طرف حساب هر وماک - نوع وماک",
                          u"ارسال اسناد", u"اسناد وماک"}))},
        // A code list's row by its code; five windows' rows without a number are left out.
        {"frmCodes", "aTarafeSanad", "9.101",
         QStringLiteral("اين ركورد در %1 استفاده شده است و حذف يا تغيير آن ممكن نيست؛ ركورد ارجاع دهنده: «بنگاه باربري» كد 102")
             .arg(listed({u"كارمزد", u"طرف حساب", u"ظرفيت هر بسته از كالا", u"فرم تطابق وماک عمومي و وماک محصول", u"بنگاه باربري",
                          u"طرف حساب هر وماک - نوع وماک"}))},
        {"frmaPeymankar", "aPeymanKar", "1.101",
         QStringLiteral("اين ركورد در «مجوز خروج كالا» استفاده شده است و حذف يا تغيير آن ممكن نيست؛ ركورد ارجاع دهنده: "
                        "«مجوز خروج كالا» شماره 050001")},
        // Money rows have no number of their own: no referring row is left to name.
        {"Frm_aNoehazine", "aNoeHazine", "1.101",
         QStringLiteral("اين ركورد در «ريال اسناد» استفاده شده است و حذف يا تغيير آن ممكن نيست")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.key);
        QPointer<QWidget> window(test::openRegisteredScreen(c.screen));
        ASSERT_TRUE(window);
        datalib::DataView *view = viewOf(*window, c.table);
        ASSERT_NE(view, nullptr);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table)));
        showKey(*view, c.key);
        boxes.clear();
        boxes.answer(os::MbResultYes);
        click(*view, datalib::CmdDelete);
        const QString told = boxes.texts().join(u'|');
        EXPECT_FALSE(holdsLatin(told)) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("كليد"))) << "a key no window shows: " << told.toStdString();
        EXPECT_EQ(boxes.texts().last(), c.told);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))), before);
        delete window.data();
    }
}

TEST_F(RefusalNames, AnEmptyNewRowIsToldByTheListItChoosesFrom)
{
    // The users' column is headed by its own name: the clerk is told the list it chooses from.
    QPointer<QWidget> window(test::openRegisteredScreen("Frm_aUserVemakForparameter"));
    ASSERT_TRUE(window);
    datalib::DataView *view = viewOf(*window, "aUserVemakForparameter");
    ASSERT_NE(view, nullptr);
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM aUserVemakForparameter"));
    boxes.clear();
    click(*view, datalib::CmdNew);
    click(*view, datalib::CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("مقدار «كاربران» وارد نشده است")});
    EXPECT_FALSE(holdsLatin(boxes.texts().join(u'|')));
    EXPECT_EQ(view->engine().State(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aUserVemakForparameter")), before);
    delete window.data();
}

}  // namespace

// The goods screen driven offscreen as a user drives it, on a copy of the demo folder: the
// list and the active-only switch, New with its defaults, the save's messages, the code box,
// the update procedure of each user, Edit of a finally inactive goods item, the usage check
// before a delete, the procurement link and the audit line of each write.

#include "BaseDataFixture.h"

#include "basedata/GoodsScreens.h"
#include "basedata/NormalizeText.h"
#include "basedata/Screens.h"
#include "basedata/frmaKala.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwindow/MenuTree.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "support/corpus/Corpus.h"
#include "support/FileSizeLimit.h"
#include "support/db/ClosedDisk.h"
#include "support/SmallDisk.h"
#include "support/db/SecondClerk.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QTableView>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace vemak;
using namespace vemak::test;
using basedata::frmaKala;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class frmaKalaTest : public BaseDataScreenTest {
protected:
    void SetUp() override
    {
        BaseDataScreenTest::SetUp();
        core::clearScreenRegistry();
        basedata::registerBaseDataScreens();
    }
    void TearDown() override
    {
        screen.reset();
        core::clearScreenRegistry();
        BaseDataScreenTest::TearDown();
    }
    frmaKala &openScreen()
    {
        screen.reset(static_cast<frmaKala *>(core::createScreen(QStringLiteral("frmaKala"))));
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        core::loadScreen(screen.get());
        screen->show();
        QApplication::processEvents();
        return *screen;
    }
    dataview::CXDataView &dv() { return *screen->DV_aKala(); }
    QString field(const char *name) { return dbvalue::toText(dv().Fields()(QString::fromLatin1(name)).Value()); }
    int goodsCount(const QString &condition)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE ") + condition).toInt();
    }
    // A new goods item typed in: code, name, and the group, kind and unit when given.
    void typeNewGoods(const QString &code, const QString &name, const QString &group, const QString &kind,
                      const QString &unit = QStringLiteral("عدد"))
    {
        press(dv(), CmdNew);
        typeInto(screen->txtKalaCode, code);
        typeInto(screen->txtDsc, name);
        if (!group.isEmpty())
            choose(screen->dcbGorooheKalaID, group);
        if (!kind.isEmpty())
            choose(screen->dcbNoeKalaID, kind);
        if (!unit.isEmpty())
            choose(screen->dcbVahedeSanjeshID, unit);
    }

    // A goods item no row uses, with a link.
    QVariant unusedGoodsWithLink()
    {
        return scalar(QStringLiteral(
            "SELECT TOP 1 KalaSN FROM aKala k WHERE IsActive <> 3 AND NOT EXISTS (SELECT 1 FROM aKalaVemak WHERE KalaID = k.KalaSN) "
            "AND NOT EXISTS (SELECT 1 FROM aPayVemakKala WHERE payKalaID = k.KalaSN) "
            "AND NOT EXISTS (SELECT 1 FROM aKalaImportant WHERE KalaId = k.KalaSN) "
            "AND NOT EXISTS (SELECT 1 FROM aKalaNoInpackage WHERE KalaID = k.KalaSN) "
            "AND EXISTS (SELECT 1 FROM Dededizer..tTKhadamatXKala WHERE KalaID = k.KalaSN) ORDER BY KalaSN"));
    }

    std::unique_ptr<frmaKala> screen;
};

const QString kGroup = QStringLiteral("قطعات يدكي مكانيكي");  // 2.101
const QString kKind = QStringLiteral("قطعه يدكي");             // 2.101
const QString kGroupMessage = QStringLiteral("گروه كالا را مشخص نماييد");
const QString kKindMessage = QStringLiteral("نوع كالا را مشخص نماييد");
const QString kCodeMessage = QStringLiteral("كد كالا نمي تواند بيشتر از 10 رقم باشد ");

// ------------------------------------------------------------------ the list

TEST_F(frmaKalaTest, ListsAllButFinallyInactiveGoodsAndTheSwitchListsOnlyActiveOnes)
{
    frmaKala &w = openScreen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" كالا"));
    EXPECT_EQ(dv().SQLWhere(), QStringLiteral(" Isactive<>3"));
    EXPECT_EQ(w.savedRowFilter(), QStringLiteral(" Isactive<>3"));
    const qint64 notFinal = goodsCount(QStringLiteral("IsActive <> 3"));
    ASSERT_GT(notFinal, 0);
    EXPECT_EQ(dv().DataRows(), notFinal);

    QTest::mouseClick(w.ChkActiveProduct, Qt::LeftButton, {}, QPoint(4, w.ChkActiveProduct->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(w.ChkActiveProduct->isChecked());
    EXPECT_EQ(dv().SQLWhere(), QStringLiteral("  isactive=1 "));
    EXPECT_EQ(dv().DataRows(), goodsCount(QStringLiteral("IsActive = 1")));

    QTest::mouseClick(w.ChkActiveProduct, Qt::LeftButton, {}, QPoint(4, w.ChkActiveProduct->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(dv().SQLWhere(), QStringLiteral(" Isactive<>3"));
    EXPECT_EQ(dv().DataRows(), notFinal);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// ------------------------------------------------------------------ New

TEST_F(frmaKalaTest, NewShowsTheDefaultsAndTheRialOptionFollowsThePreference)
{
    const struct {
        const char *preference;  // nullptr: no row for the key
        int state;
        bool rial;
    } cases[] = {{"1", 1, true}, {"0", 1, false}, {"1", 0, false}, {nullptr, 1, false}, {" 1 ", 1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.preference ? c.preference : "no row") + "/" + std::to_string(c.state));
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DefaultRialikala'"));
        if (c.preference)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) "
                                               "VALUES ('DefaultRialikala', ?, ?)"),
                                {QString::fromLatin1(c.preference), c.state});
        frmaKala &w = openScreen();
        EXPECT_EQ(w.rialByDefault(), c.rial);
        press(dv(), CmdNew);
        EXPECT_EQ(dv().State(), 1);
        EXPECT_EQ(w.txtDate->text(), QStringLiteral("03/03/02"));
        EXPECT_FALSE(w.txtDate->isEnabled());
        EXPECT_EQ(field("UserID_Name"), QStringLiteral("1_مدير سيستم"));
        EXPECT_EQ(field("KalaSN"), QStringLiteral("0.101"));
        EXPECT_TRUE(w.opnNoeAmaliat0->isChecked());
        EXPECT_TRUE(w.opnManbaeTahiyeh1->isChecked());
        EXPECT_TRUE(w.opnVaziyat1->isChecked());
        EXPECT_TRUE(w.OptNo->isChecked());
        EXPECT_FALSE(w.frmAmval->findChild<QRadioButton *>()->isEnabled()) << "the asset flag is not edited here";
        EXPECT_TRUE(w.opnAzmayesh1->isChecked());
        EXPECT_EQ(w.Option1->isChecked(), c.rial);
        EXPECT_EQ(w.Option2->isChecked(), !c.rial);
        EXPECT_EQ(field("st3"), c.rial ? QStringLiteral("1") : QStringLiteral("0"));
        press(dv(), CmdAbort);
        screen.reset();
    }
}

// ------------------------------------------------------------------ Save

TEST_F(frmaKalaTest, SaveGivesEachValidationMessageAndWritesNothing)
{
    const struct {
        const char *what;
        QString code;
        bool group;
        bool kind;
        QStringList messages;
    } cases[] = {
        {"neither group nor kind: only the group's", QStringLiteral("5550001"), false, false, {kGroupMessage}},
        {"no kind", QStringLiteral("5550001"), true, false, {kKindMessage}},
        {"code of 11 digits", QStringLiteral("55500010001"), true, true, {kCodeMessage}},
        {"no group and a long code: both", QStringLiteral("55500010001"), false, true, {kGroupMessage, kCodeMessage}},
    };
    openScreen();
    ProcedureSpy spy({QStringLiteral("_tTKhadamatXKala_Delete"), QStringLiteral("_tTKhadamatXKala_Insert")});
    const int goods = goodsCount(QStringLiteral("1 = 1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        typeNewGoods(c.code, QStringLiteral("پيچ آزمايشي"), c.group ? kGroup : QString(), c.kind ? kKind : QString());
        press(dv(), CmdSave);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString shown = boxes.shown().first().text;
        for (const QString &m : c.messages)
            EXPECT_TRUE(shown.contains(m)) << shown.toStdString();
        for (const QString &m : {kGroupMessage, kKindMessage, kCodeMessage})
            EXPECT_EQ(shown.contains(m), c.messages.contains(m)) << m.toStdString();
        EXPECT_EQ(dv().State(), 1) << "the row stays in editing";
        press(dv(), CmdAbort);
    }
    EXPECT_EQ(goodsCount(QStringLiteral("1 = 1")), goods);
    EXPECT_TRUE(spy.calls().isEmpty()) << spy.calls().join(u'\n').toStdString();
    EXPECT_TRUE(logLines(QStringLiteral("aKala")).isEmpty());

    // Ten digits, a group and a kind: saved.
    boxes.clear();
    typeNewGoods(QStringLiteral("5550000001"), QStringLiteral("  پيچ - آزمايشي  "), kGroup, kKind);
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dv().State(), 0);
    EXPECT_EQ(goodsCount(QStringLiteral("KalaCode = '5550000001' AND Dsc = N'پيچ - آزمايشي' AND Unqstr = N'پيچآزمايشي'")), 1);
}

// The goods' name and unit are NOT NULL in the schema: the data view names every empty one,
// with the screen's own messages, in one box, and stores nothing; an edit saved through the
// update procedure is refused the same way before the procedure is called.
TEST_F(frmaKalaTest, AGoodsItemWithoutNameOrUnitIsRefusedWithOneBoxNamingThem)
{
    const QString noName = QStringLiteral("مقدار «شرح كالا» وارد نشده است");
    const QString noUnit = QStringLiteral("مقدار «كد واحدسنجش» وارد نشده است");
    const QString noCode = QStringLiteral("مقدار «كد كالا» وارد نشده است");
    const struct {
        const char *what;
        QString code;
        QString name;
        bool group;
        QString unit;
        QStringList messages;  // in the box's order
    } cases[] = {
        {"neither name nor unit", QStringLiteral("5550011"), QString(), true, QString(), {noName, noUnit}},
        {"no name", QStringLiteral("5550011"), QString(), true, QStringLiteral("ليتر"), {noName}},
        {"no unit", QStringLiteral("5550011"), QStringLiteral("پيچ"), true, QString(), {noUnit}},
        {"no group, code, name or unit: the screen's first", QString(), QString(), false, QString(),
         {kGroupMessage, noCode, noName, noUnit}},
    };
    openScreen();
    ProcedureSpy spy({QStringLiteral("_tTKhadamatXKala_Delete"), QStringLiteral("_tTKhadamatXKala_Insert"),
                      QStringLiteral("aKala_Update"), QStringLiteral("X_aKala_Update")});
    const int goods = goodsCount(QStringLiteral("1 = 1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        typeNewGoods(c.code, c.name, c.group ? kGroup : QString(), kKind, c.unit);
        press(dv(), CmdSave);
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown().first().text, c.messages.join(u'\n'));
        EXPECT_EQ(boxes.shown().first().flags, int(os::MbCritical | os::MbRightAlign | os::MbRtlReading));
        EXPECT_EQ(dv().State(), 1) << "the row stays in editing";
        press(dv(), CmdAbort);
    }
    EXPECT_EQ(goodsCount(QStringLiteral("1 = 1")), goods);

    // An edit that empties both: refused before the update procedure runs; the row is as it was.
    const QString before = scalar(QStringLiteral("SELECT Dsc + '|' + CONVERT(varchar(20), VahedeSanjeshID) FROM aKala "
                                                 "WHERE KalaSN = 2.101")).toString();
    showRow(dv(), key("2.101"));
    press(dv(), CmdEdit);
    retype(screen->txtDsc, QString());
    choose(screen->dcbVahedeSanjeshID, QString());
    screen->txtMoshakhasat->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(dbvalue::isNull(dv().Fields()(QStringLiteral("VahedeSanjeshID")).Value()));
    boxes.clear();
    press(dv(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{noName + u'\n' + noUnit});
    EXPECT_EQ(dv().State(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dsc + '|' + CONVERT(varchar(20), VahedeSanjeshID) FROM aKala WHERE KalaSN = 2.101"))
                  .toString(),
              before);
    press(dv(), CmdAbort);
    EXPECT_TRUE(spy.calls().isEmpty()) << spy.calls().join(u'\n').toStdString();
    EXPECT_TRUE(logLines(QStringLiteral("aKala")).isEmpty());
}

TEST_F(frmaKalaTest, TheCodeAndBarCodeBoxesTakeDigitsOnly)
{
    frmaKala &w = openScreen();
    press(dv(), CmdNew);
    typeInto(w.txtKalaCode, QStringLiteral("12a3 -4۵"));
    EXPECT_EQ(w.txtKalaCode->text(), QStringLiteral("1234"));
    typeInto(w.txtBarcode, QStringLiteral("62x6 0"));
    EXPECT_EQ(w.txtBarcode->text(), QStringLiteral("6260"));
    // Other boxes take what is typed; the name is trimmed when left.
    typeInto(w.txtvazn, QStringLiteral("2.5"));
    EXPECT_EQ(w.txtvazn->text(), QStringLiteral("2.5"));
    typeInto(w.txtDsc, QStringLiteral("  شير "));
    w.txtMoshakhasat->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field("Dsc"), QStringLiteral("شير"));
    EXPECT_EQ(field("KalaCode"), QStringLiteral("1234"));
    press(dv(), CmdAbort);
}

// ------------------------------------------------------------------ Edit

TEST_F(frmaKalaTest, TheUpdateProcedureIsChosenByTheMaskOnX_aKala_Update)
{
    const struct {
        qint32 user;
        const char *procedure;
    } cases[] = {{1, "X_aKala_Update"}, {2, "aKala_Update"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.procedure);
        loginAs(c.user, QString::fromUtf8(kFactory));
        frmaKala &w = openScreen();
        EXPECT_EQ(dv().UpdateSPName(), QString::fromLatin1(c.procedure));
        QString stored;
        QObject::connect(&dv(), &dataview::CXDataView::AfterSPExecute, &w,
                [&stored](int, const datalib::StoreCommand &command) { stored = command.procedure; }, Qt::DirectConnection);
        showRow(dv(), key("2.101"));
        press(dv(), CmdEdit);
        retype(w.txtDsc, QStringLiteral("نام ويرايش شده ") + QString::number(c.user));
        press(dv(), CmdSave);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stored, QString::fromLatin1(c.procedure));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 2.101")).toString(),
                  QStringLiteral("نام ويرايش شده ") + QString::number(c.user));
        screen.reset();
    }
}

TEST_F(frmaKalaTest, EditIsEnabledOnlyWithTheRightForGoodsThatAreNotFinallyInactive)
{
    openScreen();
    // A finally inactive goods item is listed only through another filter.
    dv().setSQLWhere(QStringLiteral("1 = 1"));
    dv().Refresh(false, false);
    const struct {
        const char *kalaSN;
        int mask;
        bool edit;
    } cases[] = {
        {"1.101", 15, true},   // active
        {"7.101", 15, true},   // temporarily inactive
        {"15.101", 15, false}, // finally inactive
        {"1.101", 13, false},  // no edit right
        {"15.101", 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kalaSN) + "/" + std::to_string(c.mask));
        dv().setAccessRight(c.mask);
        showRow(dv(), key(c.kalaSN));
        EXPECT_EQ(dv().CommandEnabled(CmdEdit), c.edit);
        EXPECT_EQ(offered(dv(), CmdEdit), c.edit);
    }
}

// ------------------------------------------------------------------ Delete

TEST_F(frmaKalaTest, DeletingAGoodsItemInUseShowsTheServersMessageAndChangesNothing)
{
    frmaKala &w = openScreen();
    ProcedureSpy spy({QStringLiteral("_sp_CheckExisitKala_2"), QStringLiteral("_tTKhadamatXKala_Delete"),
                      QStringLiteral("_tTKhadamatXKala_Insert")});
    showRow(dv(), key("1.101"));
    boxes.answer(os::MbResultYes);  // a delete question, were one asked
    press(dv(), CmdDelete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text,
              QStringLiteral("كالاي 100001 در «ضريب اهميت کالا»، «كالاهاي هر  وماک - نوع وماک»، «کارت شناسايي»، «كاردكس پيمانكاران»، "
                             "«كالاهاي تداركاتي هر وماک»، «اطلاعيه ورود»، «مجوز خروج كالا»، «اسناد وماک»، «وماک گرداني»، «درخواستها»، "
                             "«مجوزها» استفاده شده است و قابل حذف نيست"));
    EXPECT_EQ(boxes.shown().first().flags, int(os::MbCritical));
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("_sp_CheckExisitKala_2|100001")});
    EXPECT_EQ(goodsCount(QStringLiteral("KalaSN = 1.101")), 1);
    EXPECT_TRUE(logLines(QStringLiteral("aKala")).isEmpty());
    EXPECT_EQ(dv().State(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Dededizer..tTKhadamatXKala WHERE KalaID = 1.101")).toInt(), 1);
    (void)w;
}

// ------------------------------------------------------------------ the procurement link

TEST_F(frmaKalaTest, TheLinkIsReadWhenAGoodsItemIsShown)
{
    frmaKala &w = openScreen();
    ASSERT_TRUE(datalib::componentBinding(w.dcbNoeDarkhastDededizer));
    EXPECT_EQ(datalib::componentBinding(w.dcbNoeDarkhastDededizer)->sql,
              QStringLiteral("SELECT   TKhadamatSN , Sharh  FROM     V_tTKhadamat "));
    EXPECT_TRUE(w.dcbNoeDarkhastDededizer->isVisibleTo(&w));
    const struct {
        const char *kalaSN;
        QString shown;
    } cases[] = {
        {"40.101", QStringLiteral("خريد قطعات يدكي")},
        {"1.101", QStringLiteral("خريد مواد اوليه")},
        {"6.101", QString()},  // no link
        {"2.101", QStringLiteral("خريد مواد اوليه")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kalaSN);
        showRow(dv(), key(c.kalaSN));
        EXPECT_EQ(w.dcbNoeDarkhastDededizer->Text(), c.shown);
    }
    // The finance description follows the goods item's detail code.
    showRow(dv(), key("3.101"));
    EXPECT_EQ(w.TxtSulmDsc->text(), scalar(QStringLiteral("SELECT ACC_DET_DESC FROM VW_MDAccDetails d INNER JOIN aKala k "
                                                          "ON k.kalaaccdetails = d.ACC_DET_CODE WHERE k.KalaSN = 3.101"))
                                        .toString());
    EXPECT_FALSE(w.TxtSulmDsc->text().isEmpty());
    showRow(dv(), key("4.101"));
    EXPECT_EQ(w.TxtSulmDsc->text(), QString());

    // The master data's description and state of a goods item that is sold; none for others.
    showRow(dv(), key("216.101"));
    EXPECT_EQ(w.TxtMasterName->text(), QStringLiteral("محصول شوينده مايع 1 كيلوگرمي"));
    EXPECT_EQ(w.DCMasterStatus->Text(), QStringLiteral("فعال"));
    showRow(dv(), key("1.101"));
    EXPECT_EQ(w.TxtMasterName->text(), QString());
    EXPECT_EQ(w.DCMasterStatus->Text(), QString());
}

TEST_F(frmaKalaTest, SaveReplacesTheLinkWithOneDeleteThenOneInsert)
{
    frmaKala &w = openScreen();
    ProcedureSpy spy({QStringLiteral("_tTKhadamatXKala_Delete"), QStringLiteral("_tTKhadamatXKala_Insert")});
    const struct {
        const char *what;
        QString typed;  // the combo's text when Save is pressed
        QString stored;
    } cases[] = {
        {"a request type chosen", QStringLiteral("خدمات تعميراتي"), QStringLiteral("4.111")},
        {"a text that matches no type", QStringLiteral("نوعي كه نيست"), QStringLiteral("0")},
        {"nothing chosen", QString(), QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        spy.clear();
        showRow(dv(), key("40.101"));
        press(dv(), CmdEdit);
        choose(w.dcbNoeDarkhastDededizer, c.typed);
        press(dv(), CmdSave);
        EXPECT_EQ(spy.calls(), (QStringList{QStringLiteral("_tTKhadamatXKala_Delete|2.101|40.101"),
                                            QStringLiteral("_tTKhadamatXKala_Insert|0.111|") + c.stored +
                                                QStringLiteral("|2.101|40.101")}));
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101"))),
                  c.stored);
        EXPECT_EQ(w.dcbNoeDarkhastDededizer->Text(), c.stored == u"4.111" ? c.typed : QString());
    }
    // A new goods item gets its link when it is saved.
    spy.clear();
    typeNewGoods(QStringLiteral("5550002"), QStringLiteral("واشر آزمايشي"), kGroup, kKind);
    choose(w.dcbNoeDarkhastDededizer, QStringLiteral("خريد قطعات يدكي"));
    press(dv(), CmdSave);
    const QString made = field("KalaSN");
    EXPECT_NE(made, QStringLiteral("0.101"));
    EXPECT_EQ(spy.calls(), (QStringList{QStringLiteral("_tTKhadamatXKala_Delete|2.101|") + made,
                                        QStringLiteral("_tTKhadamatXKala_Insert|0.111|2.111|2.101|") + made}));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// The save writes the goods item in the warehouse file and its request type in the procurement
// file, and reads the session's temporary file. Under a file-size limit swept from 16 to 384 KiB
// by steps of 16 KiB (past the -wal ends and the temporary file's), each Save is stored whole (name and type, as a program that opens the folder now reads them)
// or refused with nothing of it stored; after a refusal the clerk's Abort shows the row as stored.
TEST_F(frmaKalaTest, ASaveUnderAFileSizeLimitIsStoredWholeOrNotAtAll)
{
    frmaKala &w = openScreen();
    const auto stored = [&]() -> QString {
        const std::shared_ptr<datalib::Connection> other = open("Vemak");
        return other->scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 40.101")).toString() + u'|' +
               dbvalue::toText(other->scalar(QStringLiteral("SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101")));
    };
    const struct {
        QString typed;
        QString stored;
    } types[] = {{QStringLiteral("خدمات تعميراتي"), QStringLiteral("4.111")}, {QStringLiteral("خريد قطعات يدكي"), QStringLiteral("2.111")}};
    int refused = 0;
    int saved = 0;
    QString before = stored();
    for (int step = 0; step < 24; ++step) {
        const QString name = QStringLiteral("بلبرينگ آزمايشي %1").arg(step);
        const auto &type = types[step % 2];
        showRow(dv(), key("40.101"));
        press(dv(), CmdEdit);
        retype(w.txtDsc, name);
        choose(w.dcbNoeDarkhastDededizer, type.typed);
        const qint64 limit = (step + 1) * 16 * 1024;
        boxes.clear();
        {
            FileSizeLimit limited(limit);
            ASSERT_TRUE(limited.isSet());
            press(dv(), CmdSave);
        }
        const QString after = stored();
        SCOPED_TRACE("limit " + std::to_string(limit) + ": " + boxes.texts().join(u'|').toStdString());
        // What failed after a stored save is told as such (the audit line).
        if (boxes.shown().isEmpty() || boxes.texts().join(u'|').startsWith(QStringLiteral("اين تغيير ذخيره شد"))) {
            EXPECT_EQ(after, name + u'|' + type.stored);
            ++saved;
        } else {
            EXPECT_EQ(after, before) << "told not stored";
            EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("نشد")));
            ++refused;
            press(dv(), CmdAbort);
            EXPECT_EQ(field("Dsc") + u'|' + dbvalue::toText(scalar(QStringLiteral(
                                                  "SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101"))),
                      before);
        }
        before = after;
    }
    EXPECT_GT(refused, 0) << "the lowest limits refuse";
    EXPECT_GT(saved, 0) << "the highest store";
}

// The disk full from the moment the goods save has committed (the file layer's full disk,
// injected at the view's report of the write): the audit line that follows is refused. The
// clerk reads that the save is stored and that its line was not written, never that the save
// was not stored; the window has left editing showing the new name and request type, which a
// new program reads; and no later command writes the lost line.
class frmaKalaClosedDiskTest : public frmaKalaTest {
protected:
    ClosedDisk disk;
};

TEST_F(frmaKalaClosedDiskTest, ASaveStoredIsToldStoredWhenItsAuditLineFindsTheDiskFull)
{
    frmaKala &w = openScreen();
    const qsizetype lines = logLines(QStringLiteral("aKala")).size();
    const QMetaObject::Connection filling = QObject::connect(
        &dv(), &dataview::CXDataView::AfterSPExecute, &dv(), [] { ClosedDisk::setFull(true); }, Qt::DirectConnection);
    showRow(dv(), key("40.101"));
    press(dv(), CmdEdit);
    retype(w.txtDsc, QStringLiteral("بلبرينگ ثبت شده"));
    choose(w.dcbNoeDarkhastDededizer, QStringLiteral("خدمات تعميراتي"));
    boxes.clear();
    press(dv(), CmdSave);
    ClosedDisk::setFull(false);
    QObject::disconnect(filling);

    ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    const QString told = boxes.texts().constFirst();
    EXPECT_TRUE(told.startsWith(QStringLiteral("اين تغيير ذخيره شد؛ آن را دوباره وارد نكنيد."))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("خط گزارش تغييرات در «گزارش كار سيستم وماک» نوشته نشد: ديسك پوشه داده ها"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("پر است"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("ذخيره نشد"))) << told.toStdString();
    EXPECT_EQ(dv().State(), 0);
    EXPECT_EQ(field("Dsc"), QStringLiteral("بلبرينگ ثبت شده"));
    EXPECT_EQ(w.dcbNoeDarkhastDededizer->Text(), QStringLiteral("خدمات تعميراتي"));
    const std::shared_ptr<datalib::Connection> other = open("Vemak");
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 40.101")).toString(), QStringLiteral("بلبرينگ ثبت شده"));
    EXPECT_EQ(dbvalue::toText(other->scalar(QStringLiteral("SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101"))),
              QStringLiteral("4.111"));
    EXPECT_EQ(logLines(QStringLiteral("aKala")).size(), lines);

    // Edit and Abort write nothing; the next save with room logs its own line.
    press(dv(), CmdEdit);
    press(dv(), CmdAbort);
    EXPECT_EQ(logLines(QStringLiteral("aKala")).size(), lines);
    press(dv(), CmdEdit);
    retype(w.txtDsc, QStringLiteral("بلبرينگ دوم"));
    boxes.clear();
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(logLines(QStringLiteral("aKala")).size(), lines + 1);
}

// The goods window on a real small disk (a 12 MiB tmpfs mounted over the data folder) or
// under a file-size limit, its save swept over the room left: at every step what the window
// says matches what a program that opens the folder now reads. Stored: no refusal, the
// window out of edit showing the new name. Not stored: a refusal, and after Abort the row as
// it was. What failed after a stored save may be told, never as the save's refusal.
class frmaKalaSmallDiskTest : public OnSmallDisk<frmaKalaTest> {
protected:
    struct Sweep {
        int steps = 0;
        int matches = 0;
        int stored = 0;
        int refused = 0;
        int toldAfter = 0;  // stored, and something after it told
    };

    // One save at each step, `limit` setting the step up around the Save press.
    Sweep sweep(const QList<qint64> &steps, const std::function<void(qint64, const std::function<void()> &)> &limit)
    {
        frmaKala &w = *screen;
        const struct {
            QString typed;
            QString stored;
        } types[] = {{QStringLiteral("خدمات تعميراتي"), QStringLiteral("4.111")}, {QStringLiteral("خريد قطعات يدكي"), QStringLiteral("2.111")}};
        const auto storedNow = [&]() -> QString {
            const std::shared_ptr<datalib::Connection> other = open("Vemak");
            return other->scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 40.101")).toString() + u'|' +
                   dbvalue::toText(other->scalar(QStringLiteral("SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101")));
        };
        Sweep out;
        QString before = storedNow();
        for (int i = 0; i < steps.size(); ++i) {
            const QString name = QStringLiteral("بلبرينگ آزمايشي %1").arg(++m_saves);
            const auto &type = types[m_saves % 2];
            showRow(dv(), key("40.101"));
            press(dv(), CmdEdit);
            retype(w.txtDsc, name);
            choose(w.dcbNoeDarkhastDededizer, type.typed);
            boxes.clear();
            limit(steps[i], [&] { press(dv(), CmdSave); });
            const QString told = boxes.texts().join(u'|');
            const int state = dv().State();
            const QString shown = field("Dsc");
            const QString after = storedNow();
            const bool refusal = told.contains(QStringLiteral("ذخيره نشد")) || told.contains(QStringLiteral("و اين كار انجام نشد"));
            bool match = false;
            if (after == name + u'|' + type.stored) {
                ++out.stored;
                out.toldAfter += !told.isEmpty();
                match = !refusal && (told.isEmpty() || told.contains(QStringLiteral("اين تغيير ذخيره شد"))) && state == 0 && shown == name;
            } else {
                ++out.refused;
                press(dv(), CmdAbort);
                match = refusal && after == before && field("Dsc") + u'|' + dbvalue::toText(scalar(QStringLiteral(
                                                                      "SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101"))) == before;
            }
            ++out.steps;
            out.matches += match;
            EXPECT_TRUE(match) << "step " << steps[i] << ": stored " << after.toStdString() << ", window in state " << state
                               << " showing " << shown.toStdString() << ", told " << told.toStdString();
            if (qEnvironmentVariableIsSet("VEMAK_GOODS_SWEEP_TRACE"))
                std::printf("%lld\t%s\t%s\t%s\n", static_cast<long long>(steps[i]), match ? "match" : "MISMATCH",
                            after == before ? "not stored" : "stored", told.toUtf8().constData());
            before = after;
        }
        return out;
    }

    int m_saves = 0;
};

// 0 to 64 KiB left by steps of 4 KiB, once; by hand (VEMAK_GOODS_SWEEP=rounds) by steps of
// 2 KiB (the tmpfs keeps 4 KiB blocks: a step between two leaves the lower) each round, then
// the file-size limit swept by steps of 2 KiB from 16 KiB below to 48 KiB past the end of
// the larger -wal the save writes, as it stands at the step, each round.
TEST_F(frmaKalaSmallDiskTest, TheWindowSaysWhatANewProgramReadsAtEveryRoomLeft)
{
    if (!disk->isMounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << disk->error().toStdString();
    const int rounds = qEnvironmentVariableIntValue("VEMAK_GOODS_SWEEP");
    openScreen();
    QList<qint64> left;
    for (qint64 k = 0; k <= 64; k += rounds > 0 ? 2 : 4)
        left << k * 1024;
    for (int round = 0; round < std::max(rounds, 1); ++round) {
        const Sweep full = sweep(left, [&](qint64 room, const std::function<void()> &save) {
            EXPECT_TRUE(disk->leave(room)) << "room " << room;
            save();
            disk->empty();
        });
        EXPECT_GT(full.refused, 0) << "the fullest disk refuses";
        EXPECT_GT(full.stored, 0) << "the emptiest stores";
        if (rounds > 0)
            std::printf("full disk, round %d: %d steps, %d matches, %d stored (%d told of a later step), %d refused\n", round + 1,
                        full.steps, full.matches, full.stored, full.toldAfter, full.refused);
    }
    if (rounds <= 0)
        return;
    QList<qint64> past;
    for (qint64 k = -16; k <= 48; k += 2)
        past << k * 1024;
    // The limit is the process's, for every file: the larger -wal reaches it first.
    const auto largestWal = [&] {
        qint64 largest = 0;
        for (const char *file : {"Vemak.sqlite-wal", "Dededizer.sqlite-wal"})
            largest = std::max(largest, QFileInfo(QDir(folder.path()).filePath(QString::fromLatin1(file))).size());
        return largest;
    };
    for (int round = 0; round < rounds; ++round) {
        const Sweep limited = sweep(past, [&](qint64 beyond, const std::function<void()> &save) {
            FileSizeLimit under(std::max<qint64>(0, largestWal() + beyond));
            EXPECT_TRUE(under.isSet());
            save();
        });
        std::printf("file-size limit, round %d: %d steps, %d matches, %d stored (%d told of a later step), %d refused\n", round + 1,
                    limited.steps, limited.matches, limited.stored, limited.toldAfter, limited.refused);
    }
}

TEST_F(frmaKalaTest, DeleteRemovesTheLinkWithTheKeysTakenBeforeAndLogsTheDelete)
{
    frmaKala &w = openScreen();
    const QVariant goods = unusedGoodsWithLink();
    ASSERT_FALSE(dbvalue::isNull(goods));
    const QString kala = dbvalue::toText(goods);
    const QString group = dbvalue::toText(scalar(QStringLiteral("SELECT GorooheKalaID FROM aKala WHERE KalaSN = ?"), {goods}));
    ProcedureSpy spy({QStringLiteral("_tTKhadamatXKala_Delete"), QStringLiteral("_tTKhadamatXKala_Insert")});
    showRow(dv(), goods);
    const QString image = basedata::logImage(dv(), frmaKala::kLogFieldNames);
    boxes.answer(os::MbResultYes);
    press(dv(), CmdDelete);
    ASSERT_EQ(boxes.shown().size(), 1) << "only the delete question";
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("آيا ركورد جاري حذف گردد؟"));
    EXPECT_EQ(goodsCount(QStringLiteral("KalaSN = ") + kala), 0);
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("_tTKhadamatXKala_Delete|") + group + u'|' + kala});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Dededizer..tTKhadamatXKala WHERE KalaID = ?"), {goods}).toInt(), 0);
    const QList<QStringList> lines = logLines(QStringLiteral("aKala"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], (QStringList{QStringLiteral("3"), QStringLiteral("aKala"), QStringLiteral("0"), frmaKala::kLogFieldNames,
                                     image, QString()}));
    (void)w;
}

// Another clerk sets, changes or removes the request type of the goods item A's screen shows,
// between A's read and A's save or delete: A's whole write is refused with the changed-row
// message once, the other clerk's link stays, the goods row keeps what was stored, nothing
// is logged, and the screen shows the type that stands (a second save goes through over it).
TEST_F(frmaKalaTest, AnotherClerksRequestTypeStaysAndTheGoodsWriteIsRefused)
{
    frmaKala &w = openScreen();
    const QString kalaLinkDsc = dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 40.101")));
    const QVariant kalaLinkFree = unusedGoodsWithLink();
    ASSERT_FALSE(dbvalue::isNull(kalaLinkFree));
    const struct {
        const char *what;
        bool remove;         // A deletes the goods item, else A edits its name and type
        const char *before;  // the type A's screen reads; nullptr: no link
        const char *theirs;  // the type B leaves; nullptr: B removes the link
        bool clerk;          // false: no second clerk
    } cases[] = {
        {"save, B sets another type", false, "2.111", "5.111", true},
        {"save, B removes the type", false, "2.111", nullptr, true},
        {"save, B sets a type where there was none", false, nullptr, "5.111", true},
        {"save, no second clerk", false, "2.111", nullptr, false},
        {"delete, B sets another type", true, "2.111", "5.111", true},
        {"delete, B removes the type", true, "2.111", nullptr, true},
        {"delete, B sets a type where there was none", true, nullptr, "5.111", true},
        {"delete, no second clerk", true, "2.111", nullptr, false},
    };
    SecondClerk b(folder.server());
    const QString kalaLinkType = QStringLiteral("SELECT TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = ?");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QVariant goods = c.remove ? kalaLinkFree : key("40.101");
        const QVariant group = scalar(QStringLiteral("SELECT GorooheKalaID FROM aKala WHERE KalaSN = ?"), {goods});
        warehouse().Execute(QStringLiteral("DELETE FROM Dededizer..tTKhadamatXKala WHERE KalaID = ? "
                                           "OR TKhadamatXKalaSN IN (980.111, 981.111)"),
                            {goods});
        if (c.before)
            warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tTKhadamatXKala (TKhadamatXKalaSN, TKhadamatID, "
                                               "GorooheKalaID, KalaID) VALUES (980.111, ?, ?, ?)"),
                                {key(c.before), group, goods});
        warehouse().Execute(QStringLiteral("DELETE FROM aLogs WHERE TableName = 'aKala'"));
        boxes.clear();
        const auto aReads = [&] {
            showRow(dv(), key("1.101"));  // so that A reads the goods item's link as set above
            showRow(dv(), goods);
            if (c.remove)
                return;
            press(dv(), CmdEdit);
            retype(w.txtDsc, QStringLiteral("نام تازه الف"));
            choose(w.dcbNoeDarkhastDededizer, QStringLiteral("خدمات تعميراتي"));  // 4.111
        };
        const auto aWrites = [&] {
            if (c.remove)
                boxes.answer(os::MbResultYes);
            press(dv(), c.remove ? CmdDelete : CmdSave);
        };
        const auto bChanges = [&](datalib::Connection &db) {
            if (!c.theirs)
                db.Execute(QStringLiteral("DELETE FROM Dededizer..tTKhadamatXKala WHERE KalaID = ?"), {goods});
            else if (c.before)
                db.Execute(QStringLiteral("UPDATE Dededizer..tTKhadamatXKala SET TKhadamatID = ? WHERE KalaID = ?"),
                           {key(c.theirs), goods});
            else
                db.Execute(QStringLiteral("INSERT INTO Dededizer..tTKhadamatXKala (TKhadamatXKalaSN, TKhadamatID, "
                                          "GorooheKalaID, KalaID) VALUES (981.111, ?, ?, ?)"),
                           {key(c.theirs), group, goods});
        };
        if (c.clerk)
            readChangeSave(b, aReads, bChanges, aWrites);
        else {
            aReads();
            aWrites();
        }

        const QString stored = dbvalue::toText(scalar(kalaLinkType, {goods}));
        if (!c.clerk) {
            EXPECT_EQ(boxes.shown().size(), c.remove ? 1 : 0) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(logLines(QStringLiteral("aKala")).size(), 1);
            if (c.remove) {
                EXPECT_EQ(goodsCount(QStringLiteral("KalaSN = ") + dbvalue::toText(goods)), 0);
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Dededizer..tTKhadamatXKala WHERE KalaID = ?"), {goods}).toInt(), 0);
            } else {
                EXPECT_EQ(stored, QStringLiteral("4.111"));
                EXPECT_EQ(field("Dsc"), QStringLiteral("نام تازه الف"));
            }
            continue;
        }
        // Refused once; B's link and the goods row as they were.
        QStringList kalaLinkTold{datalib::kStaleRowMessage};
        if (c.remove)
            kalaLinkTold.prepend(QStringLiteral("آيا ركورد جاري حذف گردد؟"));
        EXPECT_EQ(boxes.texts(), kalaLinkTold);
        EXPECT_EQ(stored, c.theirs ? QString::fromLatin1(c.theirs) : QString());
        EXPECT_EQ(goodsCount(QStringLiteral("KalaSN = ") + dbvalue::toText(goods)), 1);
        EXPECT_TRUE(logLines(QStringLiteral("aKala")).isEmpty());
        const QString theirsShown = c.theirs ? QStringLiteral("خريد خارجي") : QString();  // 5.111
        EXPECT_EQ(w.dcbNoeDarkhastDededizer->Text(), theirsShown);
        if (c.remove) {
            EXPECT_EQ(dv().State(), 0);
            continue;
        }
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 40.101"))), kalaLinkDsc);
        EXPECT_EQ(dv().State(), 2);
        if (dv().State() != 2)
            continue;
        // Saved again over what now stands: B's type is the one shown, and so the one kept.
        press(dv(), CmdSave);
        EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dv().State(), 0);
        EXPECT_EQ(dbvalue::toText(scalar(kalaLinkType, {goods})), c.theirs ? QString::fromLatin1(c.theirs) : QStringLiteral("0"));
    }
}

// ------------------------------------------------------------------ the audit

TEST_F(frmaKalaTest, EachWriteLogsOneLineWithItsFieldsInOrder)
{
    frmaKala &w = openScreen();
    const QStringList names = frmaKala::kLogFieldNames.split(QStringLiteral("<~>"), Qt::SkipEmptyParts);
    ASSERT_EQ(names.size(), 13);
    auto items = [](const QString &image) { return image.split(QStringLiteral("<~>")); };

    // New and Save: an insert line without old values.
    typeNewGoods(QStringLiteral("5550003"), QStringLiteral("مهره آزمايشي"), kGroup, kKind);
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    const QString made = field("KalaSN");
    QList<QStringList> lines = logLines(QStringLiteral("aKala"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].mid(0, 4), (QStringList{QStringLiteral("1"), QStringLiteral("aKala"), QStringLiteral("0"), frmaKala::kLogFieldNames}));
    EXPECT_EQ(lines[0][4], QString());
    EXPECT_EQ(items(lines[0][5]),
              (QStringList{made, QStringLiteral("5550003"), QStringLiteral("مهره آزمايشي"), QString(), QStringLiteral("1.101"),
                           QStringLiteral("2.101"), QStringLiteral("2.101"), QString(), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QString()}));

    // Edit and Save: an update line with both images of thirteen values.
    press(dv(), CmdEdit);
    typeInto(w.txtMoshakhasat, QStringLiteral("Test nut"));
    clickOption(w.opnVaziyat2);
    press(dv(), CmdSave);
    lines = logLines(QStringLiteral("aKala"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1][0], QStringLiteral("2"));
    const QStringList before = items(lines[1][4]);
    const QStringList after = items(lines[1][5]);
    ASSERT_EQ(before.size(), 14);  // thirteen values, each followed by the separator
    ASSERT_EQ(after.size(), 14);
    EXPECT_EQ(before[0], made);
    EXPECT_EQ(after[0], made);
    EXPECT_EQ(before[3], QString());
    EXPECT_EQ(after[3], QStringLiteral("Test nut"));
    EXPECT_EQ(before[10], QStringLiteral("1"));
    EXPECT_EQ(after[10], QStringLiteral("2"));

    // Edit then Abort, Print-free commands and a refused save log nothing.
    press(dv(), CmdEdit);
    press(dv(), CmdAbort);
    press(dv(), CmdEdit);
    retype(w.txtKalaCode, QStringLiteral("55500030001"));
    press(dv(), CmdSave);
    press(dv(), CmdAbort);
    EXPECT_EQ(logLines(QStringLiteral("aKala")).size(), 2);
}

// ------------------------------------------------------------------ the rest

TEST_F(frmaKalaTest, HelpExportUnloadAndTheScreensOwnTexts)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    frmaKala &w = openScreen();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\Kala.htm")});

    core::GridExportRequest asked;
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.form, &w);
    EXPECT_EQ(asked.grid, static_cast<QAbstractItemView *>(dv().FlexGrid()->tableView()));
    EXPECT_EQ(asked.rows, dv().FlexGrid()->Rows());
    EXPECT_EQ(asked.cols, dv().FlexGrid()->Cols());
    EXPECT_EQ(asked.style, 1);
    EXPECT_EQ(asked.sheetName, QString());

    // The screen's texts are the corpus entries of frmaKala.
    QStringList own;
    for (const test::CorpusEntry &e : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner == u"frmaKala")
            own << e.text;
    }
    EXPECT_TRUE(own.contains(dv().SQLWhere()));
    EXPECT_TRUE(own.contains(datalib::componentBinding(w.dcbNoeDarkhastDededizer)->sql));

    w.close();
    EXPECT_FALSE(datalib::componentBinding(w.dcbNoeDarkhastDededizer)) << "closing unbinds the request types";
    EXPECT_EQ(w.DV_aKala(), nullptr);
}

}  // namespace

namespace {

// The goods screens answer to the names the menu items open them by, so the items are on.
TEST_F(frmaKalaTest, TheScreensAreRegisteredAndTheirMenuItemsAreOn)
{
    const struct {
        const char *item;
        const char *screen;
    } cases[] = {{"mnuakala", "frmaKala"}, {"Mnu_aKala_Amval", "frmaKalaAmval"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const core::ScreenClass *cls = core::screenClass(QString::fromLatin1(c.screen));
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->placement, core::ScreenPlacement::MdiChild);
        std::unique_ptr<QWidget> made(core::createScreen(QString::fromLatin1(c.screen)));
        EXPECT_EQ(core::screenClassName(made.get()), QString::fromLatin1(c.screen));
        EXPECT_FALSE(core::isScreenLoaded(made.get())) << "made, not loaded";
        const mainwindow::MenuEntry *entry = mainwindow::menuEntry(QString::fromLatin1(c.item));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(mainwindow::isCommandAvailable(*entry));
    }
    core::clearScreenRegistry();
    EXPECT_FALSE(mainwindow::isCommandAvailable(*mainwindow::menuEntry(QStringLiteral("mnuakala"))));
}

// The two goods windows caption their option frames each in its own words, blanks kept, and
// offer their own laboratory choices; the other options read alike in both.
TEST_F(frmaKalaTest, EachGoodsWindowCaptionsItsOptionFramesInItsOwnWords)
{
    const struct {
        const char *screen;
        std::vector<const char *> frames;
        std::vector<const char *> laboratory;
    } cases[] = {
        {"frmaKala",
         {" نوع عمليات ", " نوع خريد ", " وضعيت ", " ريالي ", " آزمايشگاه ", " اموالي "},
         {"اختياري", " اجباري"}},
        {"frmaKalaAmval",
         {"نوع عمليات", "منبع تهيه", "وضعيت", "ريالي", "آزمايشگاه", "اموالي"},
         {"اختياري", " اجباري وزن تقريبي", "اجباري درجه خلوص"}},
    };
    auto texts = [](const std::vector<const char *> &list) {
        QStringList out;
        for (const char *t : list)
            out << QString::fromUtf8(t);
        return out;
    };
    auto options = [](QGroupBox *frame) {
        QStringList out;
        for (QRadioButton *o : frame->findChildren<QRadioButton *>())
            out << o->objectName() + u'=' + o->text();
        return out;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        std::unique_ptr<QWidget> made(core::createScreen(QString::fromLatin1(c.screen)));
        auto *w = dynamic_cast<basedata::GoodsWindow *>(made.get());
        ASSERT_NE(w, nullptr);
        QStringList frames;
        for (QGroupBox *f : {w->fraNoeAmaliat, w->FraManbaeTahiyeh, w->fraVaziyat, w->frmSt3, w->frmAzmayesh, w->frmAmval})
            frames << f->title();
        EXPECT_EQ(frames, texts(c.frames));

        QStringList laboratory;
        for (int i = 1; QRadioButton *o = w->findChild<QRadioButton *>(QStringLiteral("opnAzmayesh%1").arg(i)); ++i) {
            EXPECT_EQ(o->parentWidget(), w->frmAzmayesh);
            laboratory << o->text();
        }
        EXPECT_EQ(laboratory, texts(c.laboratory));

        EXPECT_EQ(options(w->fraNoeAmaliat), (QStringList{QStringLiteral("opnNoeAmaliat0=عادي"),
                                                          QStringLiteral("opnNoeAmaliat1=براساس تاريخ مصرف")}));
        EXPECT_EQ(options(w->FraManbaeTahiyeh),
                  (QStringList{QStringLiteral("opnManbaeTahiyeh1=داخلي"), QStringLiteral("opnManbaeTahiyeh2=خارجي"),
                               QStringLiteral("opnManbaeTahiyeh3=هر دو")}));
        EXPECT_EQ(options(w->fraVaziyat),
                  (QStringList{QStringLiteral("opnVaziyat1=فعال"), QStringLiteral("opnVaziyat2=غير فعال موقت"),
                               QStringLiteral("opnVaziyat3=غير فعال نهايي")}));
        EXPECT_EQ(options(w->frmSt3), (QStringList{QStringLiteral("Option2=خير"), QStringLiteral("Option1=بله")}));
        EXPECT_EQ(options(w->frmAmval), (QStringList{QStringLiteral("OptNo=خير"), QStringLiteral("OptYes=بله")}));
    }
}

}  // namespace

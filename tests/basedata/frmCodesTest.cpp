// The base-information screen driven offscreen as a user drives it, on a copy of the demo
// folder: the catalogue of the eleven tab codes, the tabs a main tab opens on, the refused
// tab change while a row is edited, Unqstr and the audit line of each write, the warehouse
// code, the counterparty's users and finance-code rule, the value-centre look-up, export,
// help and the contractor button.

#include "BaseInfoFixture.h"

#include "basedata/NormalizeText.h"
#include "basedata/frmCodes.h"
#include "core/ui/FormHelpers.h"
#include "mainwindow/MenuTree.h"
#include "platform/datalib/ui/SystemObject.h"
#include "support/db/ClosedDisk.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace vemak;
using namespace vemak::test;
using basedata::frmCodes;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// When a column shows: the key with the session option, never, always, or with all rights
// on the access name of the column (the administrator has them).
enum class Shown { Key, Never, Always, AllRights };

struct ExpectedField {
    const char *name;
    const char *caption;  // nullptr: none declared for the table
    bool disabled;        // the kind closes the column to editing
    Shown shown;
};

struct ExpectedTab {
    int code;
    std::vector<ExpectedField> fields;
};

// The catalogue as the screen's description gives it.
const ExpectedTab kCatalogue[] = {
    {0, {
        {"KalaSN", nullptr, false, Shown::Key},
        {"KalaCode", "كد كالا", false, Shown::Always},
        {"Dsc", "شرح كالا", false, Shown::Always},
        {"VahedeSanjeshID", "كد واحدسنجش", false, Shown::Always},
        {"GorooheKalaID", "كد گروه كالا", false, Shown::Always},
        {"NoeKalaID", "كد نوع كالا", false, Shown::Always},
        {"NoeMahsoolID", nullptr, false, Shown::Always},
        {"NoeAmaliat", "نوع عمليات", false, Shown::Always},
        {"Moshakhasat", "نام لاتين", false, Shown::Always},
        {"ManbaeTahiyeh", "نوع خريد", false, Shown::Always},
        {"IsActive", "فعال بودن", false, Shown::Always},
        {"st1", "اموالي", false, Shown::Always},
        {"st2", "كد اموال", false, Shown::Always},
        {"DateEjad", "تاريخ ايجاد", true, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
        {"UserID_Name", "ثبت كننده", false, Shown::AllRights},
    }},
    {1, {
        {"GorooheKalaSN", nullptr, false, Shown::Key},
        {"GorooheKalaCode", "كد گروه كالا", false, Shown::Always},
        {"Dsc", "گروه كالا", false, Shown::Always},
        {"GrpKalaAccDetails", "تفصيلي - جامع مالي", false, Shown::Always},
        {"ACC_DET_CODE2", "شرح کد تفصيلي جامع مالي", true, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
        {"ICINO", "ICINO", false, Shown::Always},
    }},
    {2, {
        {"NoeKalaSN", nullptr, false, Shown::Key},
        {"NoeKalaCode", "كد نوع كالا", false, Shown::Always},
        {"Dsc", "نوع كالا", false, Shown::Always},
        {"NoeKalaType", "ماهيت نوع کالا", false, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
    }},
    {3, {
        {"NoeMahsoolSN", nullptr, false, Shown::Key},
        {"NoeMahsoolCode", "كد نوع محصول", false, Shown::Always},
        {"Dsc", "نوع محصول", false, Shown::Always},
        {"NoeMahsoolAccDetails", "تفصيلي - جامع مالي", false, Shown::Always},
        {"ACC_DET_CODE2", "شرح کد تفصيلي جامع مالي", true, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
    }},
    {4, {
        {"VahedeSanjeshSN", nullptr, false, Shown::Key},
        {"VahedeSanjeshCode", "كد واحدسنجش", false, Shown::Always},
        {"Dsc", "واحد سنجش", false, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
    }},
    {5, {
        {"SefareshParamSN", nullptr, false, Shown::Key},
        {"KalaID", "كد كالا", false, Shown::Always},
        {"KalaID2", nullptr, false, Shown::Always},
        {"SefareshDate", "تاريخ", false, Shown::Always},
        {"Etminan", "ذخيره اطمينان", false, Shown::Always},
        {"MojoodiMin", "حداقل موجودي", false, Shown::Always},
        {"SefareshPoint", "نقطه سفارش", false, Shown::Always},
        {"MojoodiMax", "حداكثر موجودي", false, Shown::Always},
        {"SefareshOpt", "مقدار سفارش", false, Shown::Always},
    }},
    {16, {
        {"VemakSN", nullptr, false, Shown::Key},
        {"VemakCode", "كد وماک", true, Shown::Always},
        {"Dsc", "نام وماک", true, Shown::Always},
        {"Identifier", "كد شناسه وماک", true, Shown::Never},
        {"Address", "آدرس", true, Shown::Always},
        {"TarafeSanadID", nullptr, false, Shown::Always},
        {"InvAccDetails", "تفصيلي - جامع مالي", false, Shown::Always},
        {"ACC_DET_CODE2", "شرح کد تفصيلي جامع مالي", true, Shown::Always},
        {"IsActive", "فعال", true, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
    }},
    {17, {
        {"NoeVemakSN", nullptr, false, Shown::Key},
        {"NoeVemakCode", "كد نوع وماک", false, Shown::Always},
        {"Dsc", "نوع وماک", false, Shown::Always},
        {"InvTypeAccDetails", "تفصيلي - جامع مالي", false, Shown::Always},
        {"ACC_DET_CODE2", "شرح کد تفصيلي جامع مالي", true, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
        {"KalaCheck", "كنترل كالا", false, Shown::Always},
    }},
    {18, {
        {"NoeZayeatSN", nullptr, false, Shown::Key},
        {"NoeZayeatCode", "كد نوع ضايعات", false, Shown::Always},
        {"Dsc", "نوع ضايعات", false, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
    }},
    {32, {
        {"TarafeSanadSN", nullptr, false, Shown::Key},
        {"TarafeSanadCode", "كد طرف حساب", false, Shown::Always},
        {"Dsc", "طرف حساب", false, Shown::Always},
        {"IsVahedeSherkat", "واحد شركت", false, Shown::Always},
        {"IsForooshandeh", "فروشنده", false, Shown::Always},
        {"IsTabadol", "طرف تبادل", false, Shown::Always},
        {"IsMoshtari", "مشتري", false, Shown::Always},
        {"ISForExport", "صادراتي", false, Shown::Always},
        {"IsProjeh", "فعال", false, Shown::Always},
        {"NoeVahedID", "كد نوع واحدشركت", false, Shown::Always},
        {"AgentCode", "کدمعين", false, Shown::Always},
        {"ACC_DET_CODE", "کد تفصيلي", false, Shown::Always},
        {"ACC_DET_CODE2", "شرح کد تفصيلي", true, Shown::Always},
        {"Cost_CODE", "کد مرکز ارزش", false, Shown::Always},
        {"PartyAccDetails", "تفصيلي - جامع مالي", false, Shown::Always},
        {"ACC_DET_CODE3", "شرح کد تفصيلي جامع مالي", true, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
        {"AddressDaftar", "آدرس دفتر", false, Shown::Always},
        {"AddressKarkhaneh", "آدرس كارخانه", false, Shown::Always},
        {"Masool", "مسئول", false, Shown::Always},
        {"Telephone", "تلفن", false, Shown::Always},
        {"Fax", "فاكس", false, Shown::Always},
        {"Mobile", "همراه", false, Shown::Always},
        {"NationalId", "شناسه ملي", false, Shown::Always},
        {"RegistrationNo", "شماره ثبت", false, Shown::Always},
        {"EconomicCode", "کد اقتصادي", false, Shown::Always},
        {"IUserId", "ثبت كننده", false, Shown::AllRights},
        {"UUserId", "اصلاح كننده", false, Shown::AllRights},
    }},
    {33, {
        {"NoeVahedSN", nullptr, false, Shown::Key},
        {"NoeVahedCode", "كد نوع واحدشركت", false, Shown::Always},
        {"Dsc", "شرح واحدشركت", false, Shown::Always},
        {"Unqstr", nullptr, false, Shown::Never},
    }},
};

class frmCodesTest : public BaseInfoScreenTest {
protected:
    void TearDown() override
    {
        screen.reset();
        BaseInfoScreenTest::TearDown();
    }
    frmCodes &openScreen()
    {
        screen.reset(static_cast<frmCodes *>(core::createScreen(QStringLiteral("frmCodes"))));
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        core::loadScreen(screen.get());
        screen->show();
        QApplication::processEvents();
        return *screen;
    }
    dataview::CXDataView &dv() { return *screen->DataView(); }
    datalib::FlexGrid &grid() { return *dv().FlexGrid(); }
    datalib::DvField &field(const char *name) { return dv().Fields()(QString::fromLatin1(name)); }
    QString value(const char *name) { return dbvalue::toText(field(name).Value()); }
    // Opens a tab code as a user: the main tab, then the sub-tab.
    void goTo(int code)
    {
        clickTab(screen->sstBase, code / 16);
        QTabWidget *sub = code < 16 ? screen->sstKala : code < 32 ? screen->sstVemak : screen->sstTarafeSanad;
        clickTab(sub, code % 16);
        ASSERT_EQ(screen->CurrentTabCode(), code);
    }
    int count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toInt(); }

    std::unique_ptr<frmCodes> screen;
};

const char *tableOf(int code)
{
    switch (code) {
    case 0: return "aKala";
    case 1: return "aGorooheKala";
    case 2: return "aNoeKala";
    case 3: return "aNoeMahsool";
    case 4: return "aVahedeSanjesh";
    case 5: return "aSefareshParam";
    case 16: return "aVemak";
    case 17: return "aNoeVemak";
    case 18: return "aNoeZayeat";
    case 32: return "aTarafeSanad";
    default: return "aNoeVahed";
    }
}

// ------------------------------------------------------------------ the catalogue

TEST_F(frmCodesTest, EachTabCodeOpensItsTableWithItsMaskFieldsAndCaptions)
{
    frmCodes &w = openScreen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("اطلاعات پايه"));
    for (const ExpectedTab &tab : kCatalogue) {
        SCOPED_TRACE("tab code " + std::to_string(tab.code));
        goTo(tab.code);
        const bool readOnly = tab.code == 0 || tab.code == 5;
        EXPECT_EQ(dv().TableName(), QString::fromLatin1(tableOf(tab.code)));
        EXPECT_EQ(dv().AccessRight(), readOnly ? 8 : 15) << "the administrator's mask, or view only";
        EXPECT_TRUE(dv().EditInGrid());
        EXPECT_EQ(offered(dv(), CmdNew), !readOnly);
        ASSERT_EQ(dv().Fields().Count(), int(tab.fields.size()));
        for (int i = 0; i < int(tab.fields.size()); ++i) {
            const ExpectedField &e = tab.fields[size_t(i)];
            SCOPED_TRACE(e.name);
            datalib::DvField &f = dv().Fields()(i + 1);
            EXPECT_EQ(f.Name().toLower(), QString::fromLatin1(e.name).toLower());
            if (e.caption) {
                EXPECT_EQ(f.Caption(), QString::fromUtf8(e.caption));
            }
            const bool warehouseCode = tab.code == 16 && f.Name() == u"VemakCode";
            if (!warehouseCode) {
                EXPECT_EQ(f.kind().disabled, e.disabled);
            }
            // A look-up shows its text in a column of its own ("<table>_<field>"), a date or a
            // frame in "<field>_Text", the stored value hidden.
            bool visible = false;
            for (int col = 1; col < grid().Cols(); ++col) {
                const QString key = grid().ColKey(col);
                if (key.compare(f.Name(), Qt::CaseInsensitive) == 0 ||
                    key.endsWith(u'_' + f.Name(), Qt::CaseInsensitive) ||
                    key.compare(f.Name() + QStringLiteral("_Text"), Qt::CaseInsensitive) == 0)
                    visible = visible || !grid().ColHidden(col);
            }
            const bool hidden = e.shown == Shown::Never || e.shown == Shown::Key;  // gSNOption is 1 here
            EXPECT_EQ(visible, !hidden);
        }
        EXPECT_EQ(dv().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tableOf(tab.code))));
        EXPECT_GT(dv().DataRows(), 0);
        // The grid lies in the page of the sub-tab; the detail area shows on the goods page only.
        QTabWidget *sub = tab.code < 16 ? w.sstKala : tab.code < 32 ? w.sstVemak : w.sstTarafeSanad;
        EXPECT_EQ(w.picGrid->parentWidget(), sub->currentWidget());
        EXPECT_TRUE(w.picGrid->isVisible());
        EXPECT_EQ(w.picGridDtl->isVisible(), tab.code == 0);
        EXPECT_EQ(w.Command1->isVisible(), tab.code == 32);
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmCodesTest, TheAuditFieldListsOfTheTabs)
{
    const struct {
        int code;
        const char *list;
    } cases[] = {
        {1, "GorooheKalaSN<~>GorooheKalaCode<~>Dsc<~>ICINO<~>"},
        {2, "NoeKalaSN<~>NoeKalaCode<~>Dsc<~>"},
        {3, "NoeMahsoolSN<~>NoeMahsoolCode<~>Dsc<~>"},
        {4, "VahedeSanjeshSN<~>VahedeSanjeshCode<~>Dsc<~>"},
        {16, "VemakSN<~>VemakCode<~>Dsc<~>Identifier<~>Address"},
        {17, "NoeVemakSN<~>NoeVemakCode<~>Dsc<~>"},
        {18, "NoeZayeatSN<~>NoeZayeatCode<~>Dsc<~>"},
        {32, "TarafeSanadSN<~>TarafeSanadCode<~>Dsc<~>IsVahedeSherkat<~>IsForooshandeh<~>IsTabadol<~>IsMoshtari<~>IsProjeh<~>"
             "NoeVahedID<~>"},
        {33, "NoeVahedSN<~>NoeVahedCode<~>Dsc<~>"},
    };
    frmCodes &w = openScreen();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        goTo(c.code);
        EXPECT_EQ(w.LogFieldNames(), QString::fromLatin1(c.list));
        // The snapshot takes the same fields in the same form.
        QStringList values;
        for (const QString &name : w.LogFieldNames().split(QStringLiteral("<~>"), Qt::SkipEmptyParts))
            values << dbvalue::toText(dv().Fields()(name).Value());
        const QString expected = values.join(QStringLiteral("<~>")) + (c.code == 16 ? QString() : QStringLiteral("<~>"));
        EXPECT_EQ(w.BuildTabSnapshot(), expected);
    }
}

TEST_F(frmCodesTest, OpensOnTheCounterpartiesAndAMainTabOpensOnTheSubTabItStandsOn)
{
    frmCodes &w = openScreen();
    EXPECT_EQ(w.CurrentTabCode(), 32);
    EXPECT_EQ(w.sstBase->currentIndex(), 2);
    EXPECT_EQ(w.sstBase->tabText(0), QStringLiteral("كالا "));
    EXPECT_EQ(w.sstKala->tabText(5), QStringLiteral("پارامترهاي سفارش"));
    clickTab(w.sstBase, 0);
    EXPECT_EQ(w.CurrentTabCode(), 2) << "the goods kinds";
    clickTab(w.sstBase, 1);
    EXPECT_EQ(w.CurrentTabCode(), 17) << "the warehouse types";
    clickTab(w.sstVemak, 2);
    EXPECT_EQ(w.CurrentTabCode(), 18);
    clickTab(w.sstBase, 0);
    clickTab(w.sstKala, 4);
    clickTab(w.sstBase, 1);
    EXPECT_EQ(w.CurrentTabCode(), 18) << "a main tab keeps the sub-tab it was left on";
    clickTab(w.sstBase, 0);
    EXPECT_EQ(w.CurrentTabCode(), 4);

    // A click event whose previous tab is the current one changes nothing, not even a statement.
    const qint64 statements = warehouse().statementCount();
    w.HandleTabClick(w.sstKala, w.sstKala->currentIndex());
    EXPECT_EQ(w.CurrentTabCode(), 4);
    EXPECT_EQ(warehouse().statementCount(), statements);
}

TEST_F(frmCodesTest, ATabChangeWhileARowIsEditedSnapsBackOnceAndTheEditGoesOn)
{
    frmCodes &w = openScreen();
    const int row = gridRowOf(dv(), key("5.101"));
    ASSERT_TRUE(typeInCell(grid(), row, QStringLiteral("Masool"), QStringLiteral("رضا")));
    ASSERT_EQ(dv().State(), 2);

    const struct {
        QTabWidget *control;
        int index;
    } clicks[] = {{w.sstBase, 0}, {w.sstBase, 1}, {w.sstTarafeSanad, 1}};
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.control->objectName().toStdString() + " " + std::to_string(c.index));
        const int before = c.control->currentIndex();
        QSignalSpy changes(c.control, &QTabWidget::currentChanged);
        clickTab(c.control, c.index);
        EXPECT_EQ(changes.count(), 2) << "the click and its one undo";
        EXPECT_EQ(c.control->currentIndex(), before);
        EXPECT_EQ(w.CurrentTabCode(), 32);
        EXPECT_EQ(dv().TableName(), QStringLiteral("aTarafeSanad"));
        EXPECT_EQ(dv().State(), 2) << "the edit goes on";
        EXPECT_EQ(value("Masool"), QStringLiteral("رضا"));
    }
    press(dv(), CmdSave);
    EXPECT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Masool FROM aTarafeSanad WHERE TarafeSanadSN = 5.101"))),
              QStringLiteral("رضا"));
    clickTab(w.sstTarafeSanad, 1);
    EXPECT_EQ(w.CurrentTabCode(), 33) << "with the edit ended the change is made";
}

// Closing the screen while a row of a tab is new or edited: the question, and each answer as
// the user gives it.
TEST_F(frmCodesTest, ClosingWithARowNewOrEditedAsksYesSavesNoDropsCancelKeeps)
{
    const struct {
        bool newRow;       // else the unit 2.101 is edited
        const char *code;  // typed into the unit's code
        int answer;
        bool closes;
        bool stored;
    } cases[] = {
        {true, "91", os::MbResultYes, true, true},       {true, "91", os::MbResultNo, true, false},
        {true, "91", os::MbResultCancel, false, false},  {true, "نود", os::MbResultYes, false, false},
        {false, "91", os::MbResultYes, true, true},      {false, "91", os::MbResultNo, true, false},
        {false, "91", os::MbResultCancel, false, false}, {false, "نود", os::MbResultYes, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.newRow ? "new " : "edited ") + c.code + " " + std::to_string(c.answer));
        warehouse().Execute(QStringLiteral("UPDATE aVahedeSanjesh SET VahedeSanjeshCode = 2 WHERE VahedeSanjeshSN = 2.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aVahedeSanjesh WHERE VahedeSanjeshCode = 91"));
        frmCodes &w = openScreen();
        goTo(4);
        const int units = count(QStringLiteral("SELECT COUNT(*) FROM aVahedeSanjesh"));
        const int row = c.newRow ? entryRow(dv()) : gridRowOf(dv(), key("2.101"));
        ASSERT_TRUE(c.newRow ? typeInCell(grid(), row, QStringLiteral("VahedeSanjeshCode"), QString::fromUtf8(c.code))
                             : retypeCell(grid(), row, QStringLiteral("VahedeSanjeshCode"), QString::fromUtf8(c.code)));
        if (c.newRow) {
            ASSERT_TRUE(typeInCell(grid(), grid().Row(), QStringLiteral("Dsc"), QStringLiteral("دوجين")));
        }
        const int state = dv().State();
        ASSERT_EQ(state, c.newRow ? 1 : 2);
        boxes.clear();
        boxes.answer(c.answer);

        EXPECT_EQ(w.close(), c.closes);
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().first().text, QStringLiteral("تغييرات ذخيره شود؟"));
        EXPECT_EQ(boxes.shown().first().title, w.windowTitle());
        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVahedeSanjesh WHERE VahedeSanjeshCode = 91")), c.stored ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVahedeSanjesh")), units + (c.newRow && c.stored ? 1 : 0));
        if (c.closes) {
            EXPECT_EQ(w.DataView(), nullptr);  // unloaded
            EXPECT_EQ(boxes.shown().size(), 1);
        } else {
            // Kept open (Cancel, or a save its checks refused after saying why): the row is
            // still being entered or edited with what was typed.
            EXPECT_EQ(dv().State(), state);
            EXPECT_EQ(value("VahedeSanjeshCode"), QString::fromUtf8(c.code));
            EXPECT_EQ(boxes.shown().size(), c.answer == os::MbResultCancel ? 1 : 2) << boxes.texts().join(u'|').toStdString();
        }
    }
}

// ------------------------------------------------------------------ writes and their audit lines

TEST_F(frmCodesTest, EachEditableTabWritesUnqstrAndOneAuditLinePerWrite)
{
    const struct {
        int code;
        const char *codeColumn;
        const char *newCode;
    } cases[] = {{1, "GorooheKalaCode", "91"}, {2, "NoeKalaCode", "91"},  {3, "NoeMahsoolCode", "91"}, {4, "VahedeSanjeshCode", "91"},
                 {17, "NoeVemakCode", "91"},   {18, "NoeZayeatCode", "91"}, {32, "TarafeSanadCode", "9101"}, {33, "NoeVahedCode", "91"}};
    frmCodes &w = openScreen();
    const QString name = QStringLiteral("رنگ_ قرمز - ") + QChar(0x0640) + QStringLiteral("روشن");
    const QString renamed = QStringLiteral("رنگ قرمز تيره");
    auto items = [](const QString &image) { return image.split(QStringLiteral("<~>")); };
    for (const auto &c : cases) {
        SCOPED_TRACE("tab code " + std::to_string(c.code));
        goTo(c.code);
        const QString table = dv().TableName();
        const QString keyColumn = w.LogFieldNames().section(QStringLiteral("<~>"), 0, 0);
        const int rowsBefore = count(QStringLiteral("SELECT COUNT(*) FROM ") + table);

        // New in the entry row, then Save: the row, its Unqstr and an insert line.
        ASSERT_TRUE(typeInCell(grid(), entryRow(dv()), QString::fromLatin1(c.codeColumn), QString::fromLatin1(c.newCode)));
        ASSERT_EQ(dv().State(), 1);
        ASSERT_TRUE(typeInCell(grid(), grid().Row(), QStringLiteral("Dsc"), name));
        press(dv(), CmdSave);
        ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), rowsBefore + 1);
        const QVariant made = field(keyColumn.toLatin1().constData()).Value();
        const QString where = QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?");
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM ") + table + where, {made})), name);
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Unqstr FROM ") + table + where, {made})),
                  QStringLiteral("رنگقرمزروشن"));
        QList<QStringList> lines = logLines(table);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].mid(0, 4), (QStringList{QStringLiteral("1"), table, QStringLiteral("0"), w.LogFieldNames()}));
        EXPECT_EQ(lines[0][4], QString());
        EXPECT_EQ(lines[0][5], w.BuildTabSnapshot());
        EXPECT_EQ(items(lines[0][5]).value(0), dbvalue::toText(made));
        EXPECT_EQ(items(lines[0][5]).value(1), QString::fromLatin1(c.newCode));

        // Edit and Save: an update line with the image from before the edit.
        const QString before = w.BuildTabSnapshot();
        ASSERT_TRUE(retypeCell(grid(), gridRowOf(dv(), made), QStringLiteral("Dsc"), renamed));
        ASSERT_EQ(dv().State(), 2);
        press(dv(), CmdSave);
        ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Unqstr FROM ") + table + where, {made})),
                  QStringLiteral("رنگقرمزتيره"));
        lines = logLines(table);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[1][0], QStringLiteral("2"));
        EXPECT_EQ(lines[1][4], before);
        EXPECT_EQ(items(lines[1][5]).value(2), renamed);

        // Edit abandoned: no line.
        press(dv(), CmdEdit);
        press(dv(), CmdAbort);
        EXPECT_EQ(logLines(table).size(), 2);

        // Delete: a line with the image taken when Delete was pressed, the key first.
        showRow(dv(), made);
        const QString deleted = w.BuildTabSnapshot();
        boxes.answer(os::MbResultYes);
        press(dv(), CmdDelete);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), rowsBefore) << boxes.texts().join(u'|').toStdString();
        lines = logLines(table);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[2][0], QStringLiteral("3"));
        EXPECT_EQ(lines[2][4], deleted);
        EXPECT_EQ(items(lines[2][4]).value(0), dbvalue::toText(made));
        boxes.clear();
    }
}

// What a row cannot do without is NOT NULL in the schema: the name on every editable tab, and
// the code on the warehouse tab (a new warehouse's name is not typed there). A new row left
// without it is refused with the view's message naming the field by its caption, and nothing
// is stored or logged.
TEST_F(frmCodesTest, ANewRowWithoutItsNameOrAWarehouseWithoutItsCodeIsRefused)
{
    const struct {
        int code;
        const char *typedColumn;  // the cell typed to start the new row
        const char *typed;
        const char *required;
    } cases[] = {{1, "GorooheKalaCode", "92", "Dsc"},       {2, "NoeKalaCode", "92", "Dsc"},
                 {3, "NoeMahsoolCode", "92", "Dsc"},        {4, "VahedeSanjeshCode", "92", "Dsc"},
                 {16, "InvAccDetails", "210015", "VemakCode"}, {17, "NoeVemakCode", "92", "Dsc"},
                 {18, "NoeZayeatCode", "92", "Dsc"},        {32, "TarafeSanadCode", "9201", "Dsc"},
                 {33, "NoeVahedCode", "92", "Dsc"}};
    openScreen();
    for (const auto &c : cases) {
        SCOPED_TRACE("tab code " + std::to_string(c.code));
        goTo(c.code);
        const QString table = dv().TableName();
        const QString caption = field(c.required).Caption();
        ASSERT_FALSE(caption.isEmpty());
        ASSERT_NE(caption, QString::fromLatin1(c.required)) << "the field is named by its caption";
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        boxes.clear();
        ASSERT_TRUE(typeInCell(grid(), entryRow(dv()), QString::fromLatin1(c.typedColumn), QString::fromLatin1(c.typed)));
        ASSERT_EQ(dv().State(), 1);
        press(dv(), CmdSave);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("مقدار «%1» وارد نشده است").arg(caption)});
        EXPECT_EQ(dv().State(), 1) << "the row stays in editing";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), rows);
        EXPECT_TRUE(logLines(table).isEmpty());
        press(dv(), CmdAbort);
    }
}

// The goods-control box of a warehouse type: the document screens read -1 as on.
TEST_F(frmCodesTest, TheGoodsControlBoxStoresMinusOneForTickedAndShowsAStoredOneTicked)
{
    enum class Action { Toggle, Rename };
    const struct {
        const char *name;
        const char *type;
        QVariant stored;  // written before the screen reads the rows
        bool shownTicked;
        Action action;
        int saved;
    } cases[] = {
        {"an unticked type ticked", "2.101", 0, false, Action::Toggle, -1},
        {"a ticked type unticked", "1.101", -1, true, Action::Toggle, 0},
        {"a type stored as 1 unticked", "3.101", 1, true, Action::Toggle, 0},
        {"a type stored as 1 saved with its box untouched", "3.101", 1, true, Action::Rename, -1},
        {"a type without a flag saved with its box untouched", "2.101", QVariant(), false, Action::Rename, 0},
    };
    openScreen();
    goTo(17);
    const QString flag = QStringLiteral("KalaCheck");
    // The box of the cell as the user opens it (F2), closed again without a change.
    auto shownTicked = [&](int row) {
        auto *box = qobject_cast<QCheckBox *>(openCell(grid(), row, flag));
        EXPECT_NE(box, nullptr);
        const bool ticked = box && box->isChecked();
        if (box)
            QTest::keyClick(box, Qt::Key_Escape);
        if (dv().State() != 0)
            QTest::keyClick(grid().tableView(), Qt::Key_Escape);
        EXPECT_EQ(dv().State(), 0);
        return ticked;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant type = key(c.type);
        warehouse().Execute(QStringLiteral("UPDATE aNoeVemak SET KalaCheck = ? WHERE NoeVemakSN = ?"), {c.stored, type});
        dv().Refresh(false, false);
        const int row = gridRowOf(dv(), type);
        EXPECT_EQ(shownTicked(row), c.shownTicked);

        if (c.action == Action::Toggle)
            ASSERT_TRUE(toggleCell(grid(), row, flag));
        else
            ASSERT_TRUE(retypeCell(grid(), row, QStringLiteral("Dsc"), QStringLiteral("نوع ") + QString::fromLatin1(c.type)));
        ASSERT_EQ(dv().State(), 2);
        press(dv(), CmdSave);
        ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
        const QVariant saved = scalar(QStringLiteral("SELECT KalaCheck FROM aNoeVemak WHERE NoeVemakSN = ?"), {type});
        ASSERT_FALSE(dbvalue::isNull(saved));
        EXPECT_EQ(saved.toInt(), c.saved);
        EXPECT_EQ(shownTicked(gridRowOf(dv(), type)), c.saved != 0);
    }

    // A new type with its box ticked, and one left unticked.
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick ? "a new type ticked" : "a new type unticked");
        const QString code = tick ? QStringLiteral("97") : QStringLiteral("98");
        ASSERT_TRUE(typeInCell(grid(), entryRow(dv()), QStringLiteral("NoeVemakCode"), code));
        ASSERT_EQ(dv().State(), 1);
        ASSERT_TRUE(typeInCell(grid(), grid().Row(), QStringLiteral("Dsc"), QStringLiteral("نوع تازه ") + code));
        if (tick) {
            ASSERT_TRUE(toggleCell(grid(), grid().Row(), flag));
        }
        press(dv(), CmdSave);
        ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
        const QVariant saved = scalar(QStringLiteral("SELECT KalaCheck FROM aNoeVemak WHERE NoeVemakCode = ?"), {code.toInt()});
        ASSERT_FALSE(dbvalue::isNull(saved));
        EXPECT_EQ(saved.toInt(), tick ? -1 : 0);
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmCodesTest, AWarehouseCodeIsEnteredOnlyInANewRowAndItsLineHasNoTrailingSeparator)
{
    frmCodes &w = openScreen();
    goTo(16);
    // Editing a warehouse: its code, name and address stay closed; its detail code opens.
    const int central = gridRowOf(dv(), key("1.101"));
    for (const char *closed : {"VemakCode", "Dsc", "Address"}) {
        SCOPED_TRACE(closed);
        EXPECT_FALSE(typeInCell(grid(), central, QString::fromLatin1(closed), QStringLiteral("7")));
        EXPECT_EQ(dv().State(), 0);
    }
    const QString before = w.BuildTabSnapshot();
    ASSERT_TRUE(retypeCell(grid(), central, QStringLiteral("InvAccDetails"), QStringLiteral("210015")));
    ASSERT_EQ(dv().State(), 2);
    EXPECT_FALSE(field("VemakCode").editableNow());
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT VemakCode FROM aVemak WHERE VemakSN = 1.101"))), QStringLiteral("11"));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Unqstr FROM aVemak WHERE VemakSN = 1.101"))),
              basedata::NormalizeText(dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")))));
    QList<QStringList> lines = logLines(QStringLiteral("aVemak"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0][3], QStringLiteral("VemakSN<~>VemakCode<~>Dsc<~>Identifier<~>Address"));
    EXPECT_EQ(lines[0][4], before);
    EXPECT_FALSE(lines[0][4].endsWith(QStringLiteral("<~>")));
    EXPECT_EQ(lines[0][5].split(QStringLiteral("<~>")).size(), 5);

    // A new warehouse: its code opens, its name does not.
    press(dv(), CmdNew);
    EXPECT_TRUE(field("VemakCode").editableNow());
    EXPECT_FALSE(field("Dsc").editableNow());
    ASSERT_TRUE(typeInCell(grid(), grid().Row(), QStringLiteral("VemakCode"), QStringLiteral("31")));
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aVemak WHERE VemakCode = 31")), 1);
    lines = logLines(QStringLiteral("aVemak"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1][0], QStringLiteral("1"));
    EXPECT_TRUE(lines[1][5].startsWith(value("VemakSN") + QStringLiteral("<~>31<~>")));
    EXPECT_EQ(lines[1][5].split(QStringLiteral("<~>")).size(), 5) << "five values, none after the empty address";
    // After the save the code is closed again until the next new row.
    EXPECT_FALSE(typeInCell(grid(), gridRowOf(dv(), field("VemakSN").Value()), QStringLiteral("VemakCode"), QStringLiteral("4")));
}

TEST_F(frmCodesTest, ANewCounterpartyTakesItsCreatorAndAnEditTakesItsEditor)
{
    openScreen();
    ASSERT_TRUE(typeInCell(grid(), entryRow(dv()), QStringLiteral("TarafeSanadCode"), QStringLiteral("5001")));
    ASSERT_TRUE(typeInCell(grid(), grid().Row(), QStringLiteral("Dsc"), QStringLiteral("مشتري تازه")));
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    const QVariant made = field("TarafeSanadSN").Value();
    EXPECT_EQ(scalar(QStringLiteral("SELECT IUserId FROM aTarafeSanad WHERE TarafeSanadSN = ?"), {made}).toInt(), 1);
    EXPECT_TRUE(dbvalue::isNull(scalar(QStringLiteral("SELECT UUserId FROM aTarafeSanad WHERE TarafeSanadSN = ?"), {made})));

    // The users' columns (shown with all rights on Sys_aTarafeSanad) and the key are not typed into.
    EXPECT_FALSE(grid().ColHidden(grid().ColIndex(QStringLiteral("IUserId"))));
    for (const char *closed : {"IUserId", "UUserId", "TarafeSanadSN"}) {
        SCOPED_TRACE(closed);
        EXPECT_FALSE(typeInCell(grid(), gridRowOf(dv(), made), QString::fromLatin1(closed), QStringLiteral("9")));
        EXPECT_EQ(dv().State(), 0);
    }

    // Another user edits a counterparty: the editing user is that user.
    loginAs(3, QString::fromUtf8(kFactory));
    setGroupRight("2.101", "aTarafeSanad", 15);
    screen.reset();
    openScreen();
    ASSERT_TRUE(retypeCell(grid(), gridRowOf(dv(), key("6.101")), QStringLiteral("Telephone"), QStringLiteral("021-1234")));
    EXPECT_EQ(value("UUserId"), QStringLiteral("3"));
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT UUserId FROM aTarafeSanad WHERE TarafeSanadSN = 6.101")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IUserId FROM aTarafeSanad WHERE TarafeSanadSN = 6.101")).toInt(), 1);
}

// ------------------------------------------------------------------ the finance-code rule

TEST_F(frmCodesTest, TheDemoClerkMayChangeOnlyTheFinanceCodesOfCounterparties)
{
    loginAs(2, QString::fromUtf8(kFactory));
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("aTarafeSanad")), 8);
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("ACC_DET_CODE")), 10);
    frmCodes &w = openScreen();
    EXPECT_EQ(dv().AccessRight(), 2) << "lowered from the first row shown";
    EXPECT_TRUE(w.picGrid->isVisible()) << "the grid stays with its rows";
    EXPECT_EQ(dv().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad")));
    EXPECT_FALSE(offered(dv(), CmdNew));
    EXPECT_FALSE(offered(dv(), CmdDelete));
    EXPECT_FALSE(grid().ColHidden(grid().ColIndex(QStringLiteral("TarafeSanadCode"))));
    EXPECT_TRUE(grid().ColHidden(grid().ColIndex(QStringLiteral("IUserId")))) << "no rights on Sys_aTarafeSanad";
    EXPECT_TRUE(grid().ColHidden(grid().ColIndex(QStringLiteral("UUserId"))));

    // Typing opens only the finance codes of an active counterparty.
    const int active = gridRowOf(dv(), key("5.101"));
    for (const char *closed : {"Dsc", "AddressDaftar", "TarafeSanadCode"}) {
        SCOPED_TRACE(closed);
        EXPECT_FALSE(typeInCell(grid(), active, QString::fromLatin1(closed), QStringLiteral("9")));
        EXPECT_EQ(dv().State(), 0);
    }
    ASSERT_TRUE(retypeCell(grid(), active, QStringLiteral("ACC_DET_CODE"), QStringLiteral("520002")));
    EXPECT_EQ(dv().State(), 2);
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT ACC_DET_CODE FROM aTarafeSanad WHERE TarafeSanadSN = 5.101"))),
              QStringLiteral("520002"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UUserId FROM aTarafeSanad WHERE TarafeSanadSN = 5.101")).toInt(), 2);
    EXPECT_EQ(logLines(QStringLiteral("aTarafeSanad")).size(), 1);

    const int inactive = gridRowOf(dv(), key("13.101"));
    EXPECT_FALSE(typeInCell(grid(), inactive, QStringLiteral("ACC_DET_CODE"), QStringLiteral("5")));
    EXPECT_EQ(dv().State(), 0);
    EXPECT_EQ(dv().AccessRight(), 2);

    // The next tab configuration sets the mask again.
    clickTab(w.sstTarafeSanad, 1);
    EXPECT_EQ(dv().AccessRight(), 8);
}

TEST_F(frmCodesTest, TheFinanceCodeRuleForEachCombinationOfRightsAndTheActiveFlag)
{
    // The fields tried, and which of them an Edit opens on an active and on an inactive row.
    const QStringList probes{QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"),          QStringLiteral("IsProjeh"),
                             QStringLiteral("NoeVahedID"),      QStringLiteral("AgentCode"),    QStringLiteral("AddressDaftar"),
                             QStringLiteral("NationalId"),      QStringLiteral("ACC_DET_CODE"), QStringLiteral("Cost_CODE")};
    const QStringList all = probes;
    const QStringList finance{QStringLiteral("ACC_DET_CODE"), QStringLiteral("Cost_CODE")};
    const QStringList details{QStringLiteral("AgentCode"), QStringLiteral("AddressDaftar"), QStringLiteral("NationalId")};
    QStringList allButFinance = all;
    allButFinance.removeAll(QStringLiteral("ACC_DET_CODE"));
    allButFinance.removeAll(QStringLiteral("Cost_CODE"));
    const struct {
        const char *what;
        int tableMask;  // on aTarafeSanad
        int codesMask;  // on ACC_DET_CODE (0: no row)
        int viewMask;   // the view's mask once a row is shown
        QStringList onActive;
        QStringList onInactive;
        bool newRowTakesCodes;
    } cases[] = {
        {"view only, codes updatable", 8, 10, 2, finance, {}, false},
        {"view and update, codes updatable", 10, 10, 2, details + finance, details, false},
        {"all rights, codes updatable", 15, 10, 15, all, all, true},
        {"all rights, codes only visible", 15, 8, 15, allButFinance, allButFinance, true},
        {"insert and update, no codes right", 11, 0, 11, allButFinance, allButFinance, true},
    };
    loginAs(2, QString::fromUtf8(kFactory));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setGroupRight("2.101", "aTarafeSanad", c.tableMask);
        setGroupRight("2.101", "ACC_DET_CODE", c.codesMask);
        screen.reset();
        openScreen();
        EXPECT_EQ(dv().AccessRight(), c.viewMask);
        EXPECT_TRUE(screen->picGrid->isVisible());
        for (const auto &[row, expected] : {std::pair{"5.101", c.onActive}, std::pair{"13.101", c.onInactive}}) {
            SCOPED_TRACE(row);
            showRow(dv(), key(row));
            press(dv(), CmdEdit);
            ASSERT_EQ(dv().State(), 2);
            QStringList open;
            for (const QString &name : probes) {
                if (dv().Fields()(name).editableNow())
                    open << name;
            }
            EXPECT_EQ(open, expected);
            press(dv(), CmdAbort);
        }
        EXPECT_EQ(offered(dv(), CmdNew), bool(c.viewMask & 1));
        if (c.viewMask & 1) {
            press(dv(), CmdNew);
            EXPECT_EQ(field("ACC_DET_CODE").editableNow(), c.newRowTakesCodes) << "a new counterparty gets its codes";
            press(dv(), CmdAbort);
        }
    }
}

TEST_F(frmCodesTest, TheValueCentreLookUpStoresAndChecksTheCodeNotItsName)
{
    openScreen();
    // The value centre's shown column: the key itself stays hidden under the field's name.
    int shown = -1;
    for (int col = 1; col < grid().Cols(); ++col) {
        if (grid().ColKey(col).endsWith(QStringLiteral("_Cost_CODE"), Qt::CaseInsensitive) && !grid().ColHidden(col))
            shown = col;
    }
    ASSERT_GE(shown, 0);
    const struct {
        const char *typed;  // what the user types: the list completes it
        const char *name;   // the value centre as the list shows it
        const char *code;
    } cases[] = {{"تعميرات", "تعميرات و نگهداري", "201"},
                 {"مركز ارزش", "مركز ارزش خدمات پشتيباني، نگهداري و تعميرات تجهيزات خطوط توليد كارخانه", "401"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const int row = gridRowOf(dv(), key("5.101"));
        ASSERT_TRUE(retypeCell(grid(), row, grid().ColKey(shown), QString::fromUtf8(c.typed)));
        ASSERT_EQ(dv().State(), 2);
        EXPECT_EQ(value("Cost_CODE"), QString::fromLatin1(c.code));
        press(dv(), CmdSave);
        ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Cost_CODE FROM aTarafeSanad WHERE TarafeSanadSN = 5.101"))),
                  QString::fromLatin1(c.code));
        EXPECT_EQ(grid().TextMatrix(gridRowOf(dv(), key("5.101")), shown), QString::fromUtf8(c.name));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// ------------------------------------------------------------------ the rest

TEST_F(frmCodesTest, HelpExportTheContractorButtonsTabAndUnload)
{
    frmCodes &w = openScreen();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\Codes.htm")});

    core::GridExportRequest asked;
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.form, &w);
    EXPECT_EQ(asked.grid, static_cast<QAbstractItemView *>(grid().tableView()));
    EXPECT_EQ(asked.rows, grid().Rows());
    EXPECT_EQ(asked.cols, grid().Cols());
    EXPECT_EQ(asked.style, 1);
    EXPECT_EQ(asked.sheetName, QString());
    EXPECT_EQ(w.cmdExcel->text(), QStringLiteral("اکسل"));
    EXPECT_EQ(w.Command1->text(), QStringLiteral("پيمانكار"));

    w.close();
    EXPECT_EQ(w.DataView(), nullptr);
}

TEST_F(frmCodesTest, TheScreensAreRegisteredAndTheirMenuItemsAreOn)
{
    const struct {
        const char *item;  // nullptr: opened by another screen, through the main window
        const char *screen;
        core::ScreenPlacement placement;
    } cases[] = {{"mnuCodes", "frmCodes", core::ScreenPlacement::MdiChild},
                 {"mnuPeymankaran", "frmaPeymankar", core::ScreenPlacement::MdiChild},
                 {"mnuCompany", "Frm_Company", core::ScreenPlacement::MdiChild},
                 {nullptr, "frmPeymankarDededizer", core::ScreenPlacement::TopLevel}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const core::ScreenClass *cls = core::screenClass(QString::fromLatin1(c.screen));
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->placement, c.placement);
        std::unique_ptr<QWidget> made(core::createScreen(QString::fromLatin1(c.screen)));
        EXPECT_EQ(core::screenClassName(made.get()), QString::fromLatin1(c.screen));
        EXPECT_FALSE(core::isScreenLoaded(made.get()));
        if (c.item) {
            const mainwindow::MenuEntry *entry = mainwindow::menuEntry(QString::fromLatin1(c.item));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(QString::fromLatin1(entry->screen), QString::fromLatin1(c.screen));
            EXPECT_TRUE(mainwindow::isCommandAvailable(*entry));
        }
    }
}

// ------------------------------------------------------------------ one save, one line

// The disk full while the line of a stored save is written: the clerk reads that the save is
// stored and its line is not, the window has left editing showing the stored name, and no
// later command writes the lost line as one of no change; the next save writes its own.
class frmCodesClosedDiskTest : public frmCodesTest {
protected:
    ClosedDisk closedDisk;
};

TEST_F(frmCodesClosedDiskTest, ASaveWhoseLineFindsTheDiskFullIsToldStoredAndNoLaterCommandWritesALine)
{
    openScreen();
    goTo(2);
    const QString table = dv().TableName();
    const qsizetype lines = logLines(table).size();
    const QString first = QStringLiteral("نوع ثبت شده");
    ASSERT_TRUE(retypeCell(grid(), 0, QStringLiteral("Dsc"), first));
    ASSERT_EQ(dv().State(), 2);
    const QVariant row = field("NoeKalaSN").Value();
    boxes.clear();
    {
        BeforeProcedure full("_aLogs_Insert", [] { ClosedDisk::setFull(true); });
        press(dv(), CmdSave);
        EXPECT_EQ(full.calls(), 1);
    }
    ClosedDisk::setFull(false);
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    const QString told = boxes.texts().constFirst();
    EXPECT_TRUE(told.startsWith(toldStored())) << told.toStdString();
    EXPECT_TRUE(told.contains(lineNotWritten())) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("ذخيره نشد"))) << told.toStdString();
    EXPECT_EQ(dv().State(), 0);
    EXPECT_EQ(value("Dsc"), first);
    EXPECT_EQ(open("Vemak")->scalar(QStringLiteral("SELECT Dsc FROM aNoeKala WHERE NoeKalaSN = ?"), {row}).toString(), first);
    EXPECT_EQ(logLines(table).size(), lines);

    // Edit and Abort write nothing; the next save with room writes its own line.
    press(dv(), CmdEdit);
    press(dv(), CmdAbort);
    EXPECT_EQ(logLines(table).size(), lines) << "a line of no change";
    const QString second = QStringLiteral("نوع دوم");
    ASSERT_TRUE(retypeCell(grid(), gridRowOf(dv(), row), QStringLiteral("Dsc"), second));
    boxes.clear();
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QList<QStringList> after = logLines(table);
    ASSERT_EQ(after.size(), lines + 1);
    EXPECT_EQ(after.last()[0], QStringLiteral("2"));
    EXPECT_TRUE(after.last()[4].split(QStringLiteral("<~>")).contains(first));
    EXPECT_TRUE(after.last()[5].split(QStringLiteral("<~>")).contains(second));
}

// On a real small disk (a 12 MiB tmpfs over the data folder), one row's Save swept over the
// room left, 0 to 64 KiB by steps of 4 KiB: a save a new program reads stored has exactly one
// line of its own, or the clerk was told it is stored without its line; a save not stored has
// none; and the Edit that begins each next save writes none, so no line of no change appears.
class frmCodesSmallDiskTest : public OnSmallDisk<frmCodesTest> {};

TEST_F(frmCodesSmallDiskTest, EveryStoredSaveHasItsOwnLineOrIsToldItHasNoneAtEveryRoomLeft)
{
    if (!disk->isMounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << disk->error().toStdString();
    openScreen();
    goTo(2);
    const QString table = dv().TableName();
    ASSERT_TRUE(retypeCell(grid(), 0, QStringLiteral("Dsc"), QStringLiteral("نوع آزمايشي")));
    const QVariant row = field("NoeKalaSN").Value();
    press(dv(), CmdAbort);
    const std::shared_ptr<datalib::Connection> other = open("Vemak");
    LineSweep sweep;
    for (qint64 k = 0; k <= 64; k += 4) {
        SCOPED_TRACE("room " + std::to_string(k) + " KiB");
        const QString name = QStringLiteral("نوع آزمايشي %1").arg(k);
        const qsizetype before = logLines(table).size();
        ASSERT_TRUE(retypeCell(grid(), gridRowOf(dv(), row), QStringLiteral("Dsc"), name));
        ASSERT_EQ(dv().State(), 2);
        EXPECT_EQ(logLines(table).size(), before) << "the Edit wrote a line";
        boxes.clear();
        EXPECT_TRUE(disk->leave(k * 1024));
        press(dv(), CmdSave);
        disk->empty();
        const bool stored =
            other->scalar(QStringLiteral("SELECT Dsc FROM aNoeKala WHERE NoeKalaSN = ?"), {row}).toString() == name;
        checkSweptSave(sweep, stored, boxes.texts().join(u'|'), logLines(table), before, name, dv().State());
        if (!stored)
            press(dv(), CmdAbort);
    }
    checkSweep(sweep, table);
}

}  // namespace

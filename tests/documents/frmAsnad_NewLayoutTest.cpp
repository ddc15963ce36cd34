// The document screen fitted to its transaction type: the header and row controls each type
// shows, the grid columns it hides, the header's insert procedure, the reference combo's
// list, the captions, the requirement values from the server, the issue-to-contractor type
// and its preference, and the window's caption by family. The user picks a warehouse type
// and a type in the header's combos; the type combo's handler writes the window's property.

#include "DocumentScreenFixture.h"

#include "documents/frmkasri.h"

#include "platform/datalib/ui/FlexGrid.h"
#include "support/corpus/Corpus.h"
#include "support/gui/MdiAreaHost.h"

#include <QCheckBox>
#include <QDir>
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

// The header's insert procedure expected when the type's header mask holds none of R, D or M. The
// test at 207 compares the header view's InsertSPName against this value or kInsertFromReference.
const QString kInsert = QStringLiteral("aSanad_Insert");
// The insert procedure expected when the header mask holds R, D or M. It is also expected for type
// 104 with kept values (312) and for the contractor issue 109 (430).
const QString kInsertFromReference = QStringLiteral("x_aSanad_Insert5_New");
const QString kWarehouseMoved = QStringLiteral("وماک سند ثبت شده را نمي توان تغيير داد.");

// Fixture for the layout tests. It writes requirement rows and the HavaleNoeVemak preference,
// drives the header combos and the TarakoneshID property, and reads back grid titles, grid widths
// and the reference combo's keys. The nextRequirement counter keeps requirement keys distinct for
// the whole test.
class frmAsnad_NewLayout : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture's set-up runs first, and the extra transaction types and their
        // reference documents are added on top of it.
        DocumentScreenTest::SetUp();
        // Types the requirement table names besides the demo's.
        addLayoutTypesAndReferences({8, 13, 19, 44, 108, 110, 111, 112, 118, 119, 120, 121, 122, 123, 124});
    }

    // The requirement row of the factory's warehouse, raw materials and the type.
    void setRequirements(int type, int barnameh, int darkhast, int mojavez, int voroodKhorooj)
    {
        // Removes any earlier row for this type before inserting, so each type keeps exactly one
        // row for this warehouse and warehouse-type pair. Without the delete, tests that call this
        // repeatedly for the same type (337, 390) would leave several rows.
        warehouse().Execute(QStringLiteral("DELETE FROM aAccessVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND "
                                           "TarakoneshID = ?"),
                            {type});
        // Marja is fixed at 0 and DarkhastForMojavez at 2; the test at 343 expects that 2 back.
        // The key is 900 plus the counter with ".101" appended, so the first call writes 900.101
        // and the second 901.101.
        warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, "
                                           "Barnameh, Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez) VALUES "
                                           "(?, 1.101, 1.101, ?, ?, ?, ?, 0, ?, 2)"),
                            {key(QByteArray::number(900 + nextRequirement++).append(".101").constData()), type, barnameh,
                             darkhast, mojavez, voroodKhorooj});
    }
    // std::nullopt removes the preference row entirely. Any value, including a default QString,
    // inserts a row with PrefState 1. This lets the test at 406 tell "no row" apart from "an empty
    // list".
    void setHavaleNoeVemak(const std::optional<QString> &list)
    {
        // Deletes first so that at most one HavaleNoeVemak row exists whatever the previous case
        // left.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'HavaleNoeVemak'"));
        if (list) {
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES "
                                               "('HavaleNoeVemak', ?, 1)"),
                                {*list});
        }
    }

    // The user picks the warehouse type and the type; the type combo's handler writes the
    // window's type.
    static void pickType(frmAsnad_New &w, const QVariant &noeVemak, const QVariant &type, const QVariant &counterparty = {})
    {
        // Fills the warehouse-type, type and counterparty combos before the property write, so the
        // handler reads these values. A default counterparty is a null QVariant, which clears the
        // combo.
        w.dcbNoeVemakID->setBoundText(noeVemak);
        w.dcbTarakoneshID->setBoundText(type);
        w.dcbTarafeSanadID->setBoundText(counterparty);
        // QObject::setProperty returns true only for a property the class declares, so this
        // asserts that TarakoneshID is one. A null type goes as 0; a non-numeric string's toInt()
        // also gives 0.
        ASSERT_TRUE(w.setProperty("TarakoneshID", type.isNull() ? 0 : type.toInt()));
        // Lets queued widget updates land before the caller checks visibility or captions.
        QApplication::processEvents();
    }

    // Row 0 of the grid holds the column titles. A missing key records a non-fatal failure and
    // returns an empty string, so the caller's comparison fails as well instead of indexing column
    // -1.
    static QString columnTitle(dataview::CXDataView &dv, const char *key)
    {
        datalib::FlexGrid *g = dv.FlexGrid();
        const int col = g->ColIndex(QLatin1String(key));
        EXPECT_GE(col, 0) << key;
        return col >= 0 ? g->TextMatrix(0, col) : QString();
    }
    // Returns -1 for a missing column, so an EXPECT_NEAR against any real width fails.
    static int columnWidth(dataview::CXDataView &dv, const char *key)
    {
        datalib::FlexGrid *g = dv.FlexGrid();
        const int col = g->ColIndex(QLatin1String(key));
        EXPECT_GE(col, 0) << key;
        return col >= 0 ? g->ColWidth(col) : -1;
    }
    // RefreshCombo re-runs the combo's list under its current where condition, so the keys reflect
    // the type just picked or the condition set at 602. Keys become text so they compare with
    // strings such as "900.101".
    static QStringList offeredReferences(frmAsnad_New &w)
    {
        datalib::DvField &f = w.DV_aSanad()->Fields()(QStringLiteral("MarjaSanadID"));
        f.RefreshCombo();
        QStringList keys;
        for (const datalib::ComboEntry &e : f.comboList())
            keys << dbvalue::toText(e.key);
        return keys;
    }

    // Never reset within a test, so requirement keys from different setRequirements calls never
    // collide.
    int nextRequirement = 0;
};

// One row of the layout table: the window's family, the type, the requirement row the server
// holds for it (notice, request, permit, entry-exit), the header fields (T counterparty,
// E other warehouse, N notice enabled, R reference, S first number, D request, M permit), the
// row fields (I in, U unit, Q requested, O out, W waste, A asset numbers), the reference
// documents offered and not offered, and the two labels' captions.
struct LayoutCase {
    // Passed to openFamily; the receipt family is 1, the issue family 101, and 80, 81 and 181 are
    // single-type windows.
    int family;
    // A type of 0 means no type is picked; no requirement row is written for it (182).
    int type;
    // The requirement values written for the type before its window opens.
    int barnameh, darkhast, mojavez, voroodKhorooj;
    // Letters checked one at a time with has(); the spaces only separate them for reading.
    const char *header;
    const char *rows;
    // Checked only when the header mask holds R. Keys listed here must appear in the combo and
    // notOffered keys must not; any other key is left unchecked.
    std::vector<const char *> offered;
    std::vector<const char *> notOffered;
    // Expected text of lblTarafeSanadID. The next field is the expected text of lblShomareh1.
    const char *counterparty;
    const char *firstNumber;
};

// One row per family and type, with some types listed more than once to cover different
// requirement values. For example, type 1 with notice required gives "T N S" and rows "I U". The
// same type with request required gives "T D" and adds Q, which also switches the insert procedure
// to kInsertFromReference because the mask holds D.
const LayoutCase kLayoutCases[] = {
    {1, 0, 0, 0, 0, 0, "E N R", "I U Q O", {}, {"900.101", "902.101"}, "فرستنده", "شماره"},
    {1, 1, 1, 0, 0, 0, "T N S", "I U", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 1, 0, 1, 0, 0, "T D", "I U Q", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 1, 0, 0, 0, 0, "T", "I U", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 2, 1, 0, 0, 1, "T N S", "I U", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 2, 0, 1, 0, 0, "T D", "I U Q", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 2, 0, 0, 0, 0, "T", "I U", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 3, 0, 0, 0, 0, "T N S", "I U", {}, {}, "فرستنده", "شماره ارجاع"},
    {1, 4, 0, 0, 0, 0, "T N S", "I U", {}, {}, "فرستنده", "شماره"},
    {1, 8, 0, 0, 0, 0, "T N S", "I U", {}, {}, "فرستنده", "شماره دستور ساخت"},
    {1, 12, 0, 0, 0, 0, "T N S", "I U", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 44, 0, 0, 0, 0, "T N S", "I U", {}, {}, "فرستنده", "شماره"},
    {1, 5, 0, 0, 0, 0, "E N S", "I U", {}, {}, "فرستنده", "شماره حواله وماکفرستنده"},
    {1, 6, 0, 0, 0, 0, "T N R", "I U", {"900.101"}, {"907.101", "901.101"}, "واحد فرستنده", "شماره مدرك"},
    {1, 7, 0, 0, 0, 0, "T N", "I U", {}, {}, "فرستنده", "شماره"},
    {1, 9, 0, 0, 0, 0, "T N R", "I U A", {"904.101"}, {"900.101"}, "فرستنده", "شماره"},
    {1, 10, 0, 0, 0, 0, "T N S M", "I U", {}, {}, "واحد فرستنده", "شماره دستور ساخت"},
    {1, 11, 0, 0, 0, 0, "T N M", "I U Q W", {}, {}, "فرستنده", "شماره دستور تحويل"},
    {1, 13, 0, 0, 0, 0, "N", "I U", {}, {}, "فرستنده", "شماره درخواست خريد"},
    {1, 16, 0, 0, 0, 0, "T N R", "I U", {"903.101"}, {"900.101"}, "فرستنده", "شماره"},
    {1, 18, 0, 0, 0, 0, "T N R", "I U", {"903.101"}, {"904.101"}, "فرستنده", "شماره"},
    {1, 19, 0, 0, 0, 0, "T S", "I U", {}, {}, "فرستنده", "شماره"},
    {1, 20, 0, 0, 0, 0, "T N R", "I U", {"905.101"}, {"903.101"}, "فرستنده", "شماره"},
    {80, 80, 0, 0, 0, 0, "", "I U", {}, {}, "فرستنده", "شماره مدرك"},
    {81, 81, 0, 0, 0, 0, "R", "I U", {"900.101", "901.101", "905.101"}, {"902.101", "906.101", "907.101"}, "فرستنده", "شماره"},
    {101, 101, 0, 0, 0, 0, "T R", "U O", {"902.101"}, {"906.101"}, "واحد برگشت دهنده", "شماره مدرك"},
    {101, 102, 0, 0, 0, 0, "T S M", "U O", {}, {}, "گيرنده", "شماره ارجاع"},
    {101, 103, 0, 0, 0, 0, "T R", "U O", {"906.101"}, {"902.101"}, "تحويل گيرنده", "شماره مدرك"},
    {101, 104, 0, 0, 0, 0, "T M", "U Q O", {}, {}, "تحويل گيرنده", "شماره مدرك"},
    {101, 105, 0, 0, 0, 0, "E M", "U Q O", {}, {}, "فرستنده", "شماره مجوز"},
    {101, 112, 0, 0, 0, 0, "E M", "U Q O", {}, {}, "فرستنده", "شماره مجوز"},
    {101, 106, 0, 0, 0, 0, "T D", "U Q O", {}, {}, "واحد تحويل گيرنده", "شماره مدرك"},
    {101, 107, 0, 0, 0, 0, "T", "U O", {}, {}, "تحويل گيرنده", "شماره مدرك"},
    {101, 108, 0, 0, 0, 0, "T", "U O", {}, {}, "تحويل گيرنده", "شماره مدرك"},
    {101, 110, 0, 0, 0, 0, "T", "U O W", {}, {}, "فرستنده", "شماره مدرك"},
    {101, 111, 0, 0, 0, 0, "T S M", "U Q O", {}, {}, "تحويل گيرنده", "شماره ارجاع"},
    {101, 116, 0, 0, 0, 0, "T S M", "U Q O", {}, {}, "تحويل گيرنده", "شماره ارجاع"},
    {101, 117, 0, 0, 0, 0, "T S M", "U Q O", {}, {}, "تحويل گيرنده", "شماره ارجاع"},
    {101, 122, 0, 0, 0, 0, "T S M", "U Q O", {}, {}, "فرستنده", "شماره"},
    {101, 118, 0, 0, 0, 0, "T S", "U O", {}, {}, "تحويل گيرنده", "شماره مدرك"},
    {101, 119, 0, 0, 0, 0, "T S", "U O", {}, {}, "تحويل گيرنده", "شماره مدرك"},
    {101, 120, 0, 0, 0, 0, "T S M", "U O", {}, {}, "گيرنده", "شماره ارجاع"},
    {101, 121, 0, 0, 0, 0, "T S M", "U O", {}, {}, "تحويل گيرنده", "شماره مدرك"},
    {101, 123, 0, 0, 0, 0, "T M", "U Q O", {}, {}, "تحويل گيرنده", "شماره مدرك"},
    {101, 124, 0, 0, 0, 0, "T M", "U Q O", {}, {}, "گيرنده", "شماره مدرك"},
    {101, 190, 0, 0, 0, 1, "", "", {}, {}, "فرستنده", "شماره"},
    {181, 181, 0, 0, 0, 0, "R", "U O", {"902.101", "906.101"}, {"900.101", "901.101"}, "فرستنده", "شماره"},
};

// Finds the letter anywhere in the mask string.
bool has(const char *letters, char letter)
{
    return std::strchr(letters, letter) != nullptr;
}

// Walks the whole layout table. For each case it writes the requirement row, then opens a fresh
// family window, so no case inherits the previous type's layout.
TEST_F(frmAsnad_NewLayout, EachTypeShowsItsHeaderAndRowFieldsTheInsertProcedureTheReferenceListAndTheCaptions)
{
    for (const LayoutCase &c : kLayoutCases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " notice " << c.barnameh << " request " << c.darkhast);
        // The row with type 0 relies on the requirement table holding nothing for that type.
        if (c.type != 0)
            setRequirements(c.type, c.barnameh, c.darkhast, c.mojavez, c.voroodKhorooj);
        screens.clear();
        frmAsnad_New &w = openFamily(c.family);
        pickType(w, key("1.101"), c.type);
        dataview::CXDataView &header = *w.DV_aSanad();
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();

        // Types 2, 3 and 5 show the notice combo even without a notice requirement. For example,
        // type 3 with barnameh 0 is shown, while type 4 with barnameh 0 is hidden although its
        // mask holds N.
        const bool noticeForType = c.type == 2 || c.type == 3 || c.type == 5;
        EXPECT_EQ(w.dcbTarafeSanadID->isVisible(), has(c.header, 'T'));
        EXPECT_EQ(labelShown(w, "lblTarafeSanadID"), has(c.header, 'T'));
        for (QWidget *other : {static_cast<QWidget *>(w.dcbEDVemakID), static_cast<QWidget *>(w.dcbEDNoeVemakID)})
            EXPECT_EQ(other->isVisible(), has(c.header, 'E'));
        EXPECT_EQ(labelShown(w, "lblEDVemakID"), has(c.header, 'E'));
        // Enabled follows the mask alone, visible follows the requirement or the type, and locked
        // holds only where neither the mask nor the type asks for the notice. Type 4 is therefore
        // hidden yet enabled and unlocked.
        EXPECT_EQ(w.dcbBarnamehID->isEnabled(), has(c.header, 'N'));
        EXPECT_EQ(w.dcbBarnamehID->isVisible(), c.barnameh != 0 || noticeForType);
        EXPECT_EQ(w.dcbBarnamehID->Locked(), !has(c.header, 'N') && !noticeForType);
        EXPECT_EQ(w.txtShomareh1->isVisible(), has(c.header, 'S'));
        EXPECT_EQ(labelShown(w, "lblShomareh1"), has(c.header, 'S'));
        // The whole header mask also goes to the fixture's expectGovernedCombos.
        expectGovernedCombos(w, c.header);
        // No type shows the effective date or the second number.
        EXPECT_FALSE(w.txtMoaserDate->isVisible());
        EXPECT_FALSE(labelShown(w, "lblMoaserDate"));
        EXPECT_FALSE(w.txtShomareh2->isVisible());
        // The replacement checkbox follows only the entry-exit requirement. Type 2 with
        // voroodKhorooj 1 and the row for 190 show it; the others do not.
        EXPECT_EQ(w.chkSanadJaygozin->isVisible(), c.voroodKhorooj != 0);
        // The || operators bind tighter than ?:, so the whole R-or-D-or-M test chooses between the
        // two procedure names.
        EXPECT_EQ(header.InsertSPName(),
                  has(c.header, 'R') || has(c.header, 'D') || has(c.header, 'M') ? kInsertFromReference : kInsert);

        expectRowFields(w, c.rows, true);

        // Only types whose mask holds R build a reference list worth checking.
        if (has(c.header, 'R')) {
            const QStringList offered = offeredReferences(w);
            for (const char *k : c.offered)
                EXPECT_TRUE(offered.contains(QLatin1String(k))) << k;
            for (const char *k : c.notOffered)
                EXPECT_FALSE(offered.contains(QLatin1String(k))) << k;
        }
        EXPECT_EQ(w.lblTarafeSanadID->text(), QString::fromUtf8(c.counterparty));
        EXPECT_EQ(w.lblShomareh1->text(), QString::fromUtf8(c.firstNumber));
        // Only types 104, 105 and 112 title the requested quantity with the permit caption; every
        // other type keeps the request caption.
        const bool permitQuantity = c.type == 104 || c.type == 105 || c.type == 112;
        EXPECT_EQ(columnTitle(rows, "MeghdareDarkhasti"),
                  permitQuantity ? QStringLiteral("مقدار مجوز") : QStringLiteral("مقدار درخواستي"));
        // The send and change-status buttons show for every type in the table.
        EXPECT_TRUE(w.cmdErsal->isVisible());
        EXPECT_TRUE(w.cmdChangeVaziat->isVisible());
    }
}

// What every type gets on the grids whatever its masks.
TEST_F(frmAsnad_NewLayout, TheGridsGetTheirTitlesAndWidthsAndTheReceiptsTheirNoticeColumn)
{
    // Only the receipt and issue families are checked here; the correction and opening windows are
    // left out.
    for (const int family : {1, 101}) {
        SCOPED_TRACE(family);
        screens.clear();
        frmAsnad_New &w = openFamily(family);
        dataview::CXDataView &header = *w.DV_aSanad();
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        // A user's narrow width is widened, a wide one kept.
        const int code = family == 1 ? 300 : 1500;
        const int goods = family == 1 ? 3000 : 1200;
        rows.FlexGrid()->setColWidth(rows.FlexGrid()->ColIndex(QStringLiteral("KalaID1")), code);
        rows.FlexGrid()->setColWidth(rows.FlexGrid()->ColIndex(QStringLiteral("aKala_KalaID")), goods);
        pickType(w, key("1.101"), family == 1 ? 7 : 107);
        EXPECT_EQ(columnTitle(header, "TarakoneshID"), QStringLiteral("كـد"));
        // Twips the grid keeps in whole pixels.
        EXPECT_NEAR(columnWidth(rows, "KalaID1"), std::max(code, 825), 14);
        EXPECT_NEAR(columnWidth(rows, "aKala_KalaID"), std::max(goods, 2500), 14);
        EXPECT_EQ(columnTitle(rows, "aGorooheKala_GorooheKalaID"), QStringLiteral("گروه کالا"));
        // The group and waste columns get a fixed width for both families, whatever the user set.
        EXPECT_NEAR(columnWidth(rows, "aGorooheKala_GorooheKalaID"), 1701, 14);
        EXPECT_EQ(columnTitle(rows, "aNoeZayeat_NoeZayeatID"), QStringLiteral("نوع ضايعات"));
        EXPECT_NEAR(columnWidth(rows, "aNoeZayeat_NoeZayeatID"), 1701, 14);
        // Only the receipts show the notice column in the header grid.
        if (family == 1) {
            EXPECT_TRUE(columnShown(header, "aBarnameh_BarnamehID"));
            EXPECT_EQ(columnTitle(header, "aBarnameh_BarnamehID"), QStringLiteral("اطلاعيه ورود"));
        }
    }
}

TEST_F(frmAsnad_NewLayout, TheCorrectionsShowTheReplacementAndTitleTheirCorrectedQuantity)
{
    screens.clear();
    frmAsnad_New &receipts = openFamily(1);
    // The receipts window hides the replacement combo and its label; the loop below shows that the
    // two corrections show them.
    EXPECT_FALSE(receipts.dcbESSanadID->isVisible());
    EXPECT_FALSE(receipts.Label4->isVisible());
    // Correction 81 captions its in-quantity field and correction 181 its out-quantity field with
    // the corrected-quantity caption.
    for (const auto &[family, field] : {std::pair{81, "MeghdareVaredeh"}, std::pair{181, "MeghdareSadereh"}}) {
        SCOPED_TRACE(family);
        screens.clear();
        frmAsnad_New &w = openFamily(family);
        EXPECT_TRUE(w.dcbESSanadID->isVisible());
        EXPECT_TRUE(w.dcbESSanadID->isEnabled());
        EXPECT_FALSE(w.dcbESSanadID->Locked());
        EXPECT_TRUE(w.Label4->isVisible());
        EXPECT_EQ(w.Label4->text(), QStringLiteral("سند جايگزين"));
        EXPECT_EQ(w.DV_aRadifeSanad()->Fields()(QLatin1String(field)).Caption(), QStringLiteral("مقدار اصلاحي"));
    }
}

// The requirement values come from the server only when both keys are numbers.
TEST_F(frmAsnad_NewLayout, WithoutNumericKeysTheServerIsNotAskedAndTheLastValuesStay)
{
    // Notice and entry-exit are set to 1, so values kept from this pick can be told apart from a
    // fresh read, which would give other values.
    setRequirements(1, 1, 0, 0, 1);
    screens.clear();
    frmAsnad_New &w = openFamily(1);
    // The spy records each call to the procedure as its name followed by its arguments, joined by
    // bars.
    ProcedureSpy spy({QStringLiteral("sp_GetAccessVemak_3")});
    pickType(w, key("1.101"), 1, key("3.101"));
    ASSERT_EQ(spy.calls(), QStringList{QStringLiteral("sp_GetAccessVemak_3|1.101|1.101|1|3.101")});
    EXPECT_EQ(w.Access().Barnameh, 1);
    EXPECT_EQ(w.Access().VoroodKhorooj, 1);

    // Each case lacks one numeric key. The property is still written with 104, yet the spy must
    // see no call and Access must keep the 1s from type 1. The "abc" case shows that the call is
    // keyed on the combos' values, not on the numeric property.
    const struct {
        const char *name;
        QVariant noeVemak, type;
    } cases[] = {{"no warehouse type", QVariant(), 104},
                 {"no type", key("1.101"), QVariant()},
                 {"a warehouse type not a number", QStringLiteral("مواد"), 104},
                 {"a type not a number", key("1.101"), QStringLiteral("abc")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        spy.clear();
        w.dcbNoeVemakID->setBoundText(c.noeVemak);
        w.dcbTarakoneshID->setBoundText(c.type);
        ASSERT_TRUE(w.setProperty("TarakoneshID", 104));
        EXPECT_TRUE(spy.calls().isEmpty());
        EXPECT_EQ(w.Access().Barnameh, 1);
        EXPECT_EQ(w.Access().VoroodKhorooj, 1);
        // The masks and captions of 104 still apply, with the kept values.
        EXPECT_TRUE(w.dcbMojavez->isVisible());
        EXPECT_FALSE(w.dcbMarjaSanadID->isVisible());
        EXPECT_TRUE(w.dcbBarnamehID->isVisible());
        EXPECT_TRUE(w.chkSanadJaygozin->isVisible());
        EXPECT_EQ(w.lblTarafeSanadID->text(), QStringLiteral("تحويل گيرنده"));
        EXPECT_EQ(w.DV_aSanad()->InsertSPName(), kInsertFromReference);
    }

    // A counterparty without a numeric key goes as Null.
    for (const QVariant &counterparty : {QVariant(), QVariant(QStringLiteral("x"))}) {
        spy.clear();
        pickType(w, key("1.101"), 1, counterparty);
        EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("sp_GetAccessVemak_3|1.101|1.101|1|")});
    }
}

TEST_F(frmAsnad_NewLayout, ARequiredNoticeClearsRequestAndPermitAndARequiredPermitClearsTheRequest)
{
    // A required notice clears both request and permit (first two cases). Without a notice, a
    // permit clears the request (third case), and a request alone is kept (fourth case).
    const struct {
        int barnameh, darkhast, mojavez;
        int wantDarkhast, wantMojavez;
        const char *header;
    } cases[] = {
        {1, 1, 0, 0, 0, "T N S"},
        {1, 1, 1, 0, 0, "T N S"},
        {0, 1, 1, 0, 1, "T"},
        {0, 1, 0, 1, 0, "T D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.barnameh << c.darkhast << c.mojavez);
        setRequirements(1, c.barnameh, c.darkhast, c.mojavez, 0);
        screens.clear();
        frmAsnad_New &w = openFamily(1);
        pickType(w, key("1.101"), 1);
        EXPECT_EQ(w.Access().Darkhast, c.wantDarkhast);
        EXPECT_EQ(w.Access().Mojavez, c.wantMojavez);
        // DarkhastForMojavez comes back as the 2 written by setRequirements in every case.
        EXPECT_EQ(w.Access().DarkhastForMojavez, 2);
        EXPECT_EQ(w.dcbTarafeSanadID->isVisible(), has(c.header, 'T'));
        EXPECT_EQ(w.dcbBarnamehID->isEnabled(), has(c.header, 'N'));
        EXPECT_EQ(w.txtShomareh1->isVisible(), has(c.header, 'S'));
        EXPECT_EQ(w.dcbDarkhast->isVisible(), has(c.header, 'D'));
        // The permit combo follows the type's mask only.
        EXPECT_FALSE(w.dcbMojavez->isVisible());
        EXPECT_TRUE(w.txtMeghdareVaredeh->isVisible());
        // The requested-quantity box shows exactly where the request combo shows, while the
        // in-quantity box shows in every case.
        EXPECT_EQ(w.txtMeghdareDarkhasti->isVisible(), has(c.header, 'D'));
    }
}

// Entry-exit and notice requirements show their boxes for every type; the notice combo is
// enabled only where the type's mask enables it.
TEST_F(frmAsnad_NewLayout, RequiredEntryExitAndNoticeShowTheirBoxesForEveryType)
{
    // Each window's types get notice and entry-exit required. noticeEnabled lists the types whose
    // mask enables the notice; family 1 leaves out 19, whose mask "T S" lacks N, and the other
    // windows enable it for none.
    const struct {
        int family;
        std::vector<int> types;
        std::vector<int> noticeEnabled;
    } windows[] = {{1,
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 18, 19, 20, 44},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 18, 20, 44}},
                   {101,
                    {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 116, 117, 118, 119, 120, 121, 122, 123,
                     124, 190},
                    {}},
                   {80, {80}, {}},
                   {81, {81}, {}},
                   {181, {181}, {}}};
    for (const auto &win : windows) {
        // All of the family's requirement rows exist before its window opens.
        for (const int type : win.types)
            setRequirements(type, 1, 0, 0, 1);
        screens.clear();
        frmAsnad_New &w = openFamily(win.family);
        // One window serves all of its family's types, so each pick must also redo the boxes the
        // previous type set.
        for (const int type : win.types) {
            SCOPED_TRACE(type);
            pickType(w, key("1.101"), type);
            EXPECT_TRUE(w.chkSanadJaygozin->isVisible());
            EXPECT_TRUE(w.dcbBarnamehID->isVisible());
            EXPECT_TRUE(labelShown(w, "lblBarnamehID"));
            const bool enabled = std::find(win.noticeEnabled.begin(), win.noticeEnabled.end(), type) != win.noticeEnabled.end();
            EXPECT_EQ(w.dcbBarnamehID->isEnabled(), enabled);
        }
    }
    // Without the requirements the boxes go, except the notice of 2, 3 and 5, unlocked.
    for (const int type : {3, 4, 5})
        setRequirements(type, 0, 0, 0, 0);
    screens.clear();
    frmAsnad_New &w = openFamily(1);
    for (const int type : {3, 4, 5}) {
        SCOPED_TRACE(type);
        pickType(w, key("1.101"), type);
        EXPECT_FALSE(w.chkSanadJaygozin->isVisible());
        // The notice stays for 3 and 5 by type alone and goes for 4, and none of the three is
        // locked.
        EXPECT_EQ(w.dcbBarnamehID->isVisible(), type != 4);
        EXPECT_EQ(w.dcbBarnamehID->Locked(), false);
    }
}

// Issues to a contractor ask for a permit where the warehouse type is one of the preference's
// list, read again each time, the type compared as a key of the list.
TEST_F(frmAsnad_NewLayout, TheContractorIssueAsksForAPermitOnlyForAWarehouseTypeTheListHolds)
{
    // "1.1010" matches the key 1.101 because the comparison is by key value. "12.101" does not
    // match 2.101, so this is no substring match. A null warehouse type never asks for a permit.
    const struct {
        const char *name;
        std::optional<QString> list;
        QVariant noeVemak;
        bool permit;
    } cases[] = {
        {"no row", std::nullopt, key("1.101"), false},
        {"an empty list", QString(), key("1.101"), false},
        {"a list holding the type", QStringLiteral("3.101, 1.101"), key("1.101"), true},
        {"the type written with more places", QStringLiteral("1.1010"), key("1.101"), true},
        {"a list holding a longer key", QStringLiteral("12.101"), key("2.101"), false},
        {"no type chosen", QStringLiteral("10.101,1.101"), QVariant(), false},
    };
    screens.clear();
    // One issue window serves every case, so a list cached from an earlier case would fail the
    // later ones.
    frmAsnad_New &w = openFamily(101);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setHavaleNoeVemak(c.list);
        pickType(w, c.noeVemak, 109);
        // The permit and request combos are exclusive for type 109, while the counterparty, first
        // number and requested quantity show in every case.
        EXPECT_EQ(w.dcbMojavez->isVisible(), c.permit);
        EXPECT_EQ(w.dcbDarkhast->isVisible(), !c.permit);
        EXPECT_TRUE(w.dcbTarafeSanadID->isVisible());
        EXPECT_TRUE(w.txtShomareh1->isVisible());
        EXPECT_TRUE(w.txtMeghdareDarkhasti->isVisible());
        EXPECT_EQ(w.DV_aSanad()->InsertSPName(), kInsertFromReference);
    }
}

TEST_F(frmAsnad_NewLayout, ALabelTheTypeLeavesBlankGetsItsDesignCaptionBack)
{
    screens.clear();
    frmAsnad_New &w = openFamily(1);
    // The same window goes through 5, 0, 6 and 3. Picking 0 checks that captions a type leaves
    // blank return to the design text rather than keeping those of 5.
    pickType(w, key("1.101"), 5);
    EXPECT_EQ(w.lblEDVemakID->text(), QStringLiteral("وماک فرستنده"));
    EXPECT_EQ(w.lblEDNoeVemakID->text(), QStringLiteral("نوع وماک فرستنده"));
    pickType(w, key("1.101"), 0);
    EXPECT_EQ(w.lblEDVemakID->text(), QStringLiteral("وماک دريافت"));
    EXPECT_EQ(w.lblEDNoeVemakID->text(), QStringLiteral("نوع وماک دريافت"));
    pickType(w, key("1.101"), 6);
    EXPECT_EQ(w.lblTarafeSanadID->text(), QStringLiteral("واحد فرستنده"));
    pickType(w, key("1.101"), 3);
    EXPECT_EQ(w.lblTarafeSanadID->text(), QStringLiteral("فرستنده"));
    EXPECT_EQ(w.lblShomareh1->text(), QStringLiteral("شماره ارجاع"));
}

TEST_F(frmAsnad_NewLayout, EachFamilyGetsItsCaptionButtonsAndPriceCaption)
{
    // Each family's expected window title, whether the card-print and stock buttons show, and the
    // price label's text.
    const struct {
        int family;
        const char *caption;
        bool print;
        bool stock;
        const char *price;
    } cases[] = {
        {1, "رسيد ها", false, true, "قيمت وارده"},
        {101, "حواله ها", true, true, "قيمت صادره"},
        {80, "موجودي اول دوره (80)", false, false, "قيمت وارده"},
        {81, "اصلاحيه حواله (81)", false, true, "قيمت وارده"},
        {181, "اصلاحيه رسيد (181)", false, true, "قيمت صادره"},
    };
    std::map<int, int> tops;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        screens.clear();
        frmAsnad_New &w = openFamily(c.family);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.CmdPrint->isVisible(), c.print);
        EXPECT_EQ(w.CmdPrint->text(), QStringLiteral("چاپ كارتها"));
        EXPECT_EQ(w.cmdMojoodi->isVisible(), c.stock);
        EXPECT_EQ(w.lblGheymat->text(), QString::fromUtf8(c.price));
        EXPECT_FALSE(w.dcbVemakID->isEnabled());
        // 855 twips at 15 twips per pixel gives 57 pixels.
        EXPECT_EQ(w.fraVaziyat->height(), 855 / 15);
        for (QWidget *money : {w.picDetails2, w.picGrid2, w.picDetails11, w.picGrid11})
            EXPECT_FALSE(money->isVisible());
        // Collects each family's window top to compare the receipts with the issues after the
        // loop.
        tops[c.family] = w.y();
    }
    // The receipts window stands 200 twips above the others.
    EXPECT_EQ(tops[1], tops[101] - 200 / 15);
}

// The rows grid's formatting lays the window out once: one preference read per formatting
// for the contractor issue, which no other type reads.
// In the main window of a 1366x768 display (an MDI area of 1366x704) every family's window
// keeps each field at its text's height and both grids at five rows or more, the form
// scrolling inside the window where it is taller; the last document, once the user goes to
// it, stands inside the list's view.
TEST_F(frmAsnad_NewLayout, OnASmallDisplayNoFieldIsSqueezedAndTheLastDocumentIsInView)
{
    // Adds documents 960–971 to the receipts and 980–991 to the issues, on top of those the
    // fixture already holds.
    for (int i = 0; i < 12; ++i) {
        const QByteArray key = QByteArray::number(960 + i) + ".101";
        addDocument(key.constData(), 1, "030215", "1.101", "1.101", 4);
        addDocument(QByteArray::number(980 + i).append(".101").constData(), 101, "030215", "1.101", "1.101", 4);
    }
    // The MDI area stands for the main window of a 1366x768 display; nothing is checked until it
    // is exposed.
    MdiAreaHost host(QSize(1366, 704));
    ASSERT_TRUE(host.exposed());
    // The receipts and issues hold a dozen documents more than a list's view shows.
    const struct {
        int family;
        bool longList;
    } families[] = {{1, true}, {101, true}, {81, false}, {181, false}, {80, false}};
    for (const auto &[family, longList] : families) {
        SCOPED_TRACE(family);
        // The session globals choose the family before the screen is created through
        // core::createScreen and shown with core::showScreen.
        core::session().gTarakoneshID = family;
        core::session().gNoeTarakoneshID = family;
        QWidget *window = core::createScreen(QString::fromLatin1(documentScreen));
        core::showScreen(window);
        QApplication::processEvents();
        auto &w = *static_cast<frmAsnad_New *>(window);
        // An empty list means no control was found squeezed below its text's height, and at 515 no
        // child lies outside the MDI area.
        EXPECT_EQ(squeezedControls(w), QStringList());
        EXPECT_EQ(childrenOutsideArea(host.area()), QStringList());

        dataview::CXDataView &header = *w.DV_aSanad();
        if (longList) {
            ASSERT_GT(header.DataRows(), 12);
            // Clicks the dataview's Last command so the header grid moves to its final row.
            QTest::mouseClick(header.DataView().commandButton(datalib::CmdLast), Qt::LeftButton);
            QApplication::processEvents();
            datalib::FlexGrid &g = *header.FlexGrid();
            QTableView *view = g.tableView();
            const QRect current = view->visualRect(view->currentIndex());
            EXPECT_EQ(g.Row(), g.Rows() - 1);
            // The current row's rectangle must lie wholly inside the viewport, top and bottom.
            EXPECT_TRUE(current.top() >= 0 && current.bottom() < view->viewport()->height())
                << "row " << g.Row() << " of " << g.Rows() << " at " << current.y() << " in " << view->viewport()->height();
        }
        // Closes the MDI sub-window and flushes deferred deletes, so the next family does not
        // share the area with this window.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(frmAsnad_NewLayout, FormattingTheRowsGridLaysTheWindowOutOnce)
{
    screens.clear();
    frmAsnad_New &w = openFamily(101);
    // Counts the statements a rows-grid refresh runs after the type is picked, with the pick's own
    // statements left out by the before snapshot.
    const auto formatting = [&](int type) {
        pickType(w, key("1.101"), type);
        const qint64 before = statements();
        EXPECT_TRUE(w.DV_aRadifeSanad()->Refresh(true, false));
        return statements() - before;
    };
    const qint64 other = formatting(108);
    const qint64 contractor = formatting(109);
    // The contractor issue 109 must run exactly one statement more than 108: the preference read.
    EXPECT_EQ(contractor - other, 1);
    // The formatting itself applied it: a title the layout sets is back.
    datalib::FlexGrid *g = w.DV_aRadifeSanad()->FlexGrid();
    // Overwrites a title the layout sets. The following refresh must restore it, showing the
    // layout is applied inside the formatting and not only at type pick.
    g->setTextMatrix(0, g->ColIndex(QStringLiteral("MeghdareDarkhasti")), QStringLiteral("x"));
    w.DV_aRadifeSanad()->Refresh(true, false);
    EXPECT_EQ(columnTitle(*w.DV_aRadifeSanad(), "MeghdareDarkhasti"), QStringLiteral("مقدار درخواستي"));
}

TEST_F(frmAsnad_NewLayout, AReceiptAndAnIssueLayOutFromTheRightEdge)
{
    // The folder lies beside the executable's directory; mkpath creates it if missing and succeeds
    // if it exists.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto &[family, type, file] :
         {std::tuple{1, 1, "document-receipt.png"}, std::tuple{101, 104, "document-issue.png"}}) {
        SCOPED_TRACE(file);
        screens.clear();
        frmAsnad_New &w = openFamily(family);
        pickType(w, key("1.101"), type);
        // Renders the window into an image that is saved for inspection.
        const QImage picture = w.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(folder + u'/' + QLatin1String(file)));
        // The header's first control, the serial number, stands at the panel's right edge,
        // its caption beyond it.
        auto *caption = w.findChild<QLabel *>(QStringLiteral("lblSanadSN"));
        ASSERT_NE(caption, nullptr);
        const QRect first = w.txtSanadSN->geometry();
        // With a panel 800 pixels wide, the serial box's right edge must pass 600. Its caption
        // must begin at or beyond that edge and end within 20 pixels of the panel's right side.
        EXPECT_GT(first.right(), w.picDetails->width() * 3 / 4);
        EXPECT_GE(caption->geometry().left(), first.right());
        EXPECT_LE(w.picDetails->width() - caption->geometry().right(), 20);
    }
}

// The layout's SQL texts as the corpus holds them: the reference lists on the demo folder's
// documents and the preference read.
TEST_F(frmAsnad_NewLayout, TheLayoutsCorpusTextsRunOnTheEmbeddedSchema)
{
    // Skips the test when no SQL corpus is available.
    VEMAK_SKIP_WITHOUT_CORPUS();
    screens.clear();
    frmAsnad_New &w = openFamily(101);
    int ran = 0;
    for (const CorpusEntry &entry : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        // Only entries owned by SetTarakoneshLayout are run.
        if (entry.owner != u"SetTarakoneshLayout")
            continue;
        SCOPED_TRACE(entry.text.toStdString());
        QString text = entry.text;
        // Fills the corpus placeholders with the warehouse key and type 106 before running.
        text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101")).replace(QStringLiteral("{reference type}"),
                                                                                    QStringLiteral("106"));
        ++ran;
        // A select entry is run directly and must return one row whose value is the text
        // "1.101,3.101".
        if (entry.kind == u"select") {
            const datalib::Recordset rs = warehouse().Execute(text);
            ASSERT_EQ(rs.recordCount(), 1);
            EXPECT_EQ(dbvalue::toText(rs.rows().value(0, 0)), QStringLiteral("1.101,3.101"));
            continue;
        }
        // Every other entry becomes the reference combo's where condition and is then judged by
        // the keys offered.
        datalib::DvField &f = w.DV_aSanad()->Fields()(QStringLiteral("MarjaSanadID"));
        f.setComboWhereCondition(text);
        const QStringList offered = offeredReferences(w);
        // The documents of the factory's warehouse of the range or type the text names.
        const struct {
            const char *names;
            const char *offered;
            std::vector<const char *> notOffered;
        } expected[] = {{"BETWEEN 100 AND 199", "901.101", {"902.101", "906.101"}},
                        {"BETWEEN 1 AND 99", "902.101", {"901.101", "900.101"}},
                        {"TarakoneshID = 106", "900.101", {"907.101", "904.101"}},
                        {"TarakoneshID = 1", "902.101", {"901.101", "906.101"}}};
        // Picks the expected case by how the text ends, with or without a closing parenthesis.
        // endsWith keeps "TarakoneshID = 1" from matching a text that ends in "TarakoneshID =
        // 106".
        const auto e = std::find_if(std::begin(expected), std::end(expected),
                                    [&text](const auto &x) { return text.endsWith(QLatin1String(x.names) + u')') ||
                                                                    text.endsWith(QLatin1String(x.names)); });
        ASSERT_NE(e, std::end(expected));
        EXPECT_TRUE(offered.contains(QLatin1String(e->offered)));
        for (const char *k : e->notOffered)
            EXPECT_FALSE(offered.contains(QLatin1String(k))) << k;
    }
    // Four texts of the layout's own and the issue-return instance of the one-type list.
    EXPECT_EQ(ran, 5);
}

}  // namespace

// Which header boxes each document screen opens in New, in Edit of a document with rows and in
// Edit of one without: the warehouse never, the number only where the clerk types it, the type
// where it may still change; the permit's counterparty is never shown, and the store keeps a
// stored document in its warehouse whatever write moves it.
TEST_F(frmAsnad_NewLayout, EachScreenOpensOnlyTheBoxesItsDocumentsMayChangeInNewAndEdit)
{
    // Each character of open stands for one command in the order of commands below, so "1-1" means
    // open in New, unchecked in Edit with rows, and open in Edit without rows.
    struct BoxRule {
        const char *box;
        const char *open;  // New, Edit with rows, Edit without rows: 1 open, 0 closed, - not decided here
    };
    const struct {
        const char *screen;
        qint32 family;  // 0: a correction screen of its own
        qint32 type;
        std::vector<BoxRule> boxes;
        bool moved = false;  // the warehouse moved through the store (a correction of 81 or 181 stops before it)
    } cases[] = {
        {"frmAsnad_New", 1, 1, {{"dcbVemakID", "000"}, {"txtShomareh", "111"}, {"dcbTarakoneshID", "1-1"}}, true},
        {"frmAsnad_New", 101, 101, {{"dcbVemakID", "000"}, {"txtShomareh", "111"}, {"dcbTarakoneshID", "1-1"}}, true},
        {"frmAsnad_New", 80, 80, {{"dcbVemakID", "000"}, {"txtShomareh", "111"}}, true},
        {"frmAsnad_New", 81, 81, {{"dcbVemakID", "000"}, {"txtShomareh", "000"}}},
        {"frmAsnad_New", 181, 181, {{"dcbVemakID", "000"}, {"txtShomareh", "000"}}},
        {"frmAsnad", 1, 1, {{"dcbVemakID", "000"}, {"txtShomareh", "111"}, {"dcbTarakoneshID", "1-1"}}},
        {"frmAsnad", 181, 181, {{"dcbVemakID", "000"}, {"txtShomareh", "000"}}},
        {"frmkasri", 0, 14, {{"dcbVemakID", "000"}, {"dcbTarakoneshID", "000"}, {"txtShomareh", "000"}}, true},
        {"frmSarak", 0, 114, {{"dcbVemakID", "000"}, {"dcbTarakoneshID", "000"}, {"txtShomareh", "000"}}, true},
    };
    // Type 1 needs a requirement row with nothing required before its documents are opened.
    setRequirements(1, 0, 0, 0, 0);
    // Each case takes three keys, two documents and one row, so keys never repeat across cases.
    int n = 950;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.type));
        const QByteArray withRows = QByteArray::number(n++) + ".101";
        const QByteArray withoutRows = QByteArray::number(n++) + ".101";
        // Only the first document gets a row; the second stays empty for the "Edit without rows"
        // column.
        addDocument(withRows.constData(), c.type, "030220");
        addDocument(withoutRows.constData(), c.type, "030221");
        addRow(QByteArray(QByteArray::number(n++) + ".101").constData(), withRows.constData(), "1.101", "2");
        // Both documents get a counterparty before the screens open.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 3.101 WHERE SanadSN IN (?, ?)"),
                            {key(withRows.constData()), key(withoutRows.constData())});
        screens.clear();
        QWidget *w = nullptr;
        dataview::CXDataView *header = nullptr;
        // A family of 0 opens the correction screen by name, as frmkasri, instead of through
        // openFamily.
        if (c.family == 0) {
            auto &k = openScreen<documents::frmkasri>(c.screen);
            w = &k;
            header = k.DV_aSanad();
        } else {
            // openFamily opens whichever screen documentScreen names, so frmAsnad and frmAsnad_New
            // both go through it.
            documentScreen = c.screen;
            frmAsnad_New &d = openFamily(c.family);
            w = &d;
            header = d.DV_aSanad();
        }
        const struct {
            const char *name;
            int command;
            const QByteArray *document;
        } commands[] = {{"New", datalib::CmdNew, nullptr},
                        {"Edit with rows", datalib::CmdEdit, &withRows},
                        {"Edit without rows", datalib::CmdEdit, &withoutRows}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(commands[i].name);
            // The Edit commands first make their document current; New needs no current row.
            if (commands[i].document)
                showRow(*header, key(commands[i].document->constData()));
            press(*header, commands[i].command);
            // A state of 1 after New and 2 after Edit; the boxes' texts are printed if the command
            // was refused.
            ASSERT_EQ(header->State(), commands[i].command == datalib::CmdNew ? 1 : 2) << boxes.texts().join(u'|').toStdString();
            for (const BoxRule &b : c.boxes) {
                if (b.open[i] == '-')
                    continue;
                auto *box = w->findChild<QWidget *>(QLatin1String(b.box));
                ASSERT_NE(box, nullptr) << b.box;
                EXPECT_EQ(box->isEnabled(), b.open[i] == '1') << b.box;
            }
            // Only screens that have the permit's counterparty box check it: it must be hidden and
            // take no focus.
            if (auto *hidden = w->findChild<QWidget *>(QStringLiteral("dcbMojavezTarafID"))) {
                EXPECT_FALSE(hidden->isVisible());
                EXPECT_EQ(hidden->focusPolicy(), Qt::NoFocus);
            }
            // Aborting returns the header to browse, so the next command starts from the same
            // state.
            press(*header, datalib::CmdAbort);
        }
        if (!c.moved)
            continue;
        // A write that moves the stored document to another warehouse, past the closed box.
        showRow(*header, key(withoutRows.constData()));
        press(*header, datalib::CmdEdit);
        boxes.clear();
        // Writes the field directly, which the disabled warehouse box cannot do.
        header->Fields()(QStringLiteral("VemakID")).setValue(key("5.101"));
        press(*header, datalib::CmdSave);
        EXPECT_TRUE(boxes.texts().join(u'|').contains(kWarehouseMoved)) << boxes.texts().join(u'|').toStdString();
        // The stored warehouse must still be 1.101 after the save.
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT VemakID FROM aSanad WHERE SanadSN = ?"), {key(withoutRows.constData())})),
                  QStringLiteral("1.101"));
        // Aborts only if the refused save left the header out of browse.
        if (header->State() != 0)
            press(*header, datalib::CmdAbort);
    }
}

// The rows grid shows the row the clerk works on: the rows of another document open at their
// first row, whatever the last document's scroll, and a re-read or a save that leaves the
// current row outside the kept place brings it into view.
TEST_F(frmAsnad_NewLayout, TheRowsGridAlwaysShowsItsCurrentRow)
{
    // Sixty rows per document, more than the grid shows at once, as asserted at 756.
    constexpr int kRows = 60;
    addDocument("950.101", 1, "030220");
    addDocument("951.101", 1, "030221");
    // The first row's goods are its own, so that its save asks nothing about repeated goods.
    QString own, repeated;
    pickFreeGoods(own, repeated);
    int n = 1000;
    for (const char *sanad : {"950.101", "951.101"}) {
        // Row 0 gets the free goods and the rest share the repeated goods; every row gets the
        // value "2".
        for (int i = 0; i < kRows; ++i)
            addRow(QByteArray(QByteArray::number(n++) + ".101").constData(), sanad, (i == 0 ? own : repeated).toLatin1().constData(),
                   "2");
    }
    frmAsnad_New &w = openFamily(1);
    dataview::CXDataView &rows = *w.DV_aRadifeSanad();
    datalib::FlexGrid &g = *rows.FlexGrid();
    QTableView &view = *g.tableView();
    QApplication::processEvents();
    int shownCol = -1;
    // Picks the first non-fixed column that is not hidden and has width, so visualRect has a real
    // cell to measure.
    for (int c = g.FixedCols(); c < g.Cols() && shownCol < 0; ++c) {
        if (!g.ColHidden(c) && view.columnWidth(c) > 0)
            shownCol = c;
    }
    ASSERT_GE(shownCol, 0);
    const auto inView = [&](int dataRow) {
        // Grid rows count the fixed title rows, so a data row index is offset by FixedRows.
        // Partial overlap with the viewport counts as in view.
        const QModelIndex index = g.modelIndex(dataRow + g.FixedRows(), shownCol);
        return index.isValid() && view.viewport()->rect().intersects(view.visualRect(index));
    };
    const auto top = [&] { return view.verticalScrollBar()->value(); };

    showRow(*w.DV_aSanad(), key("950.101"));
    ASSERT_EQ(rows.DataRows(), kRows);
    ASSERT_FALSE(inView(kRows - 1)) << "the grid shows fewer rows than the document has";
    // Scrolls the first document down to 30 so its first row leaves view, then opens the second
    // document, whose first row must show.
    view.verticalScrollBar()->setValue(30);
    QApplication::processEvents();
    ASSERT_FALSE(inView(0));
    showRow(*w.DV_aSanad(), key("951.101"));
    QApplication::processEvents();
    EXPECT_TRUE(inView(0)) << "top " << top();

    // Refresh keeps row 2 current while scrolled to 40. The save case edits row 0, scrolled to 48,
    // whose save sorts it first.
    const struct {
        const char *name;
        int current;
        int scrolledTo;
        bool save;  // the current row edited and saved; otherwise the rows read again
    } cases[] = {
        {"refresh", 2, 40, false},
        {"saved row that sorts first", 0, 48, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        showRow(rows, key(rowKeys(rows).value(c.current).toLatin1().constData()));
        view.verticalScrollBar()->setValue(c.scrolledTo);
        QApplication::processEvents();
        ASSERT_FALSE(inView(c.current));
        if (c.save) {
            press(rows, datalib::CmdEdit);
            ASSERT_EQ(rows.State(), 2) << boxes.texts().join(u'|').toStdString();
            // The rows were added with "2", so 3 is a real change that the save must write.
            rows.Fields()(QStringLiteral("MeghdareVaredeh")).setValue(key("3"));
            press(rows, datalib::CmdSave);
            ASSERT_EQ(rows.State(), 0) << boxes.texts().join(u'|').toStdString();
        } else {
            rows.Refresh(false, false);
        }
        QApplication::processEvents();
        // The same row index must stay current after the re-read or save, and it must be scrolled
        // into view.
        EXPECT_EQ(g.Row() - g.FixedRows(), c.current);
        EXPECT_TRUE(inView(c.current)) << "top " << top();
    }
}


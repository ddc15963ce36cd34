// The document screen's two views as its load builds them: fields in order with their
// options, defaults, captions and conditions, the views' settings, and conditions whose
// values are all bound.

#include "DocumentScreenFixture.h"

#include "platform/datalib/FieldSpec.h"

#include <QGroupBox>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

using datalib::FieldOption;

// Fields are read with indexes from 1 through Count inclusive, so the list keeps the view's own
// order, starting from its first field.
QStringList fieldNames(dataview::CXDataView &dv)
{
    QStringList names;
    for (int i = 1; i <= dv.Fields().Count(); ++i)
        names << dv.Fields()(i).Name();
    return names;
}

// Adds nothing to DocumentScreenTest. The fixture supplies openFamily, screens and services, which
// the tests here use.
class frmAsnad_NewViews : public DocumentScreenTest {};

TEST_F(frmAsnad_NewViews, TheHeaderAndRowsFieldsStandInTheirOrder)
{
    // Family 1 opens both views. The header view's names are compared in order, so a field moved,
    // added or dropped fails the check.
    frmAsnad_New &w = openFamily(1);
    EXPECT_EQ(fieldNames(*w.DV_aSanad()),
              (QStringList{"SanadSN", "TarakoneshID", "VemakID", "NoeVemakID", "KalaCheck", "Shomareh", "Date", "TarafeSanadID",
                           "BarnamehID", "EDVemakID", "EDNoeVemakID", "MoaserDate", "Darkhast", "Mojavez", "MojavezTarafID",
                           "MarjaSanadID", "ESSanadID", "Shomareh1", "Tozih", "Shomareh2", "Vaziyat", "VaziyateMali", "IUserId",
                           "IDate_2", "IDate", "UUserId", "UDate_2", "UDate", "SanadJaygozin"}));
    EXPECT_EQ(fieldNames(*w.DV_aRadifeSanad()),
              (QStringList{"RadifeSanadSN", "SanadID", "MarjaRadifeSanadID", "GorooheKalaID", "KalaID1", "KalaID", "KalaID2",
                           "aKala_VahedeSanjeshID", "MeghdareVaredeh", "MeghdareDarkhasti", "MeghdareSadereh", "Tartib",
                           "NoeZayeatID", "MarkazeArzeshID", "Darajeh", "RadifeBarnamehID", "DarkhastHaID", "MojavezHaID",
                           "ShomarehAmval", "IUserId", "IDate_2", "IDate", "UUserId", "UDate_2", "UDate", "kalamasterStatus"}));
    // The log list is one string in which each name is followed by "<~>", including the last. It
    // names fourteen of the header's fields, in the same relative order as the view.
    EXPECT_EQ(w.SanadLogFields(), QStringLiteral("SanadSN<~>TarakoneshID<~>VemakID<~>NoeVemakID<~>Shomareh<~>Date<~>"
                                                 "TarafeSanadID<~>BarnamehID<~>EDVemakID<~>EDNoeVemakID<~>MarjaSanadID<~>"
                                                 "ESSanadID<~>Shomareh1<~>Shomareh2<~>"));
}

TEST_F(frmAsnad_NewViews, OptionsCaptionsAndDefaultsFollowTheFamily)
{
    // Each case gives one family's expected options for the type field, the request field and the
    // two reference fields. It also gives the reference captions, where nullptr means no caption
    // is checked. Only 1 and 101 show the type, only 101 shows the request, and only 81 and 181
    // show the reference fields.
    const struct {
        qint32 family;
        FieldOption type, request, reference;
        const char *referenceCaption;
        const char *replacementCaption;
    } cases[] = {
        {1, FieldOption::Shown, FieldOption::Hidden, FieldOption::Hidden, nullptr, nullptr},
        {101, FieldOption::Shown, FieldOption::Shown, FieldOption::Hidden, nullptr, nullptr},
        {80, FieldOption::Hidden, FieldOption::Hidden, FieldOption::Hidden, nullptr, nullptr},
        {81, FieldOption::Hidden, FieldOption::Hidden, FieldOption::Shown, "سند مرجع", "سند جايگزين"},
        {181, FieldOption::Hidden, FieldOption::Hidden, FieldOption::Shown, "سند مرجع", "سند جايگزين"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        // Each family opens its own window. The screens.clear() at the loop's end closes it before
        // the next family opens.
        frmAsnad_New &w = openFamily(c.family);
        dataview::CXDataView &h = *w.DV_aSanad();
        datalib::DataViewFields &f = h.Fields();
        EXPECT_EQ(f(QStringLiteral("TarakoneshID")).definition().option, c.type);
        EXPECT_EQ(f(QStringLiteral("Darkhast")).definition().option, c.request);
        EXPECT_EQ(f(QStringLiteral("MarjaSanadID")).definition().option, c.reference);
        EXPECT_EQ(f(QStringLiteral("ESSanadID")).definition().option, c.reference);
        // Elsewhere the captions the table declares stand.
        if (c.referenceCaption) {
            EXPECT_EQ(f(QStringLiteral("MarjaSanadID")).Caption(), QString::fromUtf8(c.referenceCaption));
            EXPECT_EQ(f(QStringLiteral("ESSanadID")).Caption(), QString::fromUtf8(c.replacementCaption));
        }
        EXPECT_EQ(f(QStringLiteral("TarakoneshID")).Caption(), QStringLiteral("كد"));
        EXPECT_EQ(f(QStringLiteral("Darkhast")).Caption(), QStringLiteral("درخواست"));
        EXPECT_EQ(f(QStringLiteral("BarnamehID")).Caption(), QStringLiteral("اطلاعيه ورود"));
        EXPECT_EQ(f(QStringLiteral("IDate_2")).Caption(), QStringLiteral("تاريخ ثبت"));
        EXPECT_EQ(f(QStringLiteral("UDate_2")).Caption(), QStringLiteral("تاريخ اصلاح"));
        EXPECT_EQ(f(QStringLiteral("Date")).definition().option, FieldOption::Date);
        EXPECT_EQ(f(QStringLiteral("MoaserDate")).definition().option, FieldOption::HiddenDate);
        // Defaults of a new document and the date's highest value.
        EXPECT_EQ(f(QStringLiteral("TarakoneshID")).DefaultValue().toInt(), c.family);
        EXPECT_EQ(dbvalue::toText(f(QStringLiteral("SanadSN")).DefaultValue()), QStringLiteral("0.101"));
        EXPECT_EQ(dbvalue::toText(f(QStringLiteral("VemakID")).DefaultValue()), QStringLiteral("1.101"));
        EXPECT_EQ(f(QStringLiteral("IUserId")).DefaultValue().toInt(), 1);
        EXPECT_EQ(f(QStringLiteral("Date")).DefaultValue().toString(), QStringLiteral("030302"));
        EXPECT_EQ(f(QStringLiteral("Date")).MaxValue().toString(), QStringLiteral("040101"));
        // The one-type families keep their type: its box never opens.
        const bool oneType = c.family != 1 && c.family != 101;
        EXPECT_EQ(f(QStringLiteral("TarakoneshID")).LockInsert(), oneType);
        EXPECT_EQ(f(QStringLiteral("TarakoneshID")).LockUpdate(), oneType);
        // The views' settings.
        EXPECT_EQ(h.SettingID(), QString::number(c.family));
        EXPECT_EQ(w.DV_aRadifeSanad()->SettingID(), QString::number(c.family));
        EXPECT_EQ(h.SQLOrderBy(), QStringLiteral("aSanad.TarakoneshID, aSanad.Shomareh"));
        EXPECT_EQ(w.DV_aRadifeSanad()->SQLOrderBy(), QStringLiteral("aRadifeSanad.RadifeSanadSN"));
        EXPECT_EQ(w.DV_aRadifeSanad()->DeleteSPName(), QStringLiteral("Sp_aRadifeSanad_Delete"));
        EXPECT_EQ(h.DataView().engine().options(), 207);
        EXPECT_EQ(w.DV_aRadifeSanad()->DataView().engine().options(), 159);
        EXPECT_EQ(h.FlexGrid()->FontName(), QStringLiteral("Tahoma"));
        EXPECT_EQ(h.FlexGrid()->FontSize(), 9.0);
        EXPECT_EQ(w.DV_aRadifeSanad()->FlexGrid()->FontSize(), 9.0);
        // The rows view's parent is the header view's engine, which ties the rows to the header.
        EXPECT_EQ(w.DV_aRadifeSanad()->Parent(), &h.DataView().engine());
        EXPECT_FALSE(w.txtShomareh->isEnabled());
        EXPECT_EQ(w.lblFilter->text(), QStringLiteral("از تاريخ"));
        screens.clear();
    }
}

// The added document has 4 as its last argument. The test expects the fourth button (index 3) to
// be checked, so the frame's buttons stand for the states 1 to 4 in order.
TEST_F(frmAsnad_NewViews, TheStateFrameStoresOneToFour)
{
    addDocument("101.101", 1, "030215", "1.101", "1.101", 4);
    frmAsnad_New &w = openFamily(1);
    QStringList captions;
    const QList<QRadioButton *> options = w.fraVaziyat->findChildren<QRadioButton *>();
    for (QRadioButton *b : options)
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"موقت", "رزرو2", "رزرو3", "نهايي"}));
    // The size is asserted before at(3) is read, so a frame with fewer buttons fails here instead
    // of indexing past the end.
    ASSERT_EQ(options.size(), 4);
    EXPECT_TRUE(options.at(3)->isChecked());
}

// No value of the session or of a user is written into a condition: each is a parameter.
TEST_F(frmAsnad_NewViews, EveryValueOfAConditionIsBound)
{
    // The user and warehouse values are chosen to be distinctive. Any literal copy of them in the
    // condition texts is then found by a plain substring search.
    core::session().gUserID = 7391;
    core::session().gVemakSN = dec("8643.101");
    for (qint32 family : {1, 101, 80}) {
        SCOPED_TRACE(family);
        frmAsnad_New &w = openFamily(family);
        // The texts gathered are the header's WHERE, the goods condition, and every combo
        // condition of both views, with fields read from 1 through Count.
        QStringList texts{w.DV_aSanad()->SQLWhere(), w.KalaWhereCondition().sql};
        for (dataview::CXDataView *dv : {w.DV_aSanad(), w.DV_aRadifeSanad()}) {
            for (int i = 1; i <= dv->Fields().Count(); ++i)
                texts << dv->Fields()(i).ComboWhereCondition();
        }
        for (const QString &text : texts) {
            EXPECT_FALSE(text.contains(QStringLiteral("7391"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("8643"))) << text.toStdString();
            // "= 80" catches the family number written inline, which would show for family 80.
            EXPECT_FALSE(text.contains(QStringLiteral("= 80"))) << text.toStdString();
        }
        // The tails of these two conditions hold no session value, so they stay the same text for
        // every family.
        EXPECT_TRUE(w.DV_aSanad()->Fields()(QStringLiteral("NoeVemakID")).ComboWhereCondition().endsWith(
            QStringLiteral("Vaziyat4 IN (2)) ")));
        EXPECT_TRUE(w.DV_aSanad()->Fields()(QStringLiteral("TarakoneshID")).ComboWhereCondition().endsWith(
            QStringLiteral(" AND Disabled = 0")));
        screens.clear();
    }
}

}  // namespace

namespace {

// F1 reaches the window's help wherever the focus is, as the window previews its keys.
TEST_F(frmAsnad_NewViews, FOneInABoxOrTheGridOpensTheFamilysHelp)
{
    // Family 181 is used, and its help page is the one the expected call names.
    frmAsnad_New &w = openFamily(181);
    // The three focus targets are two text boxes and the header grid's table view, which covers
    // both plain widgets and the grid.
    for (QWidget *target : {static_cast<QWidget *>(w.txtFilter), static_cast<QWidget *>(w.txtTozih),
                            static_cast<QWidget *>(w.DV_aSanad()->FlexGrid()->tableView())}) {
        SCOPED_TRACE(target->objectName().toStdString());
        services.calls.clear();
        target->setFocus();
        // Plain F1 must give exactly one help call, whichever widget has the focus.
        QTest::keyClick(target, Qt::Key_F1);
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Eslahie Resid.htm")});
        services.calls.clear();
        // Shift+F1 must give no call, so only the unmodified key opens help.
        QTest::keyClick(target, Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_TRUE(services.calls.isEmpty());
    }
}

}  // namespace

#pragma once
// The document screen driven as a user drives it: the base data's session on a copy of the
// demo folder (working date 1403/03/02, warehouse 1.101, the administrator logged in), the
// document screens registered, a small set of documents written for each test, the per-user
// settings emptied before and after.

#include "basedata/BaseDataFixture.h"

#include "core/ReportManager.h"
#include "core/ui/ScreenRegistry.h"
#include "documents/Screens.h"
#include "documents/frmAsnad_New.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/UserSettings.h"
#include "support/RecordingReports.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <cstring>

namespace vemak::test {

class DocumentScreenTest : public BaseDataScreenTest {
protected:
    void SetUp() override
    {
        BaseDataScreenTest::SetUp();
        core::session().gExeName = QStringLiteral("VemakDocumentsTest");
        clearSettings();
        core::clearScreenRegistry();
        documents::registerDocumentScreens();
        // The demo's windows cover the year its folder was made in; these tests work in 1403 as
        // well, with documents dated a few weeks back.
        warehouse().Execute(QStringLiteral("UPDATE aVemakTarakonesh SET MinDate = '030101', MohlatVorood = 120"));
        // The tests lay out and store product and waste receipts and sales and export issues in the
        // raw materials too.
        for (const int type : {10, 11, 116, 117})
            warehouse().Execute(QStringLiteral("INSERT INTO aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, "
                                               "MinDate, MaxDate, MohlatVorood, Status) VALUES (?, ?, 1.101, 1.101, '030101', NULL, "
                                               "120, 1)"),
                                {test::key(QByteArray::number(9900 + type).append(".101").constData()), type});
    }
    void TearDown() override
    {
        screens.clear();
        core::clearScreenRegistry();
        clearSettings();
        core::session().gPrintKartKalaIDs.clear();
        core::session().gPrintKartRadifIDs.clear();
        BaseDataScreenTest::TearDown();
    }

    static void clearSettings()
    {
        QSettings settings(os::userSettingsFile(core::exeSettingsApp()), QSettings::IniFormat);
        settings.clear();
    }
    static void saveFromDate(qint32 family, const QString &date)
    {
        os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"),
                        QStringLiteral("TarakoneshFilter") + QString::number(family), date);
    }
    static QString savedFromDate(qint32 family)
    {
        return os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"),
                              QStringLiteral("TarakoneshFilter") + QString::number(family), QStringLiteral("<none>"));
    }

    // A screen as the main window makes it: created, loaded and shown; kept until the test ends.
    template <class T>
    T &openScreen(const char *name)
    {
        QWidget *w = core::createScreen(QString::fromLatin1(name));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        screens.emplace_back(w);
        core::loadScreen(w);
        w->show();
        QApplication::processEvents();
        return *static_cast<T *>(w);
    }
    // The window of a family as the main window makes it: the hand-over values, then the load.
    // Tests that hold for both document screens set documentScreen to the older one's name.
    documents::frmAsnad_New &openFamily(qint32 family)
    {
        core::session().gTarakoneshID = family;
        core::session().gNoeTarakoneshID = family;
        return openScreen<documents::frmAsnad_New>(documentScreen);
    }
    bool olderScreen() const { return std::strcmp(documentScreen, "frmAsnad") == 0; }

    // The window of a family, active as the user's window is (the focus handlers need it).
    documents::frmAsnad_New &openOn(qint32 family)
    {
        documents::frmAsnad_New &w = openFamily(family);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // A document header written as the server's insert would leave it, without a number.
    void addDocument(const char *key, qint32 type, const char *date, const char *noeVemak = "1.101",
                     const char *vemak = "1.101", int vaziyat = 1)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, "
                                           "IUserId) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                            {test::key(key), type, test::key(vemak), test::key(noeVemak), QString::fromLatin1(date), vaziyat});
    }
    // Types the demo's list does not hold, so that the type combo can hold them, and the
    // layout tests' reference candidates: final documents of the factory's warehouse of types
    // 106, 101, 1, 116, 109, 104 and 3 (900.101-906.101), and a 106 of another (907.101).
    void addLayoutTypesAndReferences(std::initializer_list<int> types)
    {
        for (const int type : types) {
            warehouse().Execute(QStringLiteral("INSERT INTO aTarakonesh (TarakoneshID, Dsc, Tartib, Input, Output, Disabled, "
                                               "TarakoneshCode) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                                {type, QString(QStringLiteral("نوع ") + QString::number(type)), type, int(type < 100),
                                 int(type > 100), QString::number(type)});
        }
        int n = 900;
        using Candidate = std::pair<int, const char *>;
        for (const auto &[type, vemak] : {Candidate{106, "1.101"}, Candidate{101, "1.101"}, Candidate{1, "1.101"},
                                          Candidate{116, "1.101"}, Candidate{109, "1.101"}, Candidate{104, "1.101"},
                                          Candidate{3, "1.101"}, Candidate{106, "5.101"}}) {
            const QByteArray sanad = QByteArray::number(n).append(".101");
            const QByteArray date = "0302" + QByteArray::number(n - 890);
            addDocument(sanad.constData(), type, date.constData(), "1.101", vemak, 4);
            ++n;
        }
    }
    // A correction of `type` (81, 181) of a reference document, in its warehouse and type, as
    // the window's save stores it: the header through the copying insert, which copies the
    // reference's rows and marks them as being corrected. Its key.
    QVariant addCorrectionOf(int type, const QVariant &reference, const char *date, const char *effective)
    {
        const datalib::Recordset place =
            warehouse().Execute(QStringLiteral("SELECT VemakID, NoeVemakID FROM aSanad WHERE SanadSN = ?"), {reference});
        const datalib::Recordset made = warehouse().Execute(
            QStringLiteral("DECLARE @k decimal(18,3); SET @k = 0.101; "
                           "EXEC x_aSanad_Insert5_New @SanadSN = @k OUTPUT, @TarakoneshID = ?, @VemakID = ?, @NoeVemakID = ?, "
                           "@Date = ?, @MoaserDate = ?, @MarjaSanadID = ?, @IUserId = 1; SELECT @k"),
            {type, place.rows().value(0, 0), place.rows().value(0, 1), QString::fromLatin1(date), QString::fromLatin1(effective),
             reference});
        return made.rows().value(0, 0);
    }
    // How a correction made on a document the system made stands when the system removes that
    // document: withdrawn; withdrawn in a folder whose rows the correction's mark stamped (as it
    // did before the mark was left out of the stamp); still standing.
    enum class CorrectionLeft { Withdrawn, WithdrawnStamped, Standing };
    struct LeftCorrection {
        QVariant key;
        QString number;
    };
    // A correction of `type` made on `document` of the working day, which marks `marked` of its
    // rows as being corrected, left as `left` says.
    LeftCorrection leaveCorrection(int type, const QVariant &document, qint64 marked, CorrectionLeft left)
    {
        const QVariant correction = addCorrectionOf(type, document, "030302", "030302");
        EXPECT_EQ(markedRowsOf(document), marked);
        if (left != CorrectionLeft::Standing)
            withdrawCorrection(correction, document);
        if (left == CorrectionLeft::WithdrawnStamped)
            warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET UDate = GETDATE() WHERE SanadID = ?"), {document});
        return {correction, dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {correction}))};
    }
    // Withdrawn as the window's delete of its header withdraws it: no row of `document` stays marked.
    void withdrawCorrection(const QVariant &correction, const QVariant &document)
    {
        warehouse().CallSP(QStringLiteral("sp_Delete_Sanad"), {datalib::SpArg::in(correction, DbType::Decimal)});
        EXPECT_EQ(markedRowsOf(document), 0);
    }
    qint64 markedRowsOf(const QVariant &document)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE ESVaziyat = 2 AND SanadID = ?"), {document}).toLongLong();
    }
    void addRow(const char *key, const char *sanad, const char *kala, const char *quantity)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(sanad), test::key(kala), test::key(quantity), test::key(quantity)});
    }
    // `count` goods items of the warehouse's raw materials, keys `first`.101 on, each of its
    // own (a long document or count period names each once), the unit of goods 1.101.
    void addGoods(int first, int count)
    {
        const QString unit = dbvalue::toText(scalar(QStringLiteral("SELECT VahedeSanjeshID FROM aKala WHERE KalaSN = 1.101")));
        QStringList goods;
        QStringList held;
        for (int k = first; k < first + count; ++k) {
            goods << QStringLiteral("(%1.101, '8%1', N'كالاي آزمون %1', %2)").arg(k).arg(unit);
            held << QStringLiteral("(%1.101, %1.101, 1.101, 1.101, 1)").arg(k);
        }
        warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES ") +
                            goods.join(QStringLiteral(", ")));
        warehouse().Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) VALUES ") +
                            held.join(QStringLiteral(", ")));
    }
    // Two goods items of the warehouse that no demo document names: their figures are the
    // tests' own.
    void pickFreeGoods(QString &first, QString &second)
    {
        const datalib::Recordset free = warehouse().Execute(
            QStringLiteral("SELECT k.KalaID FROM aKalaVemak k WHERE k.VemakID = 1.101 AND k.KalaID NOT IN "
                           "(SELECT KalaID FROM aRadifeSanad WHERE KalaID IS NOT NULL) ORDER BY k.KalaID"));
        ASSERT_GE(free.recordCount(), 2);
        first = dbvalue::toText(free.rows().value(0, 0));
        second = dbvalue::toText(free.rows().value(1, 0));
    }
    // Gives a group a mask on an access name of the demo.
    void setGroupRight(const char *group, const QString &name, bool ins, bool upd, bool del)
    {
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Enable = 1, Ins = ?, Upd = ?, Del = ? WHERE UserGroupID = ? AND AccessID = "
                           "(SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = ?)"),
            {int(ins), int(upd), int(del), test::key(group), name});
        session::frmAccess::instance().RefreshAccess();
    }

    static QStringList listed(documents::frmAsnad_New &w) { return rowKeys(*w.DV_aSanad()); }
    // The entries a look-up field's list offers now, as their keys' texts.
    static QStringList offeredKeys(dataview::CXDataView &dv, const QString &field)
    {
        QStringList keys;
        for (const datalib::ComboEntry &e : dv.Fields()(field).comboList())
            keys << dbvalue::toText(e.key);
        return keys;
    }
    static void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Leaves a box as a user does, with Tab.
    static void leave(QWidget *box)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Whether a grid column is shown; the unit is a field of the goods table, which the data
    // library shows in its own column, without a look-up of the units.
    static bool columnShown(dataview::CXDataView &dv, const char *key)
    {
        datalib::FlexGrid *g = dv.FlexGrid();
        int col = g->ColIndex(QLatin1String(key));
        if (col < 0 && QLatin1String(key) == QLatin1String("aVahedeSanjesh_aKala_VahedeSanjeshID"))
            col = g->ColIndex(QStringLiteral("aKala_VahedeSanjeshID"));
        EXPECT_GE(col, 0) << key;
        return col >= 0 && !g->ColHidden(col);
    }
    static bool labelShown(QWidget &w, const char *name)
    {
        auto *label = w.findChild<QLabel *>(QLatin1String(name));
        EXPECT_NE(label, nullptr) << name;
        return label && label->isVisible();
    }
    // The reference, request and permit combos a header mask governs (R, D, M among the
    // letters): shown, enabled, unlocked and labelled together.
    static void expectGovernedCombos(documents::frmAsnad_New &w, const char *letters)
    {
        const struct {
            char letter;
            datalib::DataCombo *combo;
            const char *label;
        } governed[] = {{'R', w.dcbMarjaSanadID, "lblMarjaSanadID"}, {'D', w.dcbDarkhast, "lblDarkhast"}, {'M', w.dcbMojavez, "lblMojavez"}};
        for (const auto &g : governed) {
            SCOPED_TRACE(g.label);
            const bool on = std::strchr(letters, g.letter) != nullptr;
            EXPECT_EQ(g.combo->isVisible(), on);
            EXPECT_EQ(g.combo->isEnabled(), on);
            EXPECT_EQ(g.combo->Locked(), !on);
            EXPECT_EQ(labelShown(w, g.label), on);
        }
    }

    // The row fields a row mask shows (I in, U unit, Q requested, O out, W waste, A asset
    // numbers among the letters; the asset numbers only where the screen has them), box and
    // grid column together; never a value centre.
    static void expectRowFields(documents::frmAsnad_New &w, const char *letters, bool withAssetNumbers)
    {
        const struct {
            char letter;
            QWidget *control;
            const char *column;
        } rowFields[] = {{'I', w.txtMeghdareVaredeh, "MeghdareVaredeh"},
                         {'U', w.dcbVahedeSanjeshID, "aVahedeSanjesh_aKala_VahedeSanjeshID"},
                         {'Q', w.txtMeghdareDarkhasti, "MeghdareDarkhasti"},
                         {'O', w.txtMeghdareSadereh, "MeghdareSadereh"},
                         {'W', w.dcbNoeZayeat, "aNoeZayeat_NoeZayeatID"},
                         {'A', w.TxtShomarehAmval, "ShomarehAmval"}};
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        for (const auto &r : rowFields) {
            if (r.letter == 'A' && !withAssetNumbers)
                continue;
            SCOPED_TRACE(r.column);
            const bool on = std::strchr(letters, r.letter) != nullptr;
            EXPECT_EQ(r.control->isVisible(), on);
            EXPECT_EQ(columnShown(rows, r.column), on);
        }
        EXPECT_FALSE(w.dcbMarkazeArzeshID->isVisible());
        EXPECT_FALSE(w.dcbMarkazeArzeshID->isEnabled());
        EXPECT_FALSE(columnShown(rows, "aMarkazeArzesh_MarkazeArzeshID"));
    }

    qint64 statements() { return warehouse().statementCount(); }

    // The header's checks on the values given, the rest of a valid header around them; the
    // date and number boxes show what the values hold.
    static datalib::ErrorList validate(documents::frmAsnad_New &w, const QList<std::pair<const char *, QVariant>> &given)
    {
        datalib::FieldValues values;
        const std::pair<const char *, QVariant> base[] = {
            {"Date", QStringLiteral("030301")}, {"NoeVemakID", key("1.101")}, {"TarakoneshID", w.TarakoneshID()},
            {"TarafeSanadID", key("3.101")},    {"Mojavez", QVariant()},       {"BarnamehID", QVariant()},
            {"Darkhast", QVariant()},           {"MarjaSanadID", QVariant()},   {"Shomareh1", QVariant()},
            {"EDVemakID", QVariant()},          {"Shomareh", QVariant()},       {"SanadSN", key("0.101")},
        };
        for (const auto &[name, value] : base)
            values.set(QLatin1String(name), value);
        for (const auto &[name, value] : given)
            values.set(QLatin1String(name), value);
        w.txtDate->setText(dbvalue::toText(values(QStringLiteral("Date"))));
        w.txtShomareh->setText(dbvalue::toText(values(QStringLiteral("Shomareh"))));
        datalib::ErrorList errors;
        w.DV_aSanad_GetDataValidation(values, errors);
        return errors;
    }
    // The errors as name=message, in the order they were set, joined by "|".
    static QString described(const datalib::ErrorList &errors)
    {
        QStringList out;
        for (const auto &e : errors.entries())
            out << e.name + u'=' + e.message;
        return out.join(u'|');
    }
    // The requirement values of a type in warehouse 1.101, warehouse type 1.101.
    void setRequirements(int type, int barnameh, int darkhast, int mojavez, int marja, int darkhastForMojavez)
    {
        warehouse().Execute(QStringLiteral("DELETE FROM aAccessVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND TarakoneshID = ?"),
                            {type});
        warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Barnameh, "
                                           "Darkhast, Mojavez, Marja, VoroodKhorooj, DarkhastForMojavez) VALUES "
                                           "(?, 1.101, 1.101, ?, ?, ?, ?, ?, 0, ?)"),
                            {key(QByteArray::number(900 + type).append(".101").constData()), type, barnameh, darkhast, mojavez,
                             marja, darkhastForMojavez});
    }
    static void pickType(documents::frmAsnad_New &w, int type)
    {
        w.dcbNoeVemakID->setBoundText(key("1.101"));
        w.dcbTarakoneshID->setBoundText(type);
        ASSERT_TRUE(w.setProperty("TarakoneshID", type));
    }

    const char *documentScreen = "frmAsnad_New";
    std::vector<std::unique_ptr<QWidget>> screens;
};

// A fixture of document-screen tests run on both screens, the live one and its older form:
// INSTANTIATE_TEST_SUITE_P(BothScreens, Fixture, bothDocumentScreens(), documentScreenName).
template <class Base>
class OnBothDocumentScreens : public Base, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        Base::SetUp();
        this->documentScreen = this->GetParam();
    }
};

inline auto bothDocumentScreens()
{
    return ::testing::Values("frmAsnad_New", "frmAsnad");
}

inline std::string documentScreenName(const ::testing::TestParamInfo<const char *> &info)
{
    return info.param;
}

}  // namespace vemak::test

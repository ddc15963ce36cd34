// The document header's look-up lists, driven as a user drives them: a combo takes the
// focus and its list is rebuilt from the header of that moment; choosing or leaving a combo
// clears or copies what depends on it. The rows each test adds use keys from 900.101 up; the
// lists are compared on those keys only, so the demo's own rows do not count.

#include "DocumentScreenFixture.h"

#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QLineEdit>

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

// Keeps only the keys whose serial, the part before the first dot, lies from 900 to 9999, then
// sorts them. For example "905.101" stays, while "40.101" and "12000.101" go. A key with no number
// before the dot reads as 0 and is dropped. Combo order and the demo's own rows therefore never
// affect a comparison.
QStringList ours(const QStringList &keys)
{
    QStringList kept;
    for (const QString &k : keys) {
        // The tests' own keys are 900 to 9999; demo rows of later issues have larger ones.
        const int serial = k.section(u'.', 0, 0).toInt();
        // Both bounds are inclusive, so 900.101 and 9999.101 both count as the tests' own keys.
        if (serial >= 900 && serial <= 9999)
            kept << k;
    }
    // Sorting here pairs with sorted() below, so EXPECT_EQ compares the two lists as sets rather
    // than in whatever order the combo loaded them.
    kept.sort();
    return kept;
}

// Turns a list of literal keys into a sorted QStringList in the same form that ours() returns. An
// empty initializer list gives an empty list, which is how a case says "nothing offered".
QStringList sorted(std::initializer_list<const char *> keys)
{
    QStringList list;
    for (const char *k : keys)
        list << QString::fromLatin1(k);
    list.sort();
    return list;
}

// Reads the keys a DataCombo has loaded, in its own list order, as text and without filtering.
// Callers wrap it in ours() when only this test's rows matter, and use it bare when any entry at
// all is enough.
QStringList comboKeys(const datalib::DataCombo *combo)
{
    QStringList keys;
    for (const datalib::DataCombo::Entry &e : combo->list())
        keys << dbvalue::toText(e.key);
    return keys;
}

// Fixture that opens a document window on a fresh header and then moves the focus between its
// boxes, so each combo's focus-in and focus-out handling runs as it does for a user.
class frmAsnad_NewLookups : public DocumentScreenTest {
protected:
    // The window is activated and awaited first, because Qt reports no focus widget inside an
    // inactive window and the check in focus() would fail. CmdNew then puts the header view into
    // state 1. If it doesn't, the texts of any message boxes raised are printed.
    frmAsnad_New &open(qint32 family)
    {
        frmAsnad_New &w = openFamily(family);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // A new header: its boxes take the focus and the user's choices.
        press(*w.DV_aSanad(), datalib::CmdNew);
        EXPECT_EQ(w.DV_aSanad()->State(), 1) << boxes.texts().join(u'|').toStdString();
        return w;
    }
    // The focus enters a box, as a Tab or a click would bring it.
    static void focus(QWidget *box)
    {
        // The Tab reason gives the same focus-in path as keyboard navigation. processEvents lets
        // the focus handlers, which rebuild lists and clear dependent values, finish before the
        // caller inspects anything.
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString();
    }
    // The focus leaves for the description box.
    // The focus leaves for the description box (shown and open: the older layout hides it in
    // some types).
    static void leave(frmAsnad_New &w)
    {
        // Qt will not give the focus to a hidden or disabled widget, so the description box is
        // forced visible and enabled before it takes the focus from the combo being left.
        w.txtTozih->setVisible(true);
        w.txtTozih->setEnabled(true);
        focus(w.txtTozih);
    }
    // The documents the reference (or replacement) combo offers when it takes the focus.
    static QStringList documentsOffered(frmAsnad_New &w, bool replacement)
    {
        // Picks the replacement combo or the reference combo. It is then shown and enabled so that
        // it can take the focus, and the focus-in is what rebuilds its list from the current
        // header.
        datalib::DataCombo *combo = replacement ? w.dcbESSanadID : w.dcbMarjaSanadID;
        combo->setVisible(true);
        combo->setEnabled(true);
        focus(combo);
        return ours(comboKeys(combo));
    }
    // The notices the list offers once the counterparty combo is shown (with the text chosen
    // in it) or hidden.
    QStringList noticesOffered(frmAsnad_New &w, bool shown, const char *counterpartyText)
    {
        // Whether the counterparty combo is visible decides whether the notice list filters by
        // counterparty, so visibility is set even when the combo is not used.
        w.dcbTarafeSanadID->setVisible(shown);
        if (shown) {
            w.dcbTarafeSanadID->setEnabled(true);
            focus(w.dcbTarafeSanadID);
            // The text is typed and matched against the counterparty list. A text matching
            // nothing, as in one case, leaves no counterparty chosen while the combo still counts
            // as shown.
            choose(w.dcbTarafeSanadID, QString::fromUtf8(counterpartyText));
        }
        w.dcbBarnamehID->setVisible(true);
        w.dcbBarnamehID->setEnabled(true);
        // Leaving first ensures that the focus on the notice combo is a fresh focus-in, even if
        // that combo held the focus from an earlier call, so its list is rebuilt each time.
        leave(w);
        focus(w.dcbBarnamehID);
        return ours(comboKeys(w.dcbBarnamehID));
    }
    // The header values as the combos hold them: warehouse type, counterparty, receiving
    // warehouse, then the window's type.
    static void header(frmAsnad_New &w, const char *noeVemak, const char *counterparty, qint32 type,
                       const char *receiving = nullptr)
    {
        // The fields first: a field written later shows every field's value in its box again.
        datalib::DataViewFields &f = w.DV_aSanad()->Fields();
        // A null pointer becomes a null QVariant, so a case can leave the warehouse type,
        // counterparty or receiving warehouse empty.
        f(QStringLiteral("NoeVemakID")).setValue(noeVemak ? key(noeVemak) : QVariant());
        f(QStringLiteral("TarafeSanadID")).setValue(counterparty ? key(counterparty) : QVariant());
        f(QStringLiteral("EDVemakID")).setValue(receiving ? key(receiving) : QVariant());
        // The combos' bound texts are set after the fields so the boxes show exactly the keys the
        // case asked for, and the focus handlers read them from there.
        w.dcbNoeVemakID->setBoundText(noeVemak ? key(noeVemak) : QVariant());
        w.dcbTarafeSanadID->setBoundText(counterparty ? key(counterparty) : QVariant());
        w.dcbEDVemakID->setBoundText(receiving ? key(receiving) : QVariant());
        // QObject::setProperty returns true only for a property declared with Q_PROPERTY. The
        // assert therefore also checks that the window exposes TarakoneshID as a real property and
        // not a dynamic one.
        ASSERT_TRUE(w.setProperty("TarakoneshID", type));
    }

    // Adds a document with status 4 and sets MoaserDate to its own date. VaziyateMali is 1 when
    // finance is true and NULL otherwise, which is what the reference lists read as "sent to
    // finance".
    void addFinal(const char *k, qint32 type, const char *date, const char *noeVemak = "1.101", bool finance = false)
    {
        addDocument(k, type, date, noeVemak, "1.101", 4);
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = Date, VaziyateMali = ? WHERE SanadSN = ?"),
                            {finance ? QVariant(1) : QVariant(), key(k)});
    }
    // The documents the reference and replacement lists choose from.
    void addReferenceCandidates()
    {
        // The factory's warehouse, raw materials (1.101) unless said.
        addFinal("900.101", 101, "030210", "1.101", true);   // issue sent to finance
        // Expected use of each candidate: 900 and 904 are sent to finance, 901 is final but its
        // replacement slot is taken by 909, 903 belongs to warehouse type 2.101, 906 lies outside
        // the 1403 window, 907 is not final, and 908 is a correction.
        addFinal("901.101", 101, "030211");                  // final issue not sent
        addFinal("902.101", 104, "030212");
        addFinal("903.101", 104, "030213", "2.101");
        addFinal("904.101", 1, "030214", "1.101", true);     // receipt sent to finance
        addFinal("905.101", 106, "030215");
        addFinal("906.101", 116, "020310", "1.101", true);   // an issue of 1402: outside the window
        addDocument("907.101", 104, "030216");               // temporary
        addFinal("908.101", 181, "030217");                  // a correction is none of the side's types
        // A correction of 901 made it its replacement already.
        addDocument("909.101", 81, "030218");
        // With 909 naming 901 as its replacement, 901 drops out of every replacement list below,
        // although it is still offered where every final document is.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET ESSanadID = 901.101 WHERE SanadSN = 909.101"));
    }
    // Adds one correction window for warehouse 1.101 with status 1. MinDate is the first two
    // characters of maxDate followed by "0101", so "031229" gives a window from 030101 to 031229.
    void addWindow(const char *k, qint32 type, const char *maxDate, const char *noeVemak = "1.101")
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, "
                                           "MinDate, MaxDate, Status) VALUES (?, ?, 1.101, ?, ?, ?, 1)"),
                            {key(k), type, key(noeVemak), QString(QString::fromLatin1(maxDate).left(2) + QStringLiteral("0101")),
                             QString::fromLatin1(maxDate)});
    }
    // Adds a counterparty whose Dsc is a fixed word followed by its code, which is why the combos
    // show texts such as "9001 - طرف 9001". The active flag fills IsProjeh and export_ fills
    // IsForExport. One aTarafeVemak row is added for each warehouse type given.
    void addCounterparty(const char *k, const char *code, bool active, bool export_, std::initializer_list<const char *> noeVemaks)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, IsProjeh, IsForExport) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {key(k), QString::fromLatin1(code), QString(QStringLiteral("طرف ") + QString::fromLatin1(code)), int(active),
                             int(export_)});
        int n = 0;
        for (const char *noeVemak : noeVemaks) {
            // Each link key is the counterparty's serial followed by a running count. For example
            // "900.101" with two types gives "9001.101" and "9002.101", so the keys stay unique
            // per counterparty.
            const QByteArray tv = QByteArray(k).replace(".101", "") + QByteArray::number(++n) + ".101";
            warehouse().Execute(QStringLiteral("INSERT INTO aTarafeVemak (TarafeVemakSN, TarafeSanadID, VemakID, NoeVemakID) "
                                               "VALUES (?, ?, 1.101, ?)"),
                                {key(tv.constData()), key(k), key(noeVemak)});
        }
    }
    // A notice with one goods row of 10, of which `received` came in on a receipt.
    void addNotice(const char *k, long long number, const char *counterparty, int vaziyat, int received)
    {
        // Each notice is dated 030201, belongs to warehouse 1.101, and has one goods row of 10
        // under the same key as the notice itself.
        warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, Vaziyat) "
                                           "VALUES (?, ?, '030201', 1.101, ?, ?)"),
                            {key(k), number, key(counterparty), vaziyat});
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                           "VALUES (?, ?, 1.101, 10)"),
                            {key(k), key(k)});
        // A positive received amount adds a status-4 receipt that shares the notice's key and has
        // one row pointing at the notice row. For example, received 4 leaves 6 outstanding and the
        // notice stays open, while received 10 closes it.
        if (received > 0) {
            addDocument(k, 1, "030202", "1.101", "1.101", 4);
            warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                               "RadifeBarnamehID) VALUES (?, ?, 1.101, ?, ?)"),
                                {key(k), key(k), received, key(k)});
        }
    }
    // An approved permit with one open row.
    void addPermit(const char *k, long long number, qint32 type, const char *noeVemak, const char *counterparty,
                   const char *receiving = nullptr, const char *from = "030101", const char *to = "031229")
    {
        // The permit is issued from warehouse 1.101 with status 4 and OR_Mojavez 0. from and to
        // fill Fdate and Tdate, which form the date window that the type-10 rule checks. The
        // receiving warehouse and the counterparty are NULL when not given.
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, TVemakID, NoeVemakID, TarakoneshID, "
                                           "TarafeSanadID, Date, Fdate, Tdate, Vaziat, OR_Mojavez) VALUES (?, ?, 1.101, ?, ?, ?, ?, "
                                           "'030101', ?, ?, 4, 0)"),
                            {key(k), number, receiving ? key(receiving) : QVariant(), key(noeVemak), type,
                             counterparty ? key(counterparty) : QVariant(), QString::fromLatin1(from), QString::fromLatin1(to)});
        // One goods row with 5 requested and 5 approved, keyed like its permit.
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
                                           "VALUES (?, ?, 1.101, 5, 5)"),
                            {key(k), key(k)});
    }
    // Reads what the header view's Mojavez field offers after its condition has been applied,
    // keeping only this test's keys.
    static QStringList offeredPermits(frmAsnad_New &w)
    {
        return ours(offeredKeys(*w.DV_aSanad(), QStringLiteral("Mojavez")));
    }
};

// --- the warehouse-type and type combos ----------------------------------------------------

TEST_F(frmAsnad_NewLookups, FocusingTheWarehouseTypeEmptiesTheCounterpartyAndPreselectsTheSavedListedType)
{
    // saved is the stored setting, before is the combo's value at focus time, and after is what
    // the combo must hold once the focus has entered.
    const struct {
        const char *saved;  // nullptr: no setting
        const char *before; // the combo's value before the focus
        const char *after;  // nullptr: empty
    } cases[] = {
        {nullptr, nullptr, nullptr},
        {"2.101", nullptr, "2.101"},
        {"3.101", nullptr, nullptr},   // a type of another warehouse: not in the list
        {"2.101", "1.101", "1.101"},   // a chosen value is never replaced
    };
    // A single window serves every case. header() rewrites the values each round, so only the
    // setting changes between cases.
    frmAsnad_New &w = open(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "no setting");
        // Settings are cleared each round so that a value saved in an earlier case, or by a leave,
        // cannot stand in for this case's setting.
        clearSettings();
        if (c.saved)
            os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"),
                            QString::fromLatin1(c.saved));
        // The counterparty is set to 5.101 each round so the checks below can see that focusing
        // the warehouse type empties it in both the combo and the field.
        header(w, c.before, "5.101", 1);
        leave(w);
        focus(w.dcbNoeVemakID);
        EXPECT_TRUE(dbvalue::isNull(w.dcbTarafeSanadID->BoundText()));
        EXPECT_TRUE(dbvalue::isNull(w.DV_aSanad()->Fields()(QStringLiteral("TarafeSanadID")).Value()));
        if (c.after) {
            EXPECT_TRUE(datalib::DataCombo::keysEqual(w.dcbNoeVemakID->BoundText(), key(c.after)));
        } else {
            EXPECT_TRUE(dbvalue::isNull(w.dcbNoeVemakID->BoundText()));
            EXPECT_TRUE(w.dcbNoeVemakID->Text().isEmpty());
        }
    }
}

// Leaving the warehouse-type combo saves its key only when the text matches a list entry. The
// receiving-type combo then preselects that saved key.
TEST_F(frmAsnad_NewLookups, LeavingTheWarehouseTypeSavesAMatchedChoiceForBothTypeCombos)
{
    frmAsnad_New &w = open(101);
    focus(w.dcbNoeVemakID);
    leave(w);
    // Nothing chosen: nothing saved.
    EXPECT_EQ(os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"),
                             QStringLiteral("<none>")),
              QStringLiteral("<none>"));
    // Uses the second entry, so this needs at least two warehouse types listed for the issues
    // window.
    const QString text = w.dcbNoeVemakID->list().at(1).text;
    choose(w.dcbNoeVemakID, text);
    leave(w);
    const QString saved = os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"));
    EXPECT_TRUE(datalib::DataCombo::keysEqual(saved, w.dcbNoeVemakID->list().at(1).key)) << saved.toStdString();
    // The other warehouse's type combo takes the same value when it lists it.
    w.dcbEDNoeVemakID->setList(w.dcbNoeVemakID->list());
    w.dcbEDNoeVemakID->setBoundText(QVariant());
    w.dcbEDNoeVemakID->setVisible(true);
    w.dcbEDNoeVemakID->setEnabled(true);
    focus(w.dcbEDNoeVemakID);
    EXPECT_TRUE(datalib::DataCombo::keysEqual(w.dcbEDNoeVemakID->BoundText(), saved));
}

// Chooses type 6 and then type 5 by finding the entry whose key equals the number, and checks that
// each choice changes the window's type and which boxes are shown.
TEST_F(frmAsnad_NewLookups, ChoosingATypeAppliesItsLayout)
{
    frmAsnad_New &w = open(1);
    header(w, "1.101", nullptr, 1);
    for (const int type : {6, 5}) {
        SCOPED_TRACE(type);
        QString text;
        for (const datalib::DataCombo::Entry &e : w.dcbTarakoneshID->list()) {
            if (dbvalue::toText(e.key) == QString::number(type))
                text = e.text;
        }
        // If the entry is not found, the type is not offered in the receipts window and choose()
        // would have nothing to match.
        ASSERT_FALSE(text.isEmpty());
        choose(w.dcbTarakoneshID, text);
        EXPECT_EQ(w.TarakoneshID(), type);
        // 6 refers to a document, 5 shows the other warehouse instead.
        EXPECT_EQ(w.dcbMarjaSanadID->isVisible(), type == 6);
        EXPECT_EQ(w.dcbEDVemakID->isVisible(), type == 5);
    }
}

// For both correction families, a new warehouse-type choice must empty the reference and
// replacement combos' texts.
TEST_F(frmAsnad_NewLookups, ACorrectionEmptiesTheReferenceTextsWhenTheWarehouseTypeChanges)
{
    for (const int family : {81, 181}) {
        SCOPED_TRACE(family);
        frmAsnad_New &w = open(family);
        // Each combo gets a single injected entry and binds to it, so its text is non-empty before
        // the change.
        w.dcbMarjaSanadID->setList({{key("950.101"), QStringLiteral("مرجع"), {}}});
        w.dcbMarjaSanadID->setBoundText(key("950.101"));
        w.dcbESSanadID->setList({{key("951.101"), QStringLiteral("جايگزين"), {}}});
        w.dcbESSanadID->setBoundText(key("951.101"));
        ASSERT_FALSE(w.dcbMarjaSanadID->Text().isEmpty());
        ASSERT_FALSE(w.dcbESSanadID->Text().isEmpty());
        // The second listed warehouse type is chosen, which needs at least two entries.
        choose(w.dcbNoeVemakID, w.dcbNoeVemakID->list().at(1).text);
        EXPECT_TRUE(w.dcbMarjaSanadID->Text().isEmpty());
        EXPECT_TRUE(w.dcbESSanadID->Text().isEmpty());
        screens.clear();
    }
}

// --- reference and replacement documents ---------------------------------------------------

struct DocumentListCase {
    // Shared by the live and older screens' reference tests: a label for the trace, the window
    // family, the header type, the warehouse type, which combo to focus, and the keys expected.
    const char *name;
    int family;
    int type;
    const char *noeVemak;  // nullptr: none chosen
    bool replacement;      // the replacement combo, else the reference combo
    std::initializer_list<const char *> offered;  // nullptr first: the combo keeps its list
};

// Each case opens a fresh window, sets the header and focuses one combo. The combo's rebuilt list,
// filtered to this test's keys, must equal the expected set.
TEST_F(frmAsnad_NewLookups, TheReferenceAndReplacementListsFollowTheFamilyAndType)
{
    addReferenceCandidates();
    // The year's windows are 1403's only (the demo's own year is the folder's).
    warehouse().Execute(QStringLiteral("DELETE FROM aVemakTarakonesh WHERE TarakoneshId IN (81, 181)"));
    addWindow("900.101", 81, "031229");
    addWindow("901.101", 181, "031229");

    // "Any warehouse type" differs from the case before it by 903 alone, the final 104 of type
    // 2.101. "Receipt 5" offers every final document of type 1.101 except 903, so 907 and 909,
    // which are not final, are absent.
    const DocumentListCase cases[] = {
        {"issue correction: sent to finance, this year", 81, 81, "1.101", false, {"900.101"}},
        {"receipt correction", 181, 181, "1.101", false, {"904.101"}},
        {"issue correction's replacements: final issues not yet used", 81, 81, "1.101", true,
         {"900.101", "902.101", "905.101", "906.101"}},
        {"any warehouse type", 81, 81, nullptr, true, {"900.101", "902.101", "903.101", "905.101", "906.101"}},
        {"receipt correction's replacements", 181, 181, "1.101", true, {"904.101"}},
        {"receipt 4: the final 104s", 1, 4, "1.101", false, {"902.101"}},
        {"receipt 4, no warehouse type", 1, 4, nullptr, false, {"902.101", "903.101"}},
        {"receipt 5: every final document", 1, 5, "1.101", false,
         {"900.101", "901.101", "902.101", "904.101", "905.101", "906.101", "908.101"}},
        {"receipt 6", 1, 6, "1.101", false, {"905.101"}},
        {"issue 101: the final receipts of type 1", 101, 101, "1.101", false, {"904.101"}},
    };
    for (const DocumentListCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmAsnad_New &w = open(c.family);
        header(w, c.noeVemak, nullptr, c.type);
        EXPECT_EQ(documentsOffered(w, c.replacement), sorted(c.offered));
        screens.clear();
    }
}

// Without a warehouse type, a correction's reference combo is not rebuilt on focus. The injected
// 999.101 entry therefore survives.
TEST_F(frmAsnad_NewLookups, ACorrectionWithoutAWarehouseTypeKeepsItsReferenceList)
{
    addFinal("900.101", 101, "030210", "1.101", true);
    frmAsnad_New &w = open(81);
    header(w, nullptr, nullptr, 81);
    const QList<datalib::DataCombo::Entry> before{{key("999.101"), QStringLiteral("قبلي"), {}}};
    w.dcbMarjaSanadID->setList(before);
    focus(w.dcbMarjaSanadID);
    EXPECT_EQ(comboKeys(w.dcbMarjaSanadID), QStringList{QStringLiteral("999.101")});
    // The other families always bind theirs; the replacement combo belongs to corrections only.
    frmAsnad_New &receipts = open(1);
    header(receipts, nullptr, nullptr, 5);
    receipts.dcbESSanadID->setList(before);
    receipts.dcbESSanadID->setVisible(true);
    focus(receipts.dcbESSanadID);
    EXPECT_EQ(comboKeys(receipts.dcbESSanadID), QStringList{QStringLiteral("999.101")});
}

// Documents 900 (dated 991210) and 901 (dated 050110) are both sent to finance. The offered one
// shows which window was taken as the latest: a two-digit 99 counts as the year before 05 whatever
// the insertion order, and the eight-digit 14051229 reads as 05's year.
TEST_F(frmAsnad_NewLookups, TheLatestCorrectionWindowIsReadByItsFullYearAcross1400)
{
    addFinal("900.101", 101, "991210", "1.101", true);
    addFinal("901.101", 101, "050110", "1.101", true);
    const struct {
        std::initializer_list<const char *> windows;
        const char *offered;
    } cases[] = {
        {{"991229"}, "900.101"},
        {{"991229", "051229"}, "901.101"},
        {{"051229", "991229"}, "901.101"},
        {{"14051229"}, "901.101"},
    };
    // The counter runs across every case, so window keys go 900.101, 901.101, 902.101 and so on,
    // and never repeat after the delete.
    int n = 0;
    for (const auto &c : cases) {
        // Every type-81 window is deleted each round, so only this case's windows are present when
        // the list is built.
        warehouse().Execute(QStringLiteral("DELETE FROM aVemakTarakonesh WHERE TarakoneshId = 81"));
        for (const char *window : c.windows)
            addWindow(QByteArray::number(900 + n++).append(".101").constData(), 81, window);
        SCOPED_TRACE(c.offered);
        frmAsnad_New &w = open(81);
        header(w, "1.101", nullptr, 81);
        focus(w.dcbMarjaSanadID);
        EXPECT_EQ(ours(comboKeys(w.dcbMarjaSanadID)), QStringList{QString::fromLatin1(c.offered)});
        screens.clear();
    }
}

// --- counterparties, notices, requests ---------------------------------------------------------

TEST_F(frmAsnad_NewLookups, TheCounterpartyListHoldsTheActiveCounterpartiesOfTheWarehouseAndType)
{
    // Only the active ones appear. 901 is also marked for export, 902 is inactive, and 903 is
    // linked to warehouse type 2.101 only.
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    addCounterparty("901.101", "9002", true, true, {"1.101"});
    addCounterparty("902.101", "9003", false, true, {"1.101"});   // inactive
    addCounterparty("903.101", "9004", true, true, {"2.101"});    // of the other warehouse type
    const struct {
        const char *noeVemak;
        int type;
        std::initializer_list<const char *> offered;
    } cases[] = {
        {nullptr, 116, {}},
        {"1.101", 116, {"900.101", "901.101"}},
        {"1.101", 117, {"901.101"}},
        {"2.101", 117, {"903.101"}},
    };
    // The window stays open across cases. Leaving and refocusing the counterparty combo rebuilds
    // its list from the header set in each round.
    frmAsnad_New &w = open(101);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        header(w, c.noeVemak, nullptr, c.type);
        leave(w);
        focus(w.dcbTarafeSanadID);
        EXPECT_EQ(ours(comboKeys(w.dcbTarafeSanadID)), sorted(c.offered));
    }
    // "code - name", ordered by code.
    header(w, "1.101", nullptr, 116);
    leave(w);
    focus(w.dcbTarafeSanadID);
    QStringList texts;
    for (const auto &e : w.dcbTarafeSanadID->list())
        texts << e.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("9001 - طرف 9001")));
    QStringList ordered = texts;
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(texts, ordered);
}

// Notice 900 is open, 901 is partly received (4 of 10), 902 is fully received and 903 is not
// final. With the counterparty shown and set to 9001 only 900 remains, and when the combo is
// hidden every open notice is listed.
TEST_F(frmAsnad_NewLookups, TheNoticeListFollowsTheCounterpartyWhereItIsShown)
{
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    addCounterparty("901.101", "9002", true, false, {"1.101"});
    addNotice("900.101", 9900001, "900.101", 4, 0);
    addNotice("901.101", 9900002, "901.101", 4, 4);   // partly received: still open
    addNotice("902.101", 9900003, "900.101", 4, 10);  // wholly received
    addNotice("903.101", 9900004, "900.101", 1, 0);   // not final
    frmAsnad_New &w = open(1);
    header(w, "1.101", nullptr, 1);
    const struct {
        const char *name;
        bool shown;
        const char *counterpartyText;  // typed into the counterparty combo
        std::initializer_list<const char *> offered;
    } cases[] = {
        {"shown, matching nothing", true, "هيچ", {}},
        {"shown, a counterparty", true, "9001 - طرف 9001", {"900.101"}},
        {"hidden", false, "", {"900.101", "901.101"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noticesOffered(w, c.shown, c.counterpartyText), sorted(c.offered));
        // No message box may appear while the notice list is built, whichever case applies.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

// Requests 900 to 903 have types 1, 4, 2 and 1. Request 903's one row of 5 is fully issued by
// document 903, so it is never offered.
TEST_F(frmAsnad_NewLookups, TheRequestListAsksForTheCounterpartyAndAppliesTheServersCondition)
{
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, FVemakID, TarafeSanadID, "
                                       "Vaziat) VALUES (900.101, 7001, '030201', 1, 1.101, 900.101, 4), "
                                       "(901.101, 7002, '030201', 4, 1.101, 900.101, 4), "
                                       "(902.101, 7003, '030201', 2, 1.101, 900.101, 4), "
                                       "(903.101, 7004, '030201', 1, 1.101, 900.101, 4)"));
    // 903 is wholly issued.
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, KalaID, Tedad) VALUES "
                                       "(900.101, 900.101, 1.101, 5), (901.101, 901.101, 1.101, 5), "
                                       "(902.101, 902.101, 1.101, 5), (903.101, 903.101, 1.101, 5)"));
    // This status-4 issue's row takes the full 5 of request row 903.
    addDocument("903.101", 101, "030202", "1.101", "1.101", 4);
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh, DarkhastHaID) "
                                       "VALUES (903.101, 903.101, 1.101, 5, 903.101)"));
    // The spy records each call to the two request procedures as "name|types|counterparty". The
    // expected calls below are written in that form.
    ProcedureSpy spy({QStringLiteral("SP_DarkhatHavaleh"), QStringLiteral("SP_DarkhatHavaleh_1")});
    const struct {
        int family;
        int type;
        const char *counterparty;
        QStringList messages;
        QStringList calls;
        std::initializer_list<const char *> offered;
    } cases[] = {
        {1, 1, nullptr, {"لطفا طرف حساب را تعيين كنيد"}, {"SP_DarkhatHavaleh|1,5|999999.999"}, {}},
        {1, 1, "900.101", {}, {"SP_DarkhatHavaleh|1,5|900.101"}, {"900.101"}},
        {1, 2, "900.101", {}, {"SP_DarkhatHavaleh|1,5|900.101"}, {"900.101"}},
        {101, 106, "900.101", {}, {"SP_DarkhatHavaleh|4|900.101"}, {"901.101"}},
        {101, 109, "900.101", {}, {"SP_DarkhatHavaleh_1|2|900.101"}, {"902.101"}},
        {101, 116, "900.101", {}, {}, {}},
        {101, 116, nullptr, {"لطفا طرف حساب را تعيين كنيد"}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.counterparty ? c.counterparty : " none"));
        frmAsnad_New &w = open(c.family);
        header(w, "1.101", c.counterparty, c.type);
        // The spy and the message boxes are cleared after the window opens, so only the focus on
        // the request combo is measured.
        spy.clear();
        boxes.clear();
        w.dcbDarkhast->setVisible(true);
        w.dcbDarkhast->setEnabled(true);
        datalib::DvField &request = w.DV_aSanad()->Fields()(QStringLiteral("Darkhast"));
        // The condition is kept so that types with no rule can be shown to leave it untouched.
        const QString conditionBefore = request.ComboWhereCondition();
        focus(w.dcbDarkhast);
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(spy.calls(), c.calls);
        if (c.calls.isEmpty()) {
            // No rule: the list's condition stays as it was.
            EXPECT_EQ(request.ComboWhereCondition(), conditionBefore);
        } else {
            EXPECT_EQ(ours(offeredKeys(*w.DV_aSanad(), QStringLiteral("Darkhast"))), sorted(c.offered));
            EXPECT_EQ(ours(comboKeys(w.dcbDarkhast)), sorted(c.offered));
        }
        screens.clear();
    }
}

// --- permits -------------------------------------------------------------------------------------

TEST_F(frmAsnad_NewLookups, ThePermitListFollowsTheTypesRule)
{
    // Permits 900 to 902 are type 104 and differ by counterparty and warehouse type. 903 and 904
    // are type 10 with date windows, 904's running from 991201 to 000131. 905 and 906 are type 105
    // for two receiving warehouses. 907 is type 116 and 908 type 107.
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    addCounterparty("901.101", "9002", true, false, {"1.101"});
    addPermit("900.101", 900100001, 104, "1.101", "900.101");
    addPermit("901.101", 900100002, 104, "1.101", "901.101");
    addPermit("902.101", 900100003, 104, "2.101", "900.101");
    addPermit("903.101", 900100004, 10, "1.101", "900.101", nullptr, "030101", "030115");
    addPermit("904.101", 900100005, 10, "1.101", "900.101", nullptr, "991201", "000131");
    addPermit("905.101", 900100006, 105, "1.101", nullptr, "5.101");
    addPermit("906.101", 900100007, 105, "1.101", nullptr, "1.102");
    addPermit("907.101", 900100008, 116, "1.101", "900.101");
    addPermit("908.101", 900100009, 107, "1.101", "900.101");
    const struct {
        int family;
        int type;
        const char *counterparty;
        const char *noeVemak;
        const char *receiving;
        const char *date;
        std::initializer_list<const char *> offered;
    } cases[] = {
        {101, 104, "900.101", "1.101", nullptr, "030302", {"900.101"}},
        {101, 104, "901.101", "1.101", nullptr, "030302", {"901.101"}},
        {101, 104, "900.101", "2.101", nullptr, "030302", {"902.101"}},
        {101, 104, nullptr, "1.101", nullptr, "030302", {}},               // no counterparty: 1<>1
        {1, 10, "900.101", "1.101", nullptr, "030110", {"903.101"}},
        {1, 10, "900.101", "1.101", nullptr, "030302", {}},                // outside every window
        {1, 10, "900.101", "1.101", nullptr, "991215", {"904.101"}},       // a window across 1400
        {1, 10, "900.101", "1.101", nullptr, "000120", {"904.101"}},
        {1, 10, "900.101", nullptr, nullptr, "030110", {}},                // mended: no warehouse type
        {1, 10, nullptr, "1.101", nullptr, "030110", {}},
        {101, 105, nullptr, "1.101", "5.101", "030302", {"905.101"}},
        {101, 105, nullptr, "1.101", "1.102", "030302", {"906.101"}},
        {101, 105, nullptr, "1.101", nullptr, "030302", {}},               // mended: no receiving warehouse
        {101, 116, "900.101", "1.101", nullptr, "030302", {"907.101"}},
        {101, 116, nullptr, "1.101", nullptr, "030302", {}},               // mended: no counterparty
        {101, 107, "900.101", "1.101", nullptr, "030302", {}},             // no rule
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + (c.counterparty ? c.counterparty : "-") + " " +
                     (c.noeVemak ? c.noeVemak : "-") + " " + (c.receiving ? c.receiving : "-") + " " + c.date);
        frmAsnad_New &w = open(c.family);
        // The date is written before header(), so the type-10 rule reads this case's date when the
        // permit combo takes the focus.
        w.DV_aSanad()->Fields()(QStringLiteral("Date")).setValue(QString::fromLatin1(c.date));
        header(w, c.noeVemak, c.counterparty, c.type, c.receiving);
        w.dcbMojavez->setVisible(true);
        w.dcbMojavez->setEnabled(true);
        // The permit combo is visible, enabled and unlocked, so the focus can enter it and rebuild
        // its list.
        w.dcbMojavez->setLocked(false);
        focus(w.dcbMojavez);
        EXPECT_EQ(offeredPermits(w), sorted(c.offered));
        screens.clear();
    }
}

// The permit's text is its number, then " - ", then the counterparty text. Leaving the combo
// copies the number into txtShomareh1 and restores the permit's counterparty.
TEST_F(frmAsnad_NewLookups, LeavingThePermitCopiesItsNumberAndCounterparty)
{
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    addPermit("900.101", 123456001, 116, "1.101", "900.101");
    frmAsnad_New &w = open(101);
    header(w, "1.101", "900.101", 116);
    w.dcbMojavez->setVisible(true);
    focus(w.dcbMojavez);
    ASSERT_EQ(offeredPermits(w), QStringList{QStringLiteral("900.101")});
    const QString text = QStringLiteral("123456001 - طرف 9001");
    choose(w.dcbMojavez, text);
    // Copying happens only for a text matched to a list entry, so the match is asserted before
    // leaving.
    ASSERT_TRUE(w.dcbMojavez->MatchedWithList());
    // The counterparty was emptied meanwhile; the permit brings its own back.
    w.dcbTarafeSanadID->setBoundText(QVariant());
    leave(w);
    EXPECT_EQ(w.txtShomareh1->text(), QStringLiteral("123456001"));
    EXPECT_TRUE(datalib::DataCombo::keysEqual(w.dcbTarafeSanadID->BoundText(), key("900.101")));
    // A text matching nothing copies nothing.
    w.txtShomareh1->clear();
    focus(w.dcbMojavez);
    choose(w.dcbMojavez, QStringLiteral("نيست"));
    leave(w);
    EXPECT_TRUE(w.txtShomareh1->text().isEmpty());
}

// For each pair of visibilities, changing the counterparty clears the notice and the permit only
// where their combos are shown. Picking the receiving warehouse likewise clears a shown permit.
TEST_F(frmAsnad_NewLookups, ChangingTheCounterpartyOrReceivingWarehouseClearsOnlyWhatIsShown)
{
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    addCounterparty("901.101", "9002", true, false, {"1.101"});
    const struct {
        bool noticeShown, permitShown;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.noticeShown) + std::to_string(c.permitShown));
        frmAsnad_New &w = open(1);
        header(w, "1.101", "900.101", 1);
        datalib::DataViewFields &dv = w.DV_aSanad()->Fields();
        // Both fields hold 1.101 before the change, so a null afterwards can only come from the
        // counterparty choice.
        dv(QStringLiteral("BarnamehID")).setValue(key("1.101"));
        dv(QStringLiteral("MojavezID")).setValue(key("1.101"));
        w.dcbBarnamehID->setVisible(c.noticeShown);
        w.dcbMojavez->setVisible(c.permitShown);
        focus(w.dcbTarafeSanadID);
        choose(w.dcbTarafeSanadID, QStringLiteral("9002 - طرف 9002"));
        EXPECT_EQ(dbvalue::toText(dv(QStringLiteral("TarafeSanadID")).Value()), QStringLiteral("901.101"));
        EXPECT_EQ(dbvalue::isNull(dv(QStringLiteral("BarnamehID")).Value()), c.noticeShown);
        EXPECT_EQ(dbvalue::isNull(dv(QStringLiteral("MojavezID")).Value()), c.permitShown);

        // The permit is set again because the counterparty choice may have cleared it, and the
        // receiving-warehouse choice must be measured on its own.
        dv(QStringLiteral("MojavezID")).setValue(key("1.101"));
        w.dcbEDVemakID->setVisible(true);
        w.dcbEDVemakID->setEnabled(true);
        w.dcbEDVemakID->setLocked(false);
        // The last listed warehouse is chosen, which requires at least one entry.
        ASSERT_GE(w.dcbEDVemakID->list().size(), 1);
        choose(w.dcbEDVemakID, w.dcbEDVemakID->list().last().text);
        EXPECT_EQ(dbvalue::isNull(dv(QStringLiteral("MojavezID")).Value()), c.permitShown);
        screens.clear();
    }
}

}  // namespace

namespace {

// The procedures return one row holding the condition text, built from a list of request types and
// a counterparty key. Spaces and leading zeros are dropped (" 02 " gives 2), a quoted key is
// unquoted, and 999999.999 gives "1<>1". A list that is empty or not made of numbers, or a key
// with extra text, raises DbError.
TEST_F(frmAsnad_NewLookups, TheRequestProceduresComposeTheirConditionFromValidatedNumbersOnly)
{
    const struct {
        const char *call;
        const char *condition;  // nullptr: refused
    } cases[] = {
        {"SP_DarkhatHavaleh '1,5' , 5.101",
         "DarkhastSn IN (SELECT DarkhastID FROM v_DarkhastHaMandeh WHERE ISNULL(Res1f, 0) <> 1 AND Mandeh > 0) AND "
         "DarkhastType IN (1,5) AND res1f = 5.101"},
        {"SP_DarkhatHavaleh_1 ' 02 ' , '5.101'",
         "DarkhastSn IN (SELECT DarkhastID FROM v_DarkhastHaMandeh WHERE ISNULL(Res1f, 0) <> 1 AND Mandeh > 0) AND "
         "DarkhastType IN (2) AND res1f = 5.101"},
        {"SP_DarkhatHavaleh '4' , '999999.999'", "1<>1"},
        {"SP_DarkhatHavaleh '1) OR (1=1' , 5.101", nullptr},
        {"SP_DarkhatHavaleh '' , 5.101", nullptr},
        {"SP_DarkhatHavaleh '1' , '5.101 OR 1=1'", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        if (!c.condition) {
            // A refused call raises DbError instead of returning a condition, so nothing is read
            // from it.
            EXPECT_THROW(warehouse().Execute(QString::fromUtf8(c.call)), DbError);
            continue;
        }
        const datalib::Recordset rows = warehouse().Execute(QString::fromUtf8(c.call));
        // Exactly one row is returned, and its first column holds the whole condition.
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(dbvalue::toText(rows.rows().value(0, 0)), QString::fromUtf8(c.condition));
    }
}

}  // namespace

namespace {

// On the demo folder as it comes, each list offers something.
TEST_F(frmAsnad_NewLookups, TheDemoOffersAnEntryInEveryList)
{
    // True when the key is among the given keys, with no filtering, since the demo's rows have
    // small serials that ours() would drop.
    const auto offered = [](const QStringList &keys, const char *key) { return keys.contains(QString::fromLatin1(key)); };
    {
        // On the demo data the issue correction's reference list for warehouse type 1.101 is not
        // empty.
        frmAsnad_New &w = open(81);
        header(w, "1.101", nullptr, 81);
        focus(w.dcbMarjaSanadID);
        EXPECT_FALSE(comboKeys(w.dcbMarjaSanadID).isEmpty()) << "issue correction's references";
        screens.clear();
    }
    {
        // A type-104 issue with counterparty 1.101 offers the demo's permit 40.101.
        frmAsnad_New &w = open(101);
        header(w, "1.101", "1.101", 104);
        w.dcbMojavez->setVisible(true);
        focus(w.dcbMojavez);
        EXPECT_TRUE(offered(offeredKeys(*w.DV_aSanad(), QStringLiteral("Mojavez")), "40.101"));
        screens.clear();
    }
    const struct {
        int family, type;
        const char *counterparty, *request;
    } requests[] = {{1, 1, "5.101", "40.101"}, {101, 109, "12.101", "41.101"}, {101, 106, "1.101", "1.101"}};
    for (const auto &r : requests) {
        SCOPED_TRACE(r.type);
        frmAsnad_New &w = open(r.family);
        header(w, "1.101", r.counterparty, r.type);
        w.dcbDarkhast->setVisible(true);
        w.dcbDarkhast->setEnabled(true);
        focus(w.dcbDarkhast);
        EXPECT_TRUE(offered(offeredKeys(*w.DV_aSanad(), QStringLiteral("Darkhast")), r.request));
        screens.clear();
    }
    // With the counterparty combo hidden, the notice list is not filtered by counterparty, so the
    // demo's open notices appear.
    frmAsnad_New &w = open(1);
    header(w, "1.101", nullptr, 1);
    w.dcbTarafeSanadID->setVisible(false);
    w.dcbBarnamehID->setVisible(true);
    focus(w.dcbBarnamehID);
    EXPECT_FALSE(comboKeys(w.dcbBarnamehID).isEmpty()) << "open notices";
}

}  // namespace

// --- the older screen's look-ups --------------------------------------------------------------

namespace {

// Repeats the look-up tests with documentScreen set to "frmAsnad" after the base set-up and before
// any test opens a window. Windows are still handled through the frmAsnad_New type.
class frmAsnadLookups : public frmAsnad_NewLookups {
protected:
    void SetUp() override
    {
        frmAsnad_NewLookups::SetUp();
        documentScreen = "frmAsnad";
    }
    // The older layout hides some boxes by type: the combos a test focuses, and the box the
    // focus leaves for, are shown and open.
    static void usable(std::initializer_list<QWidget *> boxes)
    {
        for (QWidget *b : boxes) {
            b->setVisible(true);
            b->setEnabled(true);
            if (auto *combo = qobject_cast<datalib::DataCombo *>(b))
                combo->setLocked(false);
        }
    }
};

TEST_F(frmAsnadLookups, TheReferenceAndReplacementListsFollowTheOlderTables)
{
    // Unlike the live screen, the older reference list has no year window, so 906 of 1402 is
    // offered to the issue correction.
    addReferenceCandidates();  // 906.101 of 1402: the older list has no year window
    // 910 is sent to finance but of type 2.101. It appears only in the cases that have no
    // warehouse type.
    addFinal("910.101", 104, "030219", "2.101", true);   // sent, of the other warehouse type
    // Without a warehouse type the issue correction offers 900, 906 and 910, but not 903, which
    // was never sent to finance. Type 20 offers the same final documents as type 5.
    const DocumentListCase cases[] = {
        {"issue correction: sent to finance, any year", 81, 81, "1.101", false, {"900.101", "906.101"}},
        {"issue correction without warehouse type: every type's", 81, 81, nullptr, false, {"900.101", "906.101", "910.101"}},
        {"receipt correction", 181, 181, "1.101", false, {"904.101"}},
        {"issue correction's replacements: none used twice", 81, 81, "1.101", true,
         {"900.101", "902.101", "905.101", "906.101"}},
        {"receipt correction's replacements", 181, 181, "1.101", true, {"904.101"}},
        {"receipt 4: the final 104s", 1, 4, "1.101", false, {"902.101"}},
        {"receipt 4 without warehouse type", 1, 4, nullptr, false, {"902.101", "903.101", "910.101"}},
        {"receipt 5: every final document", 1, 5, "1.101", false,
         {"900.101", "901.101", "902.101", "904.101", "905.101", "906.101", "908.101"}},
        {"receipt 20: every final document (no pairing)", 1, 20, "1.101", false,
         {"900.101", "901.101", "902.101", "904.101", "905.101", "906.101", "908.101"}},
        {"issue 101: the final receipts of type 1", 101, 101, "1.101", false, {"904.101"}},
    };
    for (const DocumentListCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmAsnad_New &w = open(c.family);
        header(w, c.noeVemak, nullptr, c.type);
        EXPECT_EQ(documentsOffered(w, c.replacement), sorted(c.offered));
        // Built again at each focus, from the header of that moment.
        leave(w);
        EXPECT_EQ(documentsOffered(w, c.replacement), sorted(c.offered));
        screens.clear();
    }
    // A receipt correction without a warehouse type keeps the list it had.
    frmAsnad_New &w = open(181);
    header(w, nullptr, nullptr, 181);
    w.dcbMarjaSanadID->setList({{key("999.101"), QStringLiteral("قبلي"), {}}});
    focus(w.dcbMarjaSanadID);
    EXPECT_EQ(comboKeys(w.dcbMarjaSanadID), QStringList{QStringLiteral("999.101")});
}

// 900 and 901 are project counterparties of warehouse 1.101 (901 through type 2.101), 902 is not a
// project one, and 903 is linked to no warehouse. Type 116 gives 900 and 901 with or without a
// warehouse type, and type 117 keeps only those also listed in aTarafeSanad117, leaving 901.
TEST_F(frmAsnadLookups, TheCounterpartyListHoldsTheWarehousesProjectCounterpartiesAndTheExportOnesFor117)
{
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    addCounterparty("901.101", "9002", true, false, {"2.101"});   // of the other warehouse type: still the warehouse's
    addCounterparty("902.101", "9003", false, true, {"1.101"});   // no project counterparty
    addCounterparty("903.101", "9004", true, true, {});           // not assigned to the warehouse
    // 902 and 903 are in the export table too, but 117 still excludes them: one is not a project
    // counterparty and the other is not the warehouse's.
    warehouse().Execute(QStringLiteral("INSERT INTO aTarafeSanad117 (TarafeSanadSN) VALUES (901.101), (902.101), (903.101)"));
    const struct {
        const char *noeVemak;
        int type;
        std::initializer_list<const char *> offered;
    } cases[] = {
        {"1.101", 116, {"900.101", "901.101"}},
        {nullptr, 116, {"900.101", "901.101"}},
        {"1.101", 117, {"901.101"}},
    };
    frmAsnad_New &w = open(101);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        header(w, c.noeVemak, nullptr, c.type);
        usable({w.dcbTarafeSanadID});
        leave(w);
        focus(w.dcbTarafeSanadID);
        EXPECT_EQ(ours(comboKeys(w.dcbTarafeSanadID)), sorted(c.offered));
    }
    // The demo's export list: only its counterparties that are the warehouse's project ones.
    screens.clear();
    frmAsnad_New &demo = open(101);
    header(demo, "1.101", nullptr, 117);
    usable({demo.dcbTarafeSanadID});
    leave(demo);
    focus(demo.dcbTarafeSanadID);
    // The expected count follows the rule above over the whole database, the demo's rows and this
    // test's included, so the demo's export list is checked by size.
    const qint64 expected = scalar(QStringLiteral(
        "SELECT COUNT(*) FROM aTarafeSanad WHERE IsProjeh = 1 AND TarafeSanadSN IN (SELECT TarafeSanadSN FROM aTarafeSanad117) "
        "AND TarafeSanadSN IN (SELECT TarafeSanadID FROM aTarafeVemak WHERE VemakID = 1.101)")).toLongLong();
    // The demo's own and this test's one.
    EXPECT_GE(expected, 3);
    EXPECT_EQ(demo.dcbTarafeSanadID->list().size(), expected);
}

// 902 is named by document 905 and dropped. 904 is named by document 906, whose row has ESVaziyat
// 2, and stays offered. 903 is not final. A new counterparty then clears the chosen notice but
// keeps the permit.
TEST_F(frmAsnadLookups, TheNoticeListOffersFinalNoticesNoDocumentNamesAndAChangedCounterpartyDropsTheNotice)
{
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    addCounterparty("901.101", "9002", true, false, {"1.101"});
    addNotice("900.101", 9900001, "900.101", 4, 0);
    addNotice("901.101", 9900002, "901.101", 4, 0);
    addNotice("902.101", 9900003, "900.101", 4, 0);   // named by a document
    addNotice("903.101", 9900004, "900.101", 1, 0);   // not final
    addNotice("904.101", 9900005, "900.101", 4, 0);   // named by a document whose row is corrected
    // Both documents have status 1, so a notice named by any document is excluded whatever that
    // document's state.
    addDocument("905.101", 1, "030202", "1.101", "1.101", 1);
    addDocument("906.101", 1, "030202", "1.101", "1.101", 1);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 902.101 WHERE SanadSN = 905.101"));
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 904.101 WHERE SanadSN = 906.101"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, ESVaziyat) "
                                       "VALUES (906.101, 906.101, 1.101, 3, 2)"));
    frmAsnad_New &w = open(1);
    header(w, "1.101", nullptr, 1);
    const struct {
        const char *name;
        bool shown;
        const char *counterpartyText;
        std::initializer_list<const char *> offered;
    } cases[] = {
        {"shown, matching nothing", true, "هيچ", {}},
        {"shown, a counterparty", true, "9001 - طرف 9001", {"900.101", "904.101"}},
        {"hidden", false, "", {"900.101", "901.101", "904.101"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noticesOffered(w, c.shown, c.counterpartyText), sorted(c.offered));
    }
    // Another counterparty drops the chosen notice and keeps the permit.
    datalib::DataViewFields &dv = w.DV_aSanad()->Fields();
    w.dcbTarafeSanadID->setVisible(true);
    w.dcbMojavez->setVisible(true);
    dv(QStringLiteral("BarnamehID")).setValue(key("900.101"));
    dv(QStringLiteral("MojavezID")).setValue(key("1.101"));
    focus(w.dcbTarafeSanadID);
    choose(w.dcbTarafeSanadID, QStringLiteral("9002 - طرف 9002"));
    EXPECT_TRUE(dbvalue::isNull(dv(QStringLiteral("BarnamehID")).Value()));
    EXPECT_FALSE(dbvalue::isNull(dv(QStringLiteral("MojavezID")).Value()));
}

// The older screen has no rule on the receiving warehouse: a transfer issue's permit chosen
// first stays when the warehouse is picked after it (the live screen empties a shown permit).
TEST_F(frmAsnadLookups, AReceivingWarehousePickedAfterThePermitKeepsIt)
{
    // Whether or not the permit combo is shown, choosing the last receiving warehouse leaves
    // MojavezID at 1.101.
    for (const bool permitShown : {true, false}) {
        SCOPED_TRACE(permitShown);
        frmAsnad_New &w = open(101);
        header(w, "1.101", nullptr, 105);
        datalib::DataViewFields &dv = w.DV_aSanad()->Fields();
        dv(QStringLiteral("MojavezID")).setValue(key("1.101"));
        w.dcbMojavez->setVisible(permitShown);
        usable({w.dcbEDVemakID});
        ASSERT_GE(w.dcbEDVemakID->list().size(), 1);
        focus(w.dcbEDVemakID);
        choose(w.dcbEDVemakID, w.dcbEDVemakID->list().last().text);
        EXPECT_TRUE(datalib::DataCombo::keysEqual(dv(QStringLiteral("EDVemakID")).Value(), w.dcbEDVemakID->list().last().key));
        EXPECT_EQ(dbvalue::toText(dv(QStringLiteral("MojavezID")).Value()), QStringLiteral("1.101"));
        screens.clear();
    }
}

// On the older screen, type 106 appends " AND  DarkhastType = 4" to the existing condition once,
// or sets " DarkhastType = 4" when the condition is empty. Type 109 replaces the condition with "
// DarkhastType = 2", and type 116 keeps it.
TEST_F(frmAsnadLookups, TheRequestTypeJoinsTheConditionOnceAndThePermitListFollowsTheWarehouse)
{
    addCounterparty("900.101", "9001", true, false, {"1.101"});
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, FVemakID, TarafeSanadID, "
                                       "Vaziat) VALUES (900.101, 7001, '030201', 1, 1.101, 900.101, 4), "
                                       "(901.101, 7002, '030201', 4, 1.101, 900.101, 4), "
                                       "(902.101, 7003, '030201', 2, 1.101, 900.101, 4)"));
    const QString clause = QStringLiteral("DarkhastType = 4");
    const struct {
        int type;
        bool emptyFirst;  // the condition emptied before the focuses
        std::initializer_list<const char *> offered;
        const char *condition;  // nullptr: unchanged
    } cases[] = {
        {106, false, {"901.101"}, nullptr},
        {106, true, {"901.101"}, " DarkhastType = 4"},
        {109, false, {"902.101"}, " DarkhastType = 2"},
        {116, false, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.emptyFirst ? " empty" : ""));
        frmAsnad_New &w = open(101);
        header(w, "1.101", nullptr, c.type);
        usable({w.dcbDarkhast});
        datalib::DvField &request = w.DV_aSanad()->Fields()(QStringLiteral("Darkhast"));
        // Emptying the condition shows the branch where the clause stands alone, with its leading
        // space.
        if (c.emptyFirst)
            request.setComboWhereCondition(QString());
        const QString before = request.ComboWhereCondition();
        boxes.clear();
        // Three leave-and-focus rounds check that repeated focus-ins do not join the clause again,
        // which the count of 1 confirms.
        for (int i = 0; i < 3; ++i) {
            leave(w);
            focus(w.dcbDarkhast);
        }
        // No counterparty is asked for on this screen.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        const QString now = request.ComboWhereCondition();
        if (c.type == 106) {
            EXPECT_EQ(now.count(clause), 1) << now.toStdString();
            if (c.condition)
                EXPECT_EQ(now, QLatin1String(c.condition));
            else
                EXPECT_EQ(now, before + QStringLiteral(" AND  ") + clause);
        } else if (c.condition) {
            EXPECT_EQ(now, QLatin1String(c.condition));
        } else {
            EXPECT_EQ(now, before);
        }
        // Type 116 applies no rule, so its offered list is not checked.
        if (c.type != 116)
            EXPECT_EQ(ours(offeredKeys(*w.DV_aSanad(), QStringLiteral("Darkhast"))), sorted(c.offered));
        screens.clear();
    }
    // Permits: 104 the type-8 ones leaving the warehouse, 105 the type-9 ones entering it;
    // other types keep their list's condition.
    addPermit("900.101", 900100001, 104, "1.101", "900.101");
    addPermit("901.101", 900100002, 105, "1.101", nullptr, "1.101");
    addPermit("902.101", 900100003, 104, "1.101", "900.101");
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET MojavezType = 8 WHERE MojavezSN IN (900.101, 902.101)"));
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET MojavezType = 9 WHERE MojavezSN = 901.101"));
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET FVemakID = 5.101 WHERE MojavezSN = 902.101"));
    const struct {
        int type;
        std::initializer_list<const char *> offered;
    } permits[] = {{104, {"900.101"}}, {105, {"901.101"}}};
    for (const auto &p : permits) {
        SCOPED_TRACE(p.type);
        frmAsnad_New &w = open(101);
        header(w, "1.101", nullptr, p.type);
        usable({w.dcbMojavez});
        focus(w.dcbMojavez);
        EXPECT_EQ(offeredPermits(w), sorted(p.offered));
        // Permit number 900100001 has nine digits, so the first nine characters of its text are
        // exactly the number copied into txtShomareh1.
        if (p.type == 104) {
            // Leaving a chosen permit copies its first nine characters and its counterparty.
            QString text;
            for (const datalib::DataCombo::Entry &e : w.dcbMojavez->list())
                if (dbvalue::toText(e.key) == QLatin1String("900.101"))
                    text = e.text;
            ASSERT_GT(text.size(), 9);
            choose(w.dcbMojavez, text);
            w.dcbTarafeSanadID->setBoundText(QVariant());
            leave(w);
            EXPECT_EQ(w.txtShomareh1->text(), text.left(9));
            EXPECT_TRUE(datalib::DataCombo::keysEqual(w.dcbTarafeSanadID->BoundText(), key("900.101")));
        }
        screens.clear();
    }
    // Type 116 has no permit rule here, so a condition set by hand, with its parameter, is still
    // in place after the focus.
    frmAsnad_New &w = open(101);
    header(w, "1.101", nullptr, 116);
    datalib::DvField &permit = w.DV_aSanad()->Fields()(QStringLiteral("Mojavez"));
    permit.setComboWhereCondition(QStringLiteral("MojavezSN = ?"), {key("902.101")});
    usable({w.dcbMojavez});
    focus(w.dcbMojavez);
    EXPECT_EQ(permit.ComboWhereCondition(), QStringLiteral("MojavezSN = ?"));
}

// The older screen preselects the saved warehouse type, 2.101 here, but keeps the counterparty
// 3.101 that the live screen would empty.
TEST_F(frmAsnadLookups, TheWarehouseTypeKeepsTheCounterpartyAndASharedChoiceAndACorrectionEmptiesItsReferences)
{
    frmAsnad_New &w = open(81);
    header(w, nullptr, "3.101", 81);
    os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"), QStringLiteral("2.101"));
    focus(w.dcbNoeVemakID);
    // The saved type the live screen chose comes in; the counterparty stays.
    EXPECT_TRUE(datalib::DataCombo::keysEqual(w.dcbNoeVemakID->BoundText(), key("2.101")));
    EXPECT_TRUE(datalib::DataCombo::keysEqual(w.dcbTarafeSanadID->BoundText(), key("3.101")));
    // An unlisted saved type leaves the combo empty.
    screens.clear();
    frmAsnad_New &other = open(81);
    header(other, nullptr, nullptr, 81);
    // 77.101 is not in the list, so the combo stays null instead of taking an unlisted key.
    os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"), QStringLiteral("77.101"));
    focus(other.dcbNoeVemakID);
    EXPECT_TRUE(dbvalue::isNull(other.dcbNoeVemakID->BoundText()));
    // The receiving type takes the setting and never saves it.
    os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"), QStringLiteral("1.101"));
    other.dcbEDNoeVemakID->setVisible(true);
    other.dcbEDNoeVemakID->setEnabled(true);
    // The receiving-type combo preselects the saved 1.101. Choosing its last entry and leaving
    // does not overwrite the setting.
    focus(other.dcbEDNoeVemakID);
    EXPECT_TRUE(datalib::DataCombo::keysEqual(other.dcbEDNoeVemakID->BoundText(), key("1.101")));
    choose(other.dcbEDNoeVemakID, other.dcbEDNoeVemakID->list().last().text);
    leave(other);
    EXPECT_EQ(os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID")), QStringLiteral("1.101"));
    // A choice in the warehouse-type combo is saved on leaving and empties the correction's
    // reference texts.
    other.dcbMarjaSanadID->setText(QStringLiteral("قبلي"));
    other.dcbESSanadID->setText(QStringLiteral("قبلي"));
    // On a correction, choosing a warehouse type and leaving saves the chosen key and empties both
    // reference texts.
    focus(other.dcbNoeVemakID);
    choose(other.dcbNoeVemakID, other.dcbNoeVemakID->list().last().text);
    const QString chosen = dbvalue::toText(other.dcbNoeVemakID->BoundText());
    leave(other);
    EXPECT_TRUE(other.dcbMarjaSanadID->Text().isEmpty());
    EXPECT_TRUE(other.dcbESSanadID->Text().isEmpty());
    EXPECT_EQ(os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID")), chosen);
    // In a receipt window the references stay; a type chosen re-lays the screen.
    screens.clear();
    // In a receipt window a warehouse-type choice leaves the reference text alone.
    frmAsnad_New &receipts = open(1);
    header(receipts, "1.101", nullptr, 1);
    receipts.dcbMarjaSanadID->setText(QStringLiteral("قبلي"));
    focus(receipts.dcbNoeVemakID);
    choose(receipts.dcbNoeVemakID, receipts.dcbNoeVemakID->list().first().text);
    EXPECT_EQ(receipts.dcbMarjaSanadID->Text(), QStringLiteral("قبلي"));
    receipts.dcbTarakoneshID->setVisible(true);
    receipts.dcbTarakoneshID->setEnabled(true);
    receipts.dcbTarakoneshID->setLocked(false);
    focus(receipts.dcbTarakoneshID);
    // Finds the index of type 5 in the type list. If it stays -1, the type is missing and the
    // assert stops the test.
    int five = -1;
    for (int i = 0; i < receipts.dcbTarakoneshID->list().size(); ++i)
        if (dbvalue::toText(receipts.dcbTarakoneshID->list().at(i).key) == QLatin1String("5"))
            five = i;
    ASSERT_GE(five, 0);
    // The choice lays the screen out again: a title the layout sets is back.
    datalib::FlexGrid *grid = receipts.DV_aRadifeSanad()->FlexGrid();
    const int requested = grid->ColIndex(QStringLiteral("MeghdareDarkhasti"));
    ASSERT_GE(requested, 0);
    // The column title is overwritten so that its return can only come from the layout being
    // applied again.
    grid->setTextMatrix(0, requested, QStringLiteral("x"));
    choose(receipts.dcbTarakoneshID, receipts.dcbTarakoneshID->list().at(five).text);
    EXPECT_EQ(receipts.TarakoneshID(), 5);
    EXPECT_EQ(grid->TextMatrix(0, requested), QStringLiteral("مقدار درخواستي"));
    // So does each formatting of the rows grid.
    grid->setTextMatrix(0, requested, QStringLiteral("x"));
    // Refresh must succeed and format the rows grid again, which sets the title a second time.
    EXPECT_TRUE(receipts.DV_aRadifeSanad()->Refresh(true, false));
    EXPECT_EQ(grid->TextMatrix(0, requested), QStringLiteral("مقدار درخواستي"));
}

}  // namespace

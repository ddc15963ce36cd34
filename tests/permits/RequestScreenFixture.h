#pragma once
// The request preparation screen on a copy of the demo folder, as the demo's clerk (user 2)
// uses it: the clerk prepares sales (116, product type 3.101), export (117, spare-parts type
// 2.101) and consumption issues (104, raw materials 1.101) of the product warehouse 5.101 in
// the sales unit 34001.101; the clock stands at 1403/03/02 10:30. Fixture requests use keys
// from 900.101.

#include "admin/AdminFixture.h"
#include "permits/Frm_ORRequests_Tanzim.h"
#include "permits/Screens.h"
#include "core/ShamsiCalendar.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "server/engine/Procedures.h"
#include "support/db/FullDiskFrom.h"
#include "support/gui/DataViewDriver.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

namespace vemak::test {

// Records the arguments of every call of a procedure (the first four, or as many as asked), which still runs (or, with an answer
// set, gives that answer in its text output instead); the procedure's own registration comes
// back when the spy ends.
class RequestProcedureSpy {
public:
    explicit RequestProcedureSpy(const char *name, int recorded = 4)
    {
        const server::Procedure *p = server::findProcedure(QString::fromLatin1(name));
        EXPECT_NE(p, nullptr) << name;
        if (!p)
            return;
        m_original = *p;
        server::Procedure wrapped = m_original;
        wrapped.body = [this, recorded](server::ProcContext &c) {
            QStringList args;
            for (int i = 0; i < recorded; ++i)
                args << (c.isNull(i) ? QStringLiteral("NULL") : dbvalue::toText(c.arg(i)));
            calls << args;
            if (emptyAnswer) {
                c.setOut(4, QString());
                return 0;
            }
            return m_original.body(c);
        };
        server::registerProcedure(wrapped);
    }
    ~RequestProcedureSpy()
    {
        if (m_original.body)
            server::registerProcedure(m_original);
    }
    RequestProcedureSpy(const RequestProcedureSpy &) = delete;
    RequestProcedureSpy &operator=(const RequestProcedureSpy &) = delete;

    QList<QStringList> calls;
    bool emptyAnswer = false;

private:
    server::Procedure m_original;
};

// A fixture request: key, unit, date, state, OR flag (null: a permit), preparer.
struct TestRequest {
    const char *key;
    const char *dep;
    const char *date;
    int state;
    QVariant orFlag;
    int preparer;
    const char *noeVemak = "3.101";
    int tarakonesh = 116;
};

// A message box a stage screen shows: text, flags and title.
struct StageBox {
    const char *text;
    int flags;
    const char *title;
};

class RequestScreenTest : public AdminTest {
protected:
    // The boxes shown, in order, are these.
    void expectStageBoxes(const QList<StageBox> &expected)
    {
        ASSERT_EQ(boxes.shown().size(), expected.size()) << boxes.texts().join(u'|').toStdString();
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(boxes.shown()[i].text, QString::fromUtf8(expected[i].text)) << i;
            EXPECT_EQ(boxes.shown()[i].flags, expected[i].flags) << i;
            EXPECT_EQ(boxes.shown()[i].title, QString::fromUtf8(expected[i].title)) << i;
        }
    }

    void SetUp() override
    {
        AdminTest::SetUp();
        loginAs(2);
        permits::registerPermitScreens();
    }

    void addRequest(const TestRequest &r)
    {
        warehouse().Execute(
            QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TarafeSanadID, "
                           "TanzimKonandehID, Vaziat, OR_Mojavez) VALUES (?, NULL, ?, 5.101, ?, ?, ?, 8.101, ?, ?, ?)"),
            {key(r.key), key(r.dep), key(r.noeVemak), r.tarakonesh, QString::fromLatin1(r.date), r.preparer, r.state, r.orFlag});
    }
    void addRow(const char *rowKey, const char *request, const char *goods, int tedad, int tasvib)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {key(rowKey), key(request), key(goods), tedad, tasvib});
    }

    // Makes a stage screen as the alerts screen or the menu does (the alert text set before the
    // load), shows it and waits for it to be the active window.
    template <class Stage>
    Stage &openStage(const char *name, const QString &alert = {})
    {
        screen.reset();
        QWidget *created = core::createScreen(QString::fromLatin1(name));
        created->setAttribute(Qt::WA_DeleteOnClose, false);
        screen.reset(created);
        static_cast<Stage *>(created)->AlertWhere = alert;
        core::loadScreen(created);
        created->show();
        created->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(created));
        return *static_cast<Stage *>(created);
    }

    permits::Frm_ORRequests_Tanzim &open()
    {
        auto &w = openScreen<permits::Frm_ORRequests_Tanzim>("Frm_ORRequests_Tanzim");
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    permits::Frm_ORRequests_Tanzim &w() { return *static_cast<permits::Frm_ORRequests_Tanzim *>(screen.get()); }
    dataview::CXDataView &header() { return *w().Dv_m(); }
    dataview::CXDataView &rows() { return *w().DV_D(); }

    // The fixture's keys among a list of keys, sorted.
    static QStringList ours(const QStringList &keys)
    {
        QStringList kept;
        for (const QString &k : keys)
            if (k.section(u'.', 0, 0).toInt() >= 900)
                kept << k;
        kept.sort();
        return kept;
    }
    // The first column of a statement's rows, as text, sorted.
    QStringList keysOf(const QString &sql, const QVariantList &params = {})
    {
        QStringList keys;
        for (datalib::Recordset rs = warehouse().Execute(sql, params); !rs.eof(); rs.moveNext())
            keys << dbvalue::toText(rs.value(0));
        keys.sort();
        return keys;
    }
    static QStringList comboKeys(const datalib::DataCombo *combo)
    {
        QStringList keys;
        for (const datalib::DataCombo::Entry &e : combo->list())
            keys << dbvalue::toText(e.key);
        keys.sort();
        return keys;
    }
    // The focus enters a box, as a Tab or a click would bring it.
    static void focus(QWidget *box)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString();
    }
    // Enters a combo and chooses the entry of a key by typing its text, as a user does.
    static void choose(datalib::DataCombo *combo, const char *entryKey)
    {
        focus(combo);
        QString text;
        for (const datalib::DataCombo::Entry &e : combo->list())
            if (datalib::DataCombo::keysEqual(e.key, key(entryKey)))
                text = e.text;
        ASSERT_FALSE(text.isEmpty()) << combo->objectName().toStdString() << " offers no " << entryKey;
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Delete);
        typeKeys(combo, text);
        ASSERT_TRUE(datalib::DataCombo::keysEqual(combo->BoundText(), key(entryKey)))
            << combo->objectName().toStdString() << " did not choose " << entryKey;
    }
    // A mouse press on a combo that gives it the focus and opens its drop-down at once; the
    // entry of a key is picked there, and the window's own focus arrives once more after the
    // pick, as it may on a display where the window's activation follows the press. Then the
    // focus leaves for `elsewhere` and comes back.
    static void pressPickAndReturn(datalib::DataCombo *combo, QWidget *elsewhere, const char *entryKey)
    {
        focus(elsewhere);
        combo->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        combo->showPopup();
        QApplication::processEvents();
        int row = -1;
        for (int i = 0; i < combo->list().size(); ++i)
            if (datalib::DataCombo::keysEqual(combo->list()[i].key, key(entryKey)))
                row = i;
        ASSERT_GE(row, 0) << combo->objectName().toStdString() << " offers no " << entryKey;
        combo->view()->setCurrentIndex(combo->model()->index(row, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(datalib::DataCombo::keysEqual(combo->BoundText(), key(entryKey))) << "the pick was not taken";
        combo->clearFocus();
        combo->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        focus(elsewhere);
        focus(combo);
    }
    // Starts a new request and fills the chain top down.
    void newRequest(const char *dep, const char *vemak, const char *noeVemak, const char *tarakonesh)
    {
        press(header(), datalib::CmdNew);
        ASSERT_EQ(header().State(), 1) << boxes.texts().join(u'|').toStdString();
        w().sstParent->setCurrentIndex(0);
        choose(w().dbcDepID, dep);
        choose(w().dbcFVemak, vemak);
        choose(w().dbcNoeVemak, noeVemak);
        choose(w().DbcTarakonesh, tarakonesh);
    }
    // Gives the clerks' group (2.101) the rights of a mask on an access name, read again.
    void setClerkRights(const char *accessName, int mask)
    {
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Enable = ?, Ins = ?, Upd = ?, Del = ? WHERE UserGroupID = 2.101 AND "
                           "AccessID = (SELECT AccessSN FROM uAccess WHERE Name = ?)"),
            {(mask & 8) ? 1 : 0, (mask & 1) ? 1 : 0, (mask & 2) ? 1 : 0, (mask & 4) ? 1 : 0, QString::fromLatin1(accessName)});
        loginAs(core::session().gUserID);
    }
    // Sets the clock to a Shamsi day (yymmdd), 10:30.
    void setShamsiToday(const char *yymmdd)
    {
        const QString miladi = core::ShamsiToMiladi(QString::fromLatin1(yymmdd), QStringLiteral("long"));
        clock.set(QDateTime(QDate::fromString(miladi.left(8), QStringLiteral("yyyyMMdd")), QTime(10, 30)));
    }
    // The boxes a double click on a goods row of a record shows.
    QStringList doubleClickBoxes(dataview::CXDataView &header, dataview::CXDataView &rows, const char *record, const char *row)
    {
        showRowOf(header, key(record));
        showRowOf(rows, key(row));
        boxes.clear();
        Q_EMIT rows.FlexGrid()->DblClick();
        QApplication::processEvents();
        return boxes.texts();
    }
    // Presses Save on the header and answers nothing.
    void save() { press(header(), datalib::CmdSave); }

    // The new record of `w` saved with the disk full from the first statement of each of
    // `procedures` on, one save each (ClosedDisk the file layer): each is told not stored,
    // leaves the record in editing and nothing `stored` reads changed.
    void saveNewMeetingAFullDisk(permits::MojavezStageScreen &w, std::initializer_list<const char *> procedures,
                                 const std::function<QStringList()> &stored)
    {
        const QStringList before = stored();
        for (const char *procedure : procedures) {
            SCOPED_TRACE(procedure);
            boxes.clear();
            EXPECT_TRUE(withDiskFullFrom(procedure, [&] { press(*w.Dv_m(), datalib::CmdSave); }));
            EXPECT_TRUE(toldNotStored(boxes.texts()));
            EXPECT_EQ(w.Dv_m()->State(), 1);
            EXPECT_EQ(stored(), before) << "no header and no rows";
        }
    }
    // The record shown in `w` edited (its note) and saved with the disk full from `procedure`
    // on: an edit copies nothing, so it is stored without meeting the fault.
    void editNoteMeetingNoCopy(permits::MojavezStageScreen &w, const char *procedure)
    {
        press(*w.Dv_m(), datalib::CmdEdit);
        w.sstParent->setCurrentIndex(0);
        retype(w.txtTozih, QStringLiteral("ارسال فوري"));
        boxes.clear();
        EXPECT_FALSE(withDiskFullFrom(procedure, [&] { press(*w.Dv_m(), datalib::CmdSave); }));
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(w.Dv_m()->State(), 0);
    }
};

}  // namespace vemak::test

// The frame fix on real screens, shown offscreen: which frames get a surface and under
// which number, where their contents and captions go, the colour after a data-view command,
// the rollback, and what a user sees and clicks meanwhile.
//
// Every case runs the same checks after its actions: exactly the expected surfaces and
// captions exist (each surface covering its frame), every control of the screen is where it
// was on the screen, sits in the surface of its frame when the frame is tuned and in its
// own container otherwise, and is as visible as it was.

#include "dataview/ClsManiFest.h"

#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QtWidgets/qtestsupport_widgets.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using vemak::dataview::ClsManiFest;
using vemak::dataview::clsManiFest;

// Pixel gap the caption cases expect between a caption's right edge and its surface's right edge.
// They check it as x + width == surface width minus this value.
constexpr int kCaptionRightMargin = 5;  // 70 twips

// A screen under test. It owns the form and, where a case needs one, a second top-level widget.
// Both are destroyed with this struct, and their child controls go with them.
struct ManiFestScreen {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> other;  // a second screen, where a case needs one

    // Finds a descendant of the form by object name and type W. If it is missing or of another
    // type, a non-fatal failure naming it is recorded and null is returned.
    template <class W = QWidget>
    W *get(const QString &name) const
    {
        W *w = form->findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

// Adds a group box as a frame at an absolute position in its parent. The empty default title gives
// the untitled frames that twentyTwoFrames and twoScreens use.
QGroupBox *frameIn(QWidget *parent, const char *name, const QRect &geometry, const QString &title = QString())
{
    auto *f = new QGroupBox(title, parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(geometry);
    return f;
}

// Creates a named, placed child of any widget type. All lookups in the cases go by these object
// names.
template <class W>
W *controlIn(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

// Every option button is 120 by 20 at x = 10 and carries the same text, so only the object name
// tells one from another.
QRadioButton *optionIn(QWidget *parent, const char *name, int top)
{
    auto *r = controlIn<QRadioButton>(parent, name, QRect(10, top, 120, 20));
    r->setText(QStringLiteral("گزينه"));
    return r;
}

// Name the case expects on surface number n; for n = 3 it is FrameTuning_pic3. captionName builds
// the caption's name the same way.
QString surfaceName(int n)
{
    return QStringLiteral("FrameTuning_pic%1").arg(n);
}

QString captionName(int n)
{
    return QStringLiteral("FrameTuning_lbl%1").arg(n);
}

// Counts anything the fix created through the prefix shared by surface and caption names. The test
// body uses it to require exactly two generated widgets per expected surface.
bool isGenerated(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("FrameTuning_"));
}

// Reads the colour that the widget's own background role resolves to. setBackColour writes the
// same palette entry, so the two compare like with like.
QColor backColour(const QWidget *w)
{
    return w->palette().color(w->backgroundRole());
}

// Changes only the background-role entry and keeps the rest of the palette.
void setBackColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), colour);
    w->setPalette(p);
}

// A left click where the user points at `target` (an option button at its round mark): the
// event goes to whatever control the screen has at that point.
void userClicks(QWidget *form, QWidget *target)
{
    // Aims at the target's centre. For an option button it aims instead at the centre of the round
    // indicator that the style reports, so the click falls on the mark and not on the text.
    QPoint point = target->rect().center();
    if (auto *option = qobject_cast<QRadioButton *>(target)) {
        QStyleOptionButton look;
        look.initFrom(option);
        point = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option).center();
    }
    // The point is taken into form coordinates, and childAt picks the topmost control there. If a
    // surface lay over the option, the surface would get the click and the option would stay
    // unchecked.
    const QPoint onForm = target->mapTo(form, point);
    QWidget *hit = form->childAt(onForm);
    // An ASSERT in a void helper leaves only this helper; the calling test goes on.
    ASSERT_NE(hit, nullptr);
    const QPoint local = hit->mapFrom(form, onForm);
    const QPoint global = hit->mapToGlobal(local);
    // A press followed by a release at the same point is what makes a button register a click.
    // Sending only one of the two would not change the option.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &release);
}

// Delivers posted events, such as layout requests, then processes pending ones. Geometry and
// visibility are then settled before the snapshot and before the checks.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// --- screens

// Frames in this order: options, check boxes only, a frame whose options lie in a panel
// with a nested frame of options, options again.
void mixedScreen(ManiFestScreen &s)
{
    // Creation order is fraB, fraA, fraOuter with picPanel and fraInner inside it, then fraC. The
    // case expects the numbers to follow that order among the frames that qualify.
    s.form->resize(700, 520);
    QGroupBox *b = frameIn(s.form.get(), "fraB", QRect(10, 10, 300, 90), QStringLiteral("نوع"));
    optionIn(b, "optB1", 25);
    optionIn(b, "optB2", 50);
    QGroupBox *a = frameIn(s.form.get(), "fraA", QRect(10, 110, 300, 90), QStringLiteral("كنترل"));
    // fraA holds only check boxes, so it is expected to get no surface.
    controlIn<QCheckBox>(a, "chkA1", QRect(10, 25, 120, 20));
    controlIn<QCheckBox>(a, "chkA2", QRect(10, 50, 120, 20));
    QGroupBox *outer = frameIn(s.form.get(), "fraOuter", QRect(10, 210, 400, 200), QStringLiteral("وضعيت"));
    // These options sit in a panel, not directly in fraOuter, so fraOuter is expected to stay
    // without a surface.
    auto *panel = controlIn<QWidget>(outer, "picPanel", QRect(10, 20, 150, 80));
    optionIn(panel, "optPanel1", 5);
    optionIn(panel, "optPanel2", 30);
    // fraInner is nested in fraOuter but created before fraC, so the case expects it to be surface
    // 2 and fraC to be surface 3.
    QGroupBox *inner = frameIn(outer, "fraInner", QRect(170, 20, 200, 90), QStringLiteral("نتيجه"));
    optionIn(inner, "optInner1", 25);
    optionIn(inner, "optInner2", 50);
    QGroupBox *c = frameIn(s.form.get(), "fraC", QRect(320, 10, 300, 90), QStringLiteral("منبع"));
    optionIn(c, "optC1", 25);
    // A hidden option still qualifies fraC. The common checks then require that it stays hidden on
    // the surface.
    auto *hidden = optionIn(c, "optCHidden", 50);
    hidden->hide();
}

// No frame here holds an option directly. The frame has a line edit and a check box, and the only
// option sits on the form itself.
void withoutOptionFrames(ManiFestScreen &s)
{
    s.form->resize(500, 300);
    QGroupBox *f = frameIn(s.form.get(), "fraText", QRect(10, 10, 300, 120), QStringLiteral("شرح"));
    controlIn<QLineEdit>(f, "txtDsc", QRect(10, 25, 200, 22));
    controlIn<QCheckBox>(f, "chkActive", QRect(10, 60, 120, 20));
    optionIn(s.form.get(), "optOnForm", 150);
}

// The frame's single option sits among other controls, including a panel with its own label. The
// case expects the panel to move as a whole, with the label still inside it.
void oneOptionAmongOthers(ManiFestScreen &s)
{
    s.form->resize(500, 300);
    QGroupBox *f = frameIn(s.form.get(), "fraMixed", QRect(20, 20, 400, 200), QStringLiteral("اطلاعات"));
    optionIn(f, "optOnly", 25);
    controlIn<QLineEdit>(f, "txtNote", QRect(10, 55, 200, 22));
    controlIn<QCheckBox>(f, "chkFlag", QRect(10, 85, 120, 20));
    auto *panel = controlIn<QWidget>(f, "picInside", QRect(220, 25, 150, 60));
    controlIn<QLabel>(panel, "lblInside", QRect(5, 5, 100, 20));
}

// fraTitled gets its own text colour and left-to-right direction, which the caption is expected to
// copy. fraFlat is flat, and its caption is expected to be empty.
void captionScreen(ManiFestScreen &s)
{
    s.form->resize(600, 300);
    QGroupBox *titled = frameIn(s.form.get(), "fraTitled", QRect(10, 10, 320, 100), QStringLiteral("نوع مجوز"));
    QPalette p = titled->palette();
    p.setColor(titled->foregroundRole(), QColor(120, 0, 40));
    titled->setPalette(p);
    titled->setLayoutDirection(Qt::LeftToRight);
    optionIn(titled, "optTitled", 30);
    QGroupBox *flat = frameIn(s.form.get(), "fraFlat", QRect(10, 120, 320, 100), QStringLiteral("بدون كادر"));
    flat->setFlat(true);
    optionIn(flat, "optFlat", 30);
}

// The first option starts checked, so the click case can see the check move to the second one.
void twoOptionFrame(ManiFestScreen &s)
{
    s.form->resize(400, 200);
    QGroupBox *f = frameIn(s.form.get(), "fraVaziyat", QRect(10, 10, 300, 110), QStringLiteral("وضعيت"));
    optionIn(f, "opnVaziyat1", 25)->setChecked(true);
    optionIn(f, "opnVaziyat2", 55);
}

// Lays out 22 untitled frames in four columns. For i = 5: (5-1)%4 = 0 and (5-1)/4 = 1 give x = 10,
// y = 120.
void twentyTwoFrames(ManiFestScreen &s)
{
    s.form->resize(900, 700);
    for (int i = 1; i <= 22; ++i) {
        const QByteArray frame = QByteArray("fra") + QByteArray::number(i);
        const QByteArray option = QByteArray("opt") + QByteArray::number(i);
        const QRect place(10 + ((i - 1) % 4) * 210, 10 + ((i - 1) / 4) * 110, 200, 100);
        optionIn(frameIn(s.form.get(), frame.constData(), place), option.constData(), 30);
    }
}

// The second screen is never shown, and its frame holds no option. The shared-instance case rolls
// it back without ever having tuned it.
void twoScreens(ManiFestScreen &s)
{
    twoOptionFrame(s);
    s.other = std::make_unique<QWidget>();
    s.other->resize(300, 200);
    QGroupBox *f = frameIn(s.other.get(), "fraOther", QRect(10, 10, 200, 100));
    controlIn<QLineEdit>(f, "txtOther", QRect(10, 30, 150, 22));
}

// Both the frame and its options are placed by layouts, with a trailing stretch of factor 1. The
// resize at the end comes after the layouts are set, so they assign the geometry.
void layoutScreen(ManiFestScreen &s)
{
    auto *column = new QVBoxLayout(s.form.get());
    auto *f = new QGroupBox(QStringLiteral("نوع عمليات"));
    f->setObjectName(QStringLiteral("fraLaidOut"));
    auto *inside = new QVBoxLayout(f);
    for (const char *name : {"optLaid1", "optLaid2", "optLaid3"}) {
        auto *r = new QRadioButton(QStringLiteral("گزينه"));
        r->setObjectName(QLatin1String(name));
        inside->addWidget(r);
    }
    inside->addStretch(1);
    column->addWidget(f);
    auto *note = new QLineEdit;
    note->setObjectName(QStringLiteral("txtLaidOut"));
    column->addWidget(note);
    s.form->resize(420, 260);
}

// --- the table

std::vector<std::pair<int, const char *>> twentyTwoSurfaces()
{
    static const char *const frames[] = {"fra1",  "fra2",  "fra3",  "fra4",  "fra5",  "fra6",  "fra7",  "fra8",
                                         "fra9",  "fra10", "fra11", "fra12", "fra13", "fra14", "fra15", "fra16",
                                         "fra17", "fra18", "fra19", "fra20", "fra21", "fra22"};
    std::vector<std::pair<int, const char *>> all;
    for (int i = 0; i < 22; ++i)
        all.emplace_back(i + 1, frames[i]);
    return all;
}

// One case in the table: how to build the screen, what to do to it, which surfaces must result and
// any extra checks.
struct Case {
    const char *name;
    // Builds the screen before the form is shown.
    void (*build)(ManiFestScreen &);
    std::function<void(ClsManiFest &, ManiFestScreen &)> act;
    // Surface number -> the frame it must stand in; empty when none may be left.
    std::vector<std::pair<int, const char *>> surfaces;
    // Runs after the common checks. It may be null.
    std::function<void(ClsManiFest &, ManiFestScreen &)> alsoCheck;
    // Uses the shared clsManiFest() instead of a fresh instance, and skips the final rollback in
    // the test body.
    bool sharedInstance = false;
};

// GoogleTest calls this to print a parameter in failure output, so the case's name appears instead
// of raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The second argument is true here. The case that passes false expects a surface without a border.
void tune(ClsManiFest &m, ManiFestScreen &s)
{
    m.ChangeCtlContainer(s.form.get(), true);
}

void tuneAndRollBack(ClsManiFest &m, ManiFestScreen &s)
{
    m.ChangeCtlContainer(s.form.get(), true);
    m.RollbackTuning(s.form.get());
}

// Each entry runs through the same test body. The common checks there cover parents, positions,
// visibility and the count of generated widgets.
const Case kCases[] = {
    {"AScreenWithoutOptionButtonsInFramesGetsNothing", withoutOptionFrames, tune, {},
     [](ClsManiFest &m, ManiFestScreen &) {
         // Without any qualifying frame, no surface reference is expected to be held.
         EXPECT_EQ(m.vPic(1), nullptr);
         EXPECT_EQ(m.vPicElse(), nullptr);
     }},
    {"OneOptionAmongOtherControlsMovesThemAllOntoTheSurface", oneOptionAmongOthers, tune, {{1, "fraMixed"}},
     [](ClsManiFest &m, ManiFestScreen &s) {
         auto *surface = s.get<QFrame>(surfaceName(1));
         // Every direct child of the frame is expected on the surface, not only the option.
         for (const char *name : {"optOnly", "txtNote", "chkFlag", "picInside"})
             EXPECT_EQ(s.get(QLatin1String(name))->parentWidget(), surface) << name;
         EXPECT_EQ(s.get(QStringLiteral("lblInside"))->parentWidget(), s.get(QStringLiteral("picInside")));
         EXPECT_EQ(m.vPic(1), surface);
     }},
    {"FramesAreNumberedInControlOrderAndOnlyDirectOptionsQualify", mixedScreen, tune,
     {{1, "fraB"}, {2, "fraInner"}, {3, "fraC"}},
     [](ClsManiFest &m, ManiFestScreen &s) {
         // A panel of options inside a frame leaves that frame unqualified, so the panel and its
         // options keep their containers.
         EXPECT_EQ(s.get(QStringLiteral("optPanel1"))->parentWidget(), s.get(QStringLiteral("picPanel")));
         EXPECT_EQ(s.get(QStringLiteral("picPanel"))->parentWidget(), s.get(QStringLiteral("fraOuter")));
         EXPECT_EQ(s.get(QStringLiteral("chkA1"))->parentWidget(), s.get(QStringLiteral("fraA")));
         for (int n = 1; n <= 3; ++n)
             EXPECT_EQ(m.vPic(n), s.get<QFrame>(surfaceName(n))) << n;
     }},
    {"TuningAgainAfterRebuildingLeavesOneSurfacePerFrameNumberedFromOne", mixedScreen,
     [](ClsManiFest &m, ManiFestScreen &s) {
         // The second call follows a rebuild. The numbering is expected to keep 1 to 3 and add 4,
         // and the generated count catches any duplicate surface.
         m.ChangeCtlContainer(s.form.get(), true);
         // the screen rebuilds a part of itself and applies the fix again
         QGroupBox *added = frameIn(s.form.get(), "fraAdded", QRect(420, 210, 250, 90), QStringLiteral("جديد"));
         optionIn(added, "optAdded", 30);
         // A child added to an already shown parent stays hidden until shown. Without this line
         // the new frame would be invisible.
         added->show();
         m.ChangeCtlContainer(s.form.get(), true);
     },
     {{1, "fraB"}, {2, "fraInner"}, {3, "fraC"}, {4, "fraAdded"}}, nullptr},
    {"RollbackLeavesNoGeneratedControlAndEveryControlInItsFrame", mixedScreen, tuneAndRollBack, {},
     [](ClsManiFest &m, ManiFestScreen &) {
         // vPic is probed for 1 to 20 and vPicElse separately. This mirrors the twenty-two-frame
         // case, where vPicElse holds surface 22.
         for (int n = 1; n <= 20; ++n)
             EXPECT_EQ(m.vPic(n), nullptr) << n;
         EXPECT_EQ(m.vPicElse(), nullptr);
     }},
    {"ABorderedFrameLendsItsCaptionUnderlinedAtTheTopRight", captionScreen, tune, {{1, "fraTitled"}, {2, "fraFlat"}},
     [](ClsManiFest &, ManiFestScreen &s) {
         auto *surface = s.get<QFrame>(surfaceName(1));
         auto *caption = s.get<QLabel>(captionName(1));
         EXPECT_EQ(caption->text(), QStringLiteral("نوع مجوز"));
         EXPECT_TRUE(caption->font().underline());
         EXPECT_EQ(caption->y(), 0);
         // With a surface 320 wide, the caption's right edge must sit at 315.
         EXPECT_EQ(caption->x() + caption->width(), surface->width() - kCaptionRightMargin);
         // The caption is as wide as its text needs, so right alignment depends only on that
         // width.
         EXPECT_EQ(caption->width(), caption->sizeHint().width());
         EXPECT_EQ(caption->palette().color(caption->foregroundRole()), QColor(120, 0, 40));
         EXPECT_EQ(caption->layoutDirection(), Qt::LeftToRight);
         EXPECT_FALSE(caption->autoFillBackground());
         EXPECT_EQ(surface->frameShape(), QFrame::Box);
         EXPECT_EQ(surface->lineWidth(), 1);
         EXPECT_TRUE(s.get<QLabel>(captionName(2))->text().isEmpty());
     }},
    {"WithoutBorderStyleTheSurfaceHasNoBorder", captionScreen,
     [](ClsManiFest &m, ManiFestScreen &s) { m.ChangeCtlContainer(s.form.get(), false); },
     {{1, "fraTitled"}, {2, "fraFlat"}},
     [](ClsManiFest &, ManiFestScreen &s) {
         // The false argument removes the border but still copies the caption.
         EXPECT_EQ(s.get<QFrame>(surfaceName(1))->frameShape(), QFrame::NoFrame);
         EXPECT_EQ(s.get<QLabel>(captionName(1))->text(), QStringLiteral("نوع مجوز"));
     }},
    {"TheCaptionKeepsItsLookWhenTheScreenSetsFontsAndTheFrameGrows", captionScreen,
     [](ClsManiFest &m, ManiFestScreen &s) {
         m.ChangeCtlContainer(s.form.get(), true);
         // what the screens' font helper does after the fix: a whole new font
         QFont tahoma(QStringLiteral("Tahoma"));
         tahoma.setPointSize(14);
         // A whole new font without underline replaces the caption's font. The case then expects
         // the caption to regain its underline and keep the 14 points.
         s.get<QLabel>(captionName(1))->setFont(tahoma);
         // Growing the frame to 420 must move the caption's right edge to 415.
         s.get(QStringLiteral("fraTitled"))->resize(420, 140);
     },
     {{1, "fraTitled"}, {2, "fraFlat"}},
     [](ClsManiFest &, ManiFestScreen &s) {
         auto *surface = s.get<QFrame>(surfaceName(1));
         auto *caption = s.get<QLabel>(captionName(1));
         EXPECT_TRUE(caption->font().underline());
         EXPECT_EQ(caption->font().pointSize(), 14);
         EXPECT_EQ(surface->width(), 420);
         EXPECT_EQ(caption->width(), caption->sizeHint().width());
         EXPECT_EQ(caption->x() + caption->width(), surface->width() - kCaptionRightMargin);
     }},
    {"TheScreensFontHelperReachesTheControlsOnTheSurface", oneOptionAmongOthers,
     [](ClsManiFest &m, ManiFestScreen &s) {
         m.ChangeCtlContainer(s.form.get(), true);
         // A distinct font is put on the option first. Only if SetFormFonts reaches the option on
         // the surface does it end at the 8 points checked below.
         s.get(QStringLiteral("optOnly"))->setFont(QFont(QStringLiteral("Serif"), 15));
         vemak::core::SetFormFonts(s.form.get(), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"),
                                   QStringLiteral("Tahoma"));
     },
     {{1, "fraMixed"}},
     [](ClsManiFest &, ManiFestScreen &s) {
         EXPECT_EQ(s.get(QStringLiteral("optOnly"))->font().pointSize(), 8);
         auto *caption = s.get<QLabel>(captionName(1));
         EXPECT_TRUE(caption->font().underline());
         EXPECT_EQ(caption->font().pointSize(), 8);
         EXPECT_EQ(caption->x() + caption->width(), s.get(surfaceName(1))->width() - kCaptionRightMargin);
     }},
    {"AfterADataViewCommandTheSurfaceAndItsOptionsTakeTheFramesNewColour", twoOptionFrame,
     [](ClsManiFest &m, ManiFestScreen &s) {
         // The option is made to paint its own grey background before tuning, so that a later
         // match with the frame's colour is not an accident.
         s.get(QStringLiteral("opnVaziyat1"))->setAutoFillBackground(true);
         setBackColour(s.get(QStringLiteral("opnVaziyat1")), QColor(200, 200, 200));
         m.ChangeCtlContainer(s.form.get(), true);
         // the data view colours the detail frame for editing
         setBackColour(s.get(QStringLiteral("fraVaziyat")), QColor(255, 255, 192));
         // The frame's new colour is set only after tuning. This call is what must carry it to the
         // surface and the options.
         m.ChangeCtlContainer_DataView(s.form.get());
     },
     {{1, "fraVaziyat"}},
     [](ClsManiFest &m, ManiFestScreen &s) {
         const QColor editing(255, 255, 192);
         EXPECT_EQ(backColour(s.get(surfaceName(1))), editing);
         EXPECT_EQ(backColour(s.get(QStringLiteral("opnVaziyat1"))), editing);
         EXPECT_EQ(backColour(s.get(QStringLiteral("opnVaziyat2"))), editing);
         // A second call finds the colours matching and leaves the options alone.
         setBackColour(s.get(QStringLiteral("opnVaziyat1")), QColor(10, 20, 30));
         m.ChangeCtlContainer_DataView(s.form.get());
         EXPECT_EQ(backColour(s.get(QStringLiteral("opnVaziyat1"))), QColor(10, 20, 30));
         EXPECT_EQ(backColour(s.get(surfaceName(1))), editing);
     }},
    {"BeyondTwentyFramesEverySurfaceIsBuiltAndFollowsItsFrame", twentyTwoFrames,
     [](ClsManiFest &m, ManiFestScreen &s) {
         // The frames are resized after tuning. The common check that each surface equals its
         // frame's rect then requires the surfaces to follow.
         m.ChangeCtlContainer(s.form.get(), true);
         for (int i = 1; i <= 22; ++i)
             s.get(QStringLiteral("fra%1").arg(i))->resize(190 + i, 95);
     },
     twentyTwoSurfaces(),
     [](ClsManiFest &m, ManiFestScreen &s) {
         for (int n = 1; n <= 20; ++n)
             EXPECT_EQ(m.vPic(n), s.get<QFrame>(surfaceName(n))) << n;
         // The last surface, 22, is the one expected in vPicElse.
         EXPECT_EQ(m.vPicElse(), s.get<QFrame>(surfaceName(22)));
     }},
    {"RollingBackAnyScreenReleasesTheSharedReferencesOnly", twoScreens,
     [](ClsManiFest &m, ManiFestScreen &s) {
         // The form is tuned, but the other screen is rolled back.
         m.ChangeCtlContainer(s.form.get(), true);
         m.RollbackTuning(s.other.get());
     },
     {{1, "fraVaziyat"}},
     [](ClsManiFest &m, ManiFestScreen &s) {
         // Rolling back any screen clears the held references, while the surface stays on the
         // tuned form.
         EXPECT_EQ(m.vPic(1), nullptr);
         EXPECT_EQ(&m, &clsManiFest());
         // Only rolling back the tuned form removes its surface. The shared instance gets no
         // rollback in the test body, so this call is the cleanup.
         m.RollbackTuning(s.form.get());
         EXPECT_EQ(s.form->findChild<QWidget *>(surfaceName(1)), nullptr);
     },
     true},
    {"TheUserStillPicksAnOptionOnTheSurface", twoOptionFrame,
     [](ClsManiFest &m, ManiFestScreen &s) {
         m.ChangeCtlContainer(s.form.get(), true);
         // The click goes to whatever control lies on top at the option's mark. It must reach the
         // option even though the option now sits on the surface.
         userClicks(s.form.get(), s.get(QStringLiteral("opnVaziyat2")));
     },
     {{1, "fraVaziyat"}},
     [](ClsManiFest &, ManiFestScreen &s) {
         EXPECT_TRUE(s.get<QRadioButton>(QStringLiteral("opnVaziyat2"))->isChecked());
         EXPECT_FALSE(s.get<QRadioButton>(QStringLiteral("opnVaziyat1"))->isChecked());
     }},
    {"AFrameLaidOutByALayoutKeepsItsOrderAndSize", layoutScreen, tune, {{1, "fraLaidOut"}},
     [](ClsManiFest &, ManiFestScreen &s) {
         // The surface is expected to carry a layout with the options in their original order.
         QLayout *onSurface = s.get(surfaceName(1))->layout();
         ASSERT_NE(onSurface, nullptr);
         const char *order[] = {"optLaid1", "optLaid2", "optLaid3"};
         for (int i = 0; i < 3; ++i)
             EXPECT_EQ(onSurface->indexOf(s.get(QLatin1String(order[i]))), i) << order[i];
     }},
    {"AFrameLaidOutByALayoutGetsItsItemsBackOnRollback", layoutScreen, tuneAndRollBack, {},
     [](ClsManiFest &, ManiFestScreen &s) {
         auto *inside = qobject_cast<QVBoxLayout *>(s.get(QStringLiteral("fraLaidOut"))->layout());
         ASSERT_NE(inside, nullptr);
         // After rollback the frame's own layout holds four items again: the three options, then
         // the stretch.
         ASSERT_EQ(inside->count(), 4);
         const char *order[] = {"optLaid1", "optLaid2", "optLaid3"};
         for (int i = 0; i < 3; ++i)
             EXPECT_EQ(inside->indexOf(s.get(QLatin1String(order[i]))), i) << order[i];
         EXPECT_NE(inside->itemAt(3)->spacerItem(), nullptr);
         EXPECT_EQ(inside->stretch(3), 1);
     }},
};

// Where each control of the screen stood before the case's actions.
struct Before {
    // A QPointer becomes null if the control is destroyed, which the check loop turns into a fatal
    // failure.
    QPointer<QWidget> control;
    QPointer<QWidget> container;
    QPoint onScreen;
    bool visible = false;
};

class ClsManiFestTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClsManiFestTest, SurfacesContentsAndRollback)
{
    const Case &c = GetParam();
    ManiFestScreen s;
    c.build(s);
    s.form->show();
    // The form is shown and exposed so that visibility and geometry come from a real window before
    // the snapshot.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.form.get()));
    settle();

    std::vector<Before> before;
    QHash<QString, QSize> frameHints;
    // Takes a snapshot of every descendant: its container, its position in form coordinates and
    // its visibility relative to the form. The size hints of frames are stored for comparison
    // after the actions.
    for (QWidget *w : s.form->findChildren<QWidget *>()) {
        before.push_back({w, w->parentWidget(), w->mapTo(s.form.get(), QPoint()), w->isVisibleTo(s.form.get())});
        if (qobject_cast<QGroupBox *>(w))
            frameHints.insert(w->objectName(), w->sizeHint());
    }

    ClsManiFest own;
    // Each case gets a fresh instance unless it asks for the shared one.
    ClsManiFest &m = c.sharedInstance ? clsManiFest() : own;
    c.act(m, s);
    settle();

    // Exactly the expected surfaces and captions, each surface covering its frame.
    QHash<QWidget *, QWidget *> surfaceOfFrame;
    int generated = 0;
    for (QWidget *w : s.form->findChildren<QWidget *>())
        generated += isGenerated(w) ? 1 : 0;
    EXPECT_EQ(generated, int(c.surfaces.size()) * 2);
    for (const auto &[n, frameName] : c.surfaces) {
        SCOPED_TRACE(surfaceName(n).toStdString());
        auto *frame = s.get<QGroupBox>(QLatin1String(frameName));
        auto *surface = s.form->findChild<QFrame *>(surfaceName(n));
        auto *caption = s.form->findChild<QLabel *>(captionName(n));
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(surface->parentWidget(), frame);
        EXPECT_EQ(caption->parentWidget(), surface);
        // The surface must sit at (0, 0) of its frame with the frame's size, so positions inside
        // it match positions inside the frame.
        EXPECT_EQ(surface->geometry(), frame->rect());
        EXPECT_TRUE(surface->isVisible());
        EXPECT_TRUE(surface->autoFillBackground());
        surfaceOfFrame.insert(frame, surface);
        // A frame keeps the size its contents asked for.
        if (frameHints.contains(frame->objectName())) {
            EXPECT_EQ(frame->sizeHint(), frameHints.value(frame->objectName()));
        }
    }

    for (const Before &b : before) {
        ASSERT_TRUE(b.control) << "a control of the screen was destroyed";
        SCOPED_TRACE(b.control->objectName().toStdString());
        // The expected parent is the surface if the old container is a tuned frame, and the old
        // container otherwise, through the default of value().
        QWidget *expected = surfaceOfFrame.value(b.container, b.container);
        EXPECT_EQ(b.control->parentWidget(), expected);
        // The position in form coordinates must not change, so moving a control onto a surface
        // must keep its place on the screen.
        EXPECT_EQ(b.control->mapTo(s.form.get(), QPoint()), b.onScreen);
        EXPECT_EQ(b.control->isVisibleTo(s.form.get()), b.visible);
    }

    if (c.alsoCheck)
        c.alsoCheck(m, s);
    // Rolls back the own instance so the form ends as it was built. The shared case does this in
    // its alsoCheck.
    if (!c.sharedInstance)
        own.RollbackTuning(s.form.get());
}

// Each test is named after its case, so every name must consist of letters only.
INSTANTIATE_TEST_SUITE_P(FrameFix, ClsManiFestTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace

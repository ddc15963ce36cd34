#include "platform/datalib/ui/TitleFit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vemak::datalib {

namespace {

// The icon at one end of a title bar and the three buttons at the other, with their margins,
// as common window managers draw them.
constexpr int kTitleBarRoom = 160;

class TitleFitFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::WindowTitleChange) && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && (type == QEvent::Show || window->isVisible()))
                fitTitle(*window);
        }
        return false;
    }
};

}  // namespace

int titleBarWidth(const QWidget &window)
{
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int wanted = metrics.horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
    if (const QScreen *s = window.screen())
        return std::min(wanted, s->availableGeometry().width());
    return wanted;
}

bool hasTitleBar(const QWidget &window)
{
    if (!window.isWindow() || window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool fitTitle(QWidget &window)
{
    if (!hasTitleBar(window) || window.windowTitle().isEmpty() || window.isMaximized() || window.isFullScreen())
        return false;
    const int wanted = titleBarWidth(window);
    if (window.width() >= wanted)
        return false;
    // A layout of a fixed size sets the window's size from its contents at every activation:
    // it is told of the width instead.
    if (window.layout() && window.layout()->sizeConstraint() == QLayout::SetFixedSize)
        window.layout()->setSizeConstraint(QLayout::SetMinimumSize);
    const int grown = wanted - window.width();
    window.setMinimumWidth(std::max(window.minimumWidth(), wanted));
    if (window.maximumWidth() < wanted)
        window.setMaximumWidth(wanted);
    int height = window.height();
    if (window.layout() && window.layout()->hasHeightForWidth())
        height = std::max(window.layout()->totalHeightForWidth(wanted), window.minimumHeight());
    window.resize(wanted, height);
    // A window placed at its narrower width (centred over its owner, or by the screen's own
    // placing) is widened about its middle, not past the screen's edge.
    if (window.testAttribute(Qt::WA_Moved)) {
        int left = window.x() - grown / 2;
        if (const QScreen *s = window.screen())
            left = std::clamp(left, s->availableGeometry().left(), std::max(s->availableGeometry().left(),
                                                                          s->availableGeometry().right() + 1 - wanted));
        window.move(left, window.y());
    }
    return true;
}

QObject *newTitleFit(QObject *parent)
{
    return new TitleFitFilter(parent);
}

}  // namespace vemak::datalib

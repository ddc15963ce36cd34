#pragma once
// The stacking order of the program's windows as a usual window manager keeps it, for the
// offscreen platform, which keeps none: a window shown or raised goes on top, an activated one
// too (click to focus, raise on focus), and a dialog stays above the window it belongs to,
// which the manager raises with it when the dialog shows or is activated. A minimised window
// is out of sight until it is shown normally again. Installed on the application for its
// lifetime.

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace vemak::test {

class WindowStacking final : public QObject {
public:
    WindowStacking() { qApp->installEventFilter(this); }
    ~WindowStacking() override { qApp->removeEventFilter(this); }

    // The windows in sight, bottom to top.
    QList<QWidget *> order() const
    {
        QList<QWidget *> out;
        for (const QPointer<QWidget> &w : m_order)
            if (w && w->isVisible() && !w->isMinimized())
                out << w;
        return out;
    }
    // True when both are in sight and `upper` stands above `lower`.
    bool above(const QWidget *upper, const QWidget *lower) const
    {
        const QList<QWidget *> o = order();
        const qsizetype u = o.indexOf(const_cast<QWidget *>(upper));
        const qsizetype l = o.indexOf(const_cast<QWidget *>(lower));
        return u >= 0 && l >= 0 && u > l;
    }
    QWidget *top() const
    {
        const QList<QWidget *> o = order();
        return o.isEmpty() ? nullptr : o.last();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->isWindow() || (w->windowType() & Qt::Popup) == Qt::Popup || w->windowType() == Qt::ToolTip)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::ZOrderChange:
        case QEvent::WindowActivate:
            raise(w);
            break;
        case QEvent::WindowStateChange:
            if (!w->isMinimized() && w->isVisible())
                raise(w);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window a dialog belongs to (its parent's window), null for a window of its own.
    static QWidget *owner(QWidget *w)
    {
        const Qt::WindowType type = w->windowType();
        if ((type == Qt::Dialog || type == Qt::Sheet) && w->parentWidget())
            return w->parentWidget()->window();
        return nullptr;
    }
    void toTop(QWidget *w)
    {
        m_order.removeAll(QPointer<QWidget>(w));
        m_order.append(w);
    }
    // The window with the window it belongs to below it, then the dialogs that belong to it.
    void raise(QWidget *w)
    {
        if (QWidget *o = owner(w); o && o != w)
            toTop(o);
        toTop(w);
        const QList<QPointer<QWidget>> snapshot = m_order;
        for (const QPointer<QWidget> &d : snapshot)
            if (d && d != w && owner(d) == w)
                toTop(d);
    }

    QList<QPointer<QWidget>> m_order;
};

}  // namespace vemak::test

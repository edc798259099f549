// A tab panel whose pages have a known place in the window, so controls on a page can be
// placed at the design's window coordinates: a tab bar over a framed stack of pages. Only
// the controls of the tab in front show.
#pragma once

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

class TabPanel : public QWidget {
    Q_OBJECT
public:
    // `area` is the panel's place in the window; one page per caption.
    TabPanel(QWidget *window, QRect area, const QStringList &captions, int textSize);
    QTabBar *tabBar() const { return bar; }
    QWidget *page(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    // Gives `control` to the page and places it at `windowRect` (window coordinates).
    template <class W>
    W *put(int pageIndex, W *control, QRect windowRect)
    {
        control->setParent(page(pageIndex));
        control->setGeometry(windowRect.translated(-pageOrigin()));
        return control;
    }
    // Where the pages' top-left corner lies in the window.
    QPoint pageOrigin() const;

private:
    QTabBar *bar = nullptr;
    QStackedWidget *stack = nullptr;
};

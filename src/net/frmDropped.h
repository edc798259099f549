// The two lost-connection windows: frmClientDropped on the host (a seat's machine has gone)
// and frmHostDropped on a joining machine (the host has gone). Each stands in front of the
// hidden game window while the other side is away; its End Game button ends the game. They
// are plain top-level windows, not dialogs (Esc must not close them), without a close box;
// a close asked for by the window manager is refused.
#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

class DroppedWindow : public QWidget {
    Q_OBJECT
public:
    DroppedWindow(const QString &name, QSize size);
    QLabel *StaticText1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    // Closes and deletes the window (the next reference makes a new one).
    void Close();
    bool isClosing() const { return closing; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool closing = false;
};

class frmClientDropped : public DroppedWindow {
    Q_OBJECT
public:
    // The window, made (and shown) on first use.
    static frmClientDropped *get();
    // The open window or nullptr; never makes one.
    static frmClientDropped *current();
    QPushButton *PushButton2 = nullptr;
    void PushButton1_Action();
    // A new program asked to join on an away seat's port while the players named were away
    // (in seat order). The window holds one note under the label, rewritten at each knock,
    // never added to; it grows by the note's height only, the label and the buttons staying
    // as they are. True when the note's text changed: nothing is laid out again otherwise.
    bool noteKnock(const QStringList &awayNames);
    QLabel *note() const { return noteLabel; }
    // End Game was chosen and its call waits (Window1::forceCall): the button stays off and
    // the reason shows under the label, above any note; the window closes when the call is
    // made. An empty reason leaves the window as it is.
    void holdEndGame(const QString &reason);
    QLabel *reason() const { return reasonLabel; }

private:
    frmClientDropped();
    // The label, the reason and the note, one under the other, then the buttons.
    void layOut();
    QLabel *noteLabel = nullptr;
    QLabel *reasonLabel = nullptr;
};

class frmHostDropped : public DroppedWindow {
    Q_OBJECT
public:
    static frmHostDropped *get();
    static frmHostDropped *current();
    void PushButton1_Action();

private:
    frmHostDropped();
};
